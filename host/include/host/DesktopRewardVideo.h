// The reward-video SDK on the desktop. A video becomes ready kPrepareSeconds of
// frame time after initialisation (then prepareSuccess, when a delegate is set);
// playing shows a full-screen advertisement with a kVideoSeconds count-down and a
// close button over the game. The call-backs come on the frame thread, in the
// SDK's order: startPlaying when the video appears; finishedPlaying at the end of
// the count-down; adClose when it is closed (closed early: no finishedPlaying).
// After a close the next video gets ready the same way. While alive it is the
// installed SDK; the one installed before comes back when it goes.
#pragma once

#include <map>
#include <string>

#include "host/RewardVideoSdk.h"

namespace host {

class HostOverlay;

class DesktopRewardVideo : public RewardVideoSdk {
public:
    // ok: videos play; fail: a video starts, breaks after kFailAfterSeconds
    // (failedPlaying) and closes itself (adClose); never: no video ever gets ready.
    enum class Mode { Ok, Fail, Never };

    static constexpr float kPrepareSeconds = 3.f;
    static constexpr int kVideoSeconds = 5;
    static constexpr float kFailAfterSeconds = 1.f;
    static constexpr const char* kNetworkKey = "desktop";
    // Names of the video's nodes on the overlay.
    static constexpr const char* kCardName = "RewardVideo";
    static constexpr const char* kCloseName = "RewardVideoClose";
    static constexpr const char* kCountName = "RewardVideoCount";
    static constexpr const char* kEndTextName = "RewardVideoEnd";
    static constexpr const char* kCaptionName = "RewardVideoCaption";  // "Reward in", under the count
    static constexpr const char* kBubbleName = "RewardVideoBubble";    // one of the rising bubbles

    // From ZWOOP_VIDEO=ok|fail|never (unset: ok; anything else: ok, with a log line).
    static Mode modeFromEnvironment();
    static Mode parseMode(const char* text);

    DesktopRewardVideo(HostOverlay& overlay, Mode mode = Mode::Ok);
    ~DesktopRewardVideo() override;
    DesktopRewardVideo(const DesktopRewardVideo&) = delete;
    DesktopRewardVideo& operator=(const DesktopRewardVideo&) = delete;

    void initializeWithAppID(const std::string& appId) override;
    bool isPrepared(const std::string& appId) override;
    void setDelegate(const std::string& appId, ADFMovieRewardDelegate* delegate) override;
    // A video that is not ready answers failedPlaying then adClose on the next frame.
    void play(const std::string& appId) override;

    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }
    bool isShowing() const { return !playing_.empty(); }

private:
    struct Slot {
        bool initialised = false;
        bool preparing = false;
        bool prepared = false;
        ADFMovieRewardDelegate* delegate = nullptr;
    };
    void prepare(const std::string& appId);
    void appear(const std::string& appId);
    void refuse(const std::string& appId);
    void closeVideo();
    ADFMovieRewardDelegate* delegateOf(const std::string& appId) const;
    std::string timerKey(const char* what, const std::string& appId) const;

    HostOverlay& overlay_;
    Mode mode_;
    std::map<std::string, Slot> slots_;
    std::string playing_;  // app id of the video on screen; empty when none
    RewardVideoSdk* previous_;
};

}  // namespace host
