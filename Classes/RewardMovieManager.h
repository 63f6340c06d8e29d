// The game's single contact with the reward-video SDK: starts it, tells whether
// a video is ready, plays one with the game frozen meanwhile, and finally tells
// its delegate whether the video was watched to the end. One instance for the
// process, created on first use and never destroyed.
#pragma once

#include <string>

#include "host/RewardVideoSdk.h"

// Told once per video, when its screen closes: true = watched to the end.
class RewardMovieManagerDelegate {
public:
    virtual ~RewardMovieManagerDelegate() = default;
    virtual void didCloseRewardMovie(bool rewarded) = 0;
};

class RewardMovieManager : public ADFMovieRewardDelegate {
public:
    static RewardMovieManager* sharedManager();

    ~RewardMovieManager() override;
    void prepareSuccess(const std::string& appId) override;
    void startPlaying(const std::string& appId, const std::string& networkKey) override;
    void finishedPlaying(const std::string& appId) override;
    void failedPlaying(const std::string& appId) override;
    void adClose(const std::string& appId) override;
    virtual RewardMovieManagerDelegate* getDelegate();
    // Not owned; the delegate clears itself (nullptr) before it dies.
    virtual void setDelegate(RewardMovieManagerDelegate* delegate);

    // Starts the SDK with the build's application id.
    void loading();
    bool isPrepared();
    // Registers this manager as the SDK's delegate, then plays.
    void play();

private:
    RewardMovieManager() = default;
    RewardMovieManagerDelegate* delegate_ = nullptr;
    bool rewardEarned_ = false;
    // startPlaying paused the director and nothing has resumed it yet.
    bool pausedForVideo_ = false;
};
