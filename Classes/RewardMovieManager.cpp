/*
 * Turns the SDK's playback callbacks into a pause of the game and one final report. play registers
 * this object and starts the video, startPlaying freezes the director and the sound, and
 * finishedPlaying or failedPlaying unfreezes the director. The report waits for adClose, which
 * passes on the reward flag that only finishedPlaying sets.
 */
#include "RewardMovieManager.h"

#include "BuildSettings.h"
#include "zw/Audio.h"
#include "zw/Director.h"
#include "zw/Log.h"

namespace {
// Returns null after logging the operation when no SDK is installed, so each caller checks the
// result.
host::RewardVideoSdk* sdkFor(const char* operation) {
    host::RewardVideoSdk* sdk = host::getRewardVideoSdk();
    if (!sdk) zw::log("RewardMovieManager::%s: no reward-video SDK installed", operation);
    return sdk;
}
}  // namespace

RewardMovieManager* RewardMovieManager::sharedManager() {
    // Never destroyed: SDK call-backs may come at any time until the process ends.
    static RewardMovieManager* instance = new RewardMovieManager();
    return instance;
}

RewardMovieManager::~RewardMovieManager() = default;

void RewardMovieManager::prepareSuccess(const std::string& appId) { zw::log("prepareSuccess %s", appId.c_str()); }

void RewardMovieManager::startPlaying(const std::string& appId, const std::string& networkKey) {
    zw::log("startPlaying %s %s", appId.c_str(), networkKey.c_str());
    zw::Director::instance().pause();
    pausedForVideo_ = true;
    zw::Audio& audio = zw::Audio::instance();
    if (audio.isMusicPlaying()) audio.pauseMusic();
    audio.stopAllEffects();
}

void RewardMovieManager::finishedPlaying(const std::string& appId) {
    zw::log("finishedPlaying %s", appId.c_str());
    // Only remembered here; the delegate hears of it when the video's screen closes.
    rewardEarned_ = true;
    zw::Director::instance().resume();
    pausedForVideo_ = false;
}

void RewardMovieManager::failedPlaying(const std::string& appId) {
    zw::log("failedPlaying %s", appId.c_str());
    zw::Director::instance().resume();
    pausedForVideo_ = false;
}

void RewardMovieManager::adClose(const std::string& appId) {
    zw::log("adClose %s", appId.c_str());
    // A video closed before it finished or failed would leave the game frozen.
    if (pausedForVideo_) {
        zw::Director::instance().resume();
        pausedForVideo_ = false;
    }
    if (delegate_) {
        delegate_->didCloseRewardMovie(rewardEarned_);
    } else {
        zw::log("ぬるぬるだよぉ");
    }
    // Cleared after the report, so the next video starts without a reward and one that fails or is
    // closed early reports false.
    rewardEarned_ = false;
    zw::Audio::instance().resumeMusic();
}

RewardMovieManagerDelegate* RewardMovieManager::getDelegate() { return delegate_; }

void RewardMovieManager::setDelegate(RewardMovieManagerDelegate* delegate) { delegate_ = delegate; }

void RewardMovieManager::loading() {
    if (host::RewardVideoSdk* sdk = sdkFor("loading")) sdk->initializeWithAppID(BuildSettings::getRewardVideoAppId());
}

bool RewardMovieManager::isPrepared() {
    host::RewardVideoSdk* sdk = sdkFor("isPrepared");
    // Without an SDK the answer is simply false.
    return sdk && sdk->isPrepared(BuildSettings::getRewardVideoAppId());
}

void RewardMovieManager::play() {
    host::RewardVideoSdk* sdk = sdkFor("play");
    if (!sdk) return;
    const std::string& appId = BuildSettings::getRewardVideoAppId();
    // Registered before play, so the callbacks of this video have a receiver from the start.
    sdk->setDelegate(appId, this);
    sdk->play(appId);
}
