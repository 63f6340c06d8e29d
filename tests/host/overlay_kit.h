// What the overlay tests share: a headless fixture with a running scene (and one
// with the desktop host over it), looking up and tapping the host's nodes on the
// director's overlay, and a reward-video delegate that writes down its call-backs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "host/DesktopHost.h"
#include "host/RewardVideoSdk.h"
#include "zw/Director.h"
#include "zw/Node.h"
#include "zw/Scene.h"

namespace overlaytest {

inline void walk(zw::Node* node, const std::function<void(zw::Node*)>& visit) {
    if (!node) return;
    visit(node);
    for (zw::Node* child : node->getChildren()) walk(child, visit);
}

// The first node named `name` on the overlay, depth first; nullptr if none.
inline zw::Node* findOnOverlay(const std::string& name) {
    zw::Node* found = nullptr;
    walk(zw::Director::instance().getOverlay(), [&](zw::Node* n) {
        if (!found && n->getName() == name) found = n;
    });
    return found;
}

// Every text shown on the overlay (labels' strings), in tree order.
inline std::vector<std::string> overlayTexts() {
    std::vector<std::string> out;
    walk(zw::Director::instance().getOverlay(), [&](zw::Node* n) {
        if (std::string(n->kindName()) == "Label") out.push_back(n->describe());
    });
    return out;
}

inline bool overlayShows(const std::string& text) {
    for (const std::string& t : overlayTexts())
        if (t == text) return true;
    return false;
}

class OverlayTest : public zwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        runScene(zw::Scene::create());
    }
    // Taps the centre of the overlay node named `name`; false (and a failure) if none.
    bool tapOverlay(const std::string& name) {
        zw::Node* n = findOnOverlay(name);
        if (!n) {
            ADD_FAILURE() << "nothing named " << name << " on the overlay";
            return false;
        }
        tapAt(centreOf(*n));
        return true;
    }
};

// The same with the desktop host alive over it; the pages it would open are
// written down in `opened` instead.
class DesktopOverlayTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        desktop.emplace([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        desktop.reset();
        OverlayTest::TearDown();
    }
    std::optional<host::DesktopHost> desktop;
    std::vector<std::string> opened;
};

// Writes "prepareSuccess", "startPlaying", ... as they come.
class DelegateLog : public ADFMovieRewardDelegate {
public:
    void prepareSuccess(const std::string&) override { calls.push_back("prepareSuccess"); }
    void startPlaying(const std::string&, const std::string& key) override { calls.push_back("startPlaying " + key); }
    void finishedPlaying(const std::string&) override { calls.push_back("finishedPlaying"); }
    void failedPlaying(const std::string&) override { calls.push_back("failedPlaying"); }
    void adClose(const std::string&) override { calls.push_back("adClose"); }
    std::vector<std::string> calls;
};

}  // namespace overlaytest
