/*
 * Stands in for the reward video SDK: it installs itself as the current one and plays a card on
 * the overlay instead of a video. Each app id has a slot with its delegate and readiness.
 * Initialising starts a timer that marks the slot prepared, play() uses that readiness up,
 * appear() shows the card, and closeVideo() reports the close and starts preparing the next video.
 * playing_ holds the id on screen, so one video runs at a time across all ids, and the mode picks
 * success, failure or no video at all.
 */
#include "host/DesktopRewardVideo.h"

#include <cstdlib>
#include <cstring>

#include "VideoCard.h"
#include "host/HostOverlay.h"
#include "zw/Director.h"
#include "zw/Log.h"
#include "zw/Node.h"

namespace host {

// A missing or empty text means Ok, and so does an unknown word, after a log line. The comparison
// is exact, so "FAIL" counts as unknown.
DesktopRewardVideo::Mode DesktopRewardVideo::parseMode(const char* text) {
    if (!text || !*text || std::strcmp(text, "ok") == 0) return Mode::Ok;
    if (std::strcmp(text, "fail") == 0) return Mode::Fail;
    if (std::strcmp(text, "never") == 0) return Mode::Never;
    zw::log("reward video: ZWOOP_VIDEO=%s is not ok, fail or never; videos play", text);
    return Mode::Ok;
}

DesktopRewardVideo::Mode DesktopRewardVideo::modeFromEnvironment() { return parseMode(std::getenv("ZWOOP_VIDEO")); }

// previous_ is read in the initialiser list, before the body installs this object, so it holds the
// SDK that was there earlier.
DesktopRewardVideo::DesktopRewardVideo(HostOverlay& overlay, Mode mode)
    : overlay_(overlay), mode_(mode), previous_(getRewardVideoSdk()) {
    setRewardVideoSdk(this);
}

DesktopRewardVideo::~DesktopRewardVideo() {
    // The card's buttons and the pending timers point here: take them down first.
    overlay_.hide(kCardName);
    // Asks for the current root and not root(), which would create and install an overlay if there
    // were none.
    if (zw::Node* root = overlay_.current()) {
        for (const auto& entry : slots_)
            for (const char* what : {"prepare", "appear", "refuse"}) root->unschedule(timerKey(what, entry.first));
    }
    // Puts the earlier SDK back only if this one is still installed; a later replacement is left
    // alone.
    if (getRewardVideoSdk() == this) setRewardVideoSdk(previous_);
}

// The app id is part of the key, so timers of different ids do not share a name: "video.prepare.x"
// is separate from "video.prepare.y".
std::string DesktopRewardVideo::timerKey(const char* what, const std::string& appId) const {
    return std::string("video.") + what + "." + appId;
}

// Uses find() and not operator[], so asking about an unknown id does not create a slot. Callbacks
// look the delegate up when they fire, which respects one changed or cleared since play().
ADFMovieRewardDelegate* DesktopRewardVideo::delegateOf(const std::string& appId) const {
    auto it = slots_.find(appId);
    return it == slots_.end() ? nullptr : it->second.delegate;
}

void DesktopRewardVideo::initializeWithAppID(const std::string& appId) {
    Slot& slot = slots_[appId];
    if (slot.initialised) {
        zw::log("reward video: %s is already initialised", appId.c_str());
        return;
    }
    slot.initialised = true;
    zw::log("reward video: initialised for %s", appId.c_str());
    prepare(appId);
}

// Frame time counts on the overlay, so a paused game does not hold the video back.
void DesktopRewardVideo::prepare(const std::string& appId) {
    Slot& slot = slots_[appId];
    if (mode_ == Mode::Never) {
        zw::log("reward video: no video will be ready for %s (ZWOOP_VIDEO=never)", appId.c_str());
        return;
    }
    slot.preparing = true;
    // The timer captures the id by value and looks up slot and delegate when it fires, so a
    // delegate set during the wait still hears prepareSuccess.
    overlay_.root()->scheduleOnce(
        [this, appId](float) {
            Slot& s = slots_[appId];
            s.preparing = false;
            s.prepared = true;
            zw::log("reward video: a video is ready for %s", appId.c_str());
            if (ADFMovieRewardDelegate* d = s.delegate) d->prepareSuccess(appId);
        },
        kPrepareSeconds, timerKey("prepare", appId));
}

bool DesktopRewardVideo::isPrepared(const std::string& appId) {
    auto it = slots_.find(appId);
    // False for every id while a video is on screen, even for one whose own video is ready.
    return it != slots_.end() && it->second.prepared && playing_.empty();
}

// Creates the slot if needed, so a delegate can be set before its id is initialised.
void DesktopRewardVideo::setDelegate(const std::string& appId, ADFMovieRewardDelegate* delegate) {
    slots_[appId].delegate = delegate;
}

void DesktopRewardVideo::play(const std::string& appId) {
    if (!playing_.empty()) {
        zw::log("reward video: a video is already on screen; play for %s ignored", appId.c_str());
        return;
    }
    if (!isPrepared(appId)) {
        zw::log("reward video: no video is ready for %s", appId.c_str());
        // The refusal is left to a timer with no delay, so the delegate is not called back from
        // inside play().
        overlay_.root()->scheduleOnce([this, appId](float) { refuse(appId); }, 0.f, timerKey("refuse", appId));
        return;
    }
    // Both are set here and not in appear(), so a second play() before the card is up already
    // finds a video running and is ignored.
    slots_[appId].prepared = false;
    playing_ = appId;
    overlay_.root()->scheduleOnce([this, appId](float) { appear(appId); }, 0.f, timerKey("appear", appId));
}

void DesktopRewardVideo::refuse(const std::string& appId) {
    if (ADFMovieRewardDelegate* d = delegateOf(appId)) d->failedPlaying(appId);
    // Looked up again because failedPlaying may have changed or cleared the delegate.
    if (ADFMovieRewardDelegate* d = delegateOf(appId)) d->adClose(appId);
}

void DesktopRewardVideo::appear(const std::string& appId) {
    const bool fails = mode_ == Mode::Fail;
    VideoCard::Handlers h;
    h.ended = [this, appId] {
        zw::log("reward video: watched to the end");
        if (ADFMovieRewardDelegate* d = delegateOf(appId)) d->finishedPlaying(appId);
    };
    h.failed = [this, appId] {
        zw::log("reward video: playback failed (ZWOOP_VIDEO=fail)");
        if (ADFMovieRewardDelegate* d = delegateOf(appId)) d->failedPlaying(appId);
    };
    h.close = [this] { closeVideo(); };
    const zw::Size screen = zw::Director::instance().getVisibleSize();
    // A negative time tells the card not to fail; only Fail mode passes kFailAfterSeconds.
    overlay_.show(VideoCard::create(screen, kVideoSeconds, fails ? kFailAfterSeconds : -1.f, std::move(h)),
                  HostOverlay::kVideoLayer, kCardName);
    if (ADFMovieRewardDelegate* d = delegateOf(appId)) d->startPlaying(appId, kNetworkKey);
}

// Does nothing when no video is playing, so a second close cannot report adClose twice. The id is
// copied because clear() empties playing_, and that happens before adClose, so a delegate asking
// isPrepared() for another id there is no longer told that a video is running.
void DesktopRewardVideo::closeVideo() {
    if (playing_.empty()) return;
    const std::string appId = playing_;
    playing_.clear();
    overlay_.hide(kCardName);
    if (ADFMovieRewardDelegate* d = delegateOf(appId)) d->adClose(appId);
    prepare(appId);
}

}  // namespace host
