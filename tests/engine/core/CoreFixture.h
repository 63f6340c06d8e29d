// Shared pieces of the core tests: a fixture that resets the director after
// each case (and one with a running node), a frame stepper, and nodes and scenes
// that write their lifecycle to a journal.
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

// A node (Journaled<zw::Node>) or a scene (Journaled<zw::Scene>) that records
// "enter name", "finish name", "exit name", "cleanup name" and "dtor name" in a
// journal the test owns.
template <class Base>
class Journaled : public Base {
public:
    static Journaled* create(std::vector<std::string>* journal, const std::string& name) {
        auto* j = new Journaled(journal, name);
        j->autorelease();
        return j;
    }
    void onEnter() override {
        note("enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Base::onEnterTransitionDidFinish();
    }
    void onExit() override {
        note("exit");
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }

protected:
    Journaled(std::vector<std::string>* journal, const std::string& name) : journal_(journal) { this->setName(name); }
    ~Journaled() override { note("dtor"); }
    void note(const char* what) {
        if (journal_) journal_->push_back(std::string(what) + " " + this->getName());
    }
    std::vector<std::string>* journal_;
};

using Probe = Journaled<zw::Node>;
using ProbeScene = Journaled<zw::Scene>;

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

// A running scene with one plain node in it, for tests of what runs on a node.
class RunningNodeTest : public CoreTest {
protected:
    void SetUp() override {
        scene = runScene();
        node = zw::Node::create();
        scene->addChild(node);
    }
    zw::Scene* scene = nullptr;
    zw::Node* node = nullptr;
};

}  // namespace zwtest
