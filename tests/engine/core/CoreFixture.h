// Shared pieces of the core tests: a fixture that resets the director after
// each case, a frame stepper, and a node that writes its lifecycle to a journal.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "zw/Director.h"
#include "zw/Node.h"
#include "zw/Scene.h"

namespace zwtest {

constexpr float kFrame = 1.f / 60.f;

// Steps whole 1/60 s frames until `seconds` have passed (rounded to frames).
inline void advance(float seconds) {
    const int frames = int(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) zw::Director::instance().stepFrame(kFrame);
}

inline void frames(int n) {
    for (int i = 0; i < n; ++i) zw::Director::instance().stepFrame(kFrame);
}

// A node that records "enter name", "finish name", "exit name", "cleanup name"
// and "dtor name" in a journal the test owns.
class Probe : public zw::Node {
public:
    static Probe* create(std::vector<std::string>* journal, const std::string& name) {
        auto* p = new Probe(journal, name);
        p->autorelease();
        return p;
    }
    void onEnter() override {
        note("enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }

protected:
    Probe(std::vector<std::string>* journal, const std::string& name) : journal_(journal) { setName(name); }
    ~Probe() override { note("dtor"); }
    void note(const char* what) {
        if (journal_) journal_->push_back(std::string(what) + " " + getName());
    }
    std::vector<std::string>* journal_;
};

// The same journal, for scenes.
class ProbeScene : public zw::Scene {
public:
    static ProbeScene* create(std::vector<std::string>* journal, const std::string& name) {
        auto* s = new ProbeScene(journal, name);
        s->autorelease();
        return s;
    }
    void onEnter() override {
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }

protected:
    ProbeScene(std::vector<std::string>* journal, const std::string& name) : journal_(journal) { setName(name); }
    ~ProbeScene() override { note("dtor"); }
    void note(const char* what) {
        if (journal_) journal_->push_back(std::string(what) + " " + getName());
    }
    std::vector<std::string>* journal_;
};

// Names parameterised cases after their `what` text.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& p) const {
        std::string s = p.param.what;
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    }
};

class CoreTest : public ::testing::Test {
protected:
    void TearDown() override { zw::Director::instance().reset(); }

    // A plain scene, running, its entering finished.
    zw::Scene* runScene() {
        zw::Scene* s = zw::Scene::create();
        zw::Director::instance().runWithScene(s);
        return s;
    }
};

}  // namespace zwtest
