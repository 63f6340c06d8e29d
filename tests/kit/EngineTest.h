// The fixture every scene test starts from. Each test gets:
//   - a fresh temporary writable folder (removed afterwards) with a fresh
//     settings store opened in it;
//   - a seeded random source (seedRandom / scriptRandom to change it);
//   - the recording audio backend (audio());
//   - a reset director with the design size designSize() (640x1136 unless a
//     fixture overrides it) and headless video drawing into an offscreen picture;
//   - English texts (setLanguage("ja") for Japanese);
//   - every log line captured (logs()); they are printed when the test fails;
//   - the recording host (recordingHost()) and reward-video SDK (rewardVideoSdk()), alive
//     from the fixture's construction to its destruction, so scenes destroyed
//     in the teardown still find them; a test's own recording host nests over them.
// Time only passes through advance(); touches go through the engine's event
// dispatcher exactly as the window's mouse would send them.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/RecordingHost.h"
#include "host/RecordingRewardVideoSdk.h"
#include "zw/Audio.h"
#include "zw/DrawList.h"
#include "zw/Log.h"
#include "zw/Math.h"
#include "zw/Random.h"

namespace zw {
class Node;
class Scene;
}  // namespace zw

namespace zwtest {

// Names tests run at several screen sizes by the size ("640x1136").
inline std::string sizeName(const ::testing::TestParamInfo<zw::Size>& info) {
    return std::to_string(static_cast<int>(info.param.width)) + "x" + std::to_string(static_cast<int>(info.param.height));
}

class EngineTest : public ::testing::Test {
protected:
    static constexpr uint32_t kSeed = 20240601;

    virtual zw::Size designSize() const { return {640.f, 1136.f}; }
    void SetUp() override;
    void TearDown() override;

    // ---- services --------------------------------------------------------
    // The writable folder, ending with '/'.
    const std::string& dataDir() const { return dataDir_; }
    zw::RecordingAudio& audio();
    zw::LogCapture& logs() { return *logs_; }
    host::RecordingHost& recordingHost() { return host_; }
    host::RecordingRewardVideoSdk& rewardVideoSdk() { return rewardVideos_; }
    void seedRandom(uint32_t seed);
    // The next draws return `values` in turn (clamped to each draw's range), then
    // the lower bound. The source stays valid until the next call or the teardown.
    zw::ScriptedSource& scriptRandom(std::vector<int> values);
    void setLanguage(const std::string& code);

    // ---- time ------------------------------------------------------------
    // Runs the scene with no fade and steps one frame so it has entered.
    void runScene(zw::Scene* scene);
    // Whole 1/60 s frames, then one short frame with the remainder: advance(0.25)
    // and advance(0.01) both step exactly that much time.
    void advance(double seconds);
    void stepFrame(float dt = 1.f / 60.f);

    // ---- input (design units, origin bottom left) -----------------------
    // Touch began, one frame, touch ended.
    void tapAt(const zw::Vec2& p);
    void touchDown(const zw::Vec2& p);
    void touchMove(const zw::Vec2& p);
    void touchUp(const zw::Vec2& p);
    // Taps the world-space centre of the first node named `name` / the first
    // visible node whose describe() is `text`. False, with a test failure showing
    // the tree, when there is none.
    bool tapNode(const std::string& name);
    bool tapText(const std::string& text);

    // ---- looking at the running scene -----------------------------------
    // Depth first, in drawing order, the scene itself included; nullptr if none.
    zw::Node* findByName(const std::string& name) const;
    zw::Node* findByText(const std::string& text) const;
    std::vector<zw::Node*> findAllByText(const std::string& text) const;
    // The node-tree dump of the running scene.
    std::string dumpTree() const;
    // The world-space centre of a node's content.
    static zw::Vec2 centreOf(const zw::Node& node);
    // The world-space rectangle around a node's content (its turned corners included).
    static zw::Rect worldBox(const zw::Node& node);
    static bool isShown(const zw::Node& node);  // the node and all its parents visible

    // Plays an input script (as the program's --script would) against the running
    // scene; returns what its dump commands printed. A malformed script fails the test.
    std::string runScript(std::string_view text);

private:
    // Draw order decides which listener sees a touch first, so the tree is
    // visited before each touch as a frame would.
    void refreshDrawOrder();

    host::RecordingHost host_;
    host::RecordingRewardVideoSdk rewardVideos_;
    std::string dataDir_;
    std::optional<zw::LogCapture> logs_;
    zw::DrawList drawList_;
};

}  // namespace zwtest
