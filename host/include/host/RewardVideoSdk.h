// The reward-video SDK as the game calls it, keyed by the network's application
// id, and the delegate it answers. One SDK implementation is installed at a time
// (the desktop stand-in, or a test's recording SDK); call-backs arrive on the
// frame thread.
#pragma once

#include <string>

class ADFMovieRewardDelegate {
public:
    virtual ~ADFMovieRewardDelegate() = default;
    virtual void prepareSuccess(const std::string& appId) = 0;
    virtual void startPlaying(const std::string& appId, const std::string& networkKey) = 0;
    virtual void finishedPlaying(const std::string& appId) = 0;
    virtual void failedPlaying(const std::string& appId) = 0;
    virtual void adClose(const std::string& appId) = 0;
};

namespace host {

class RewardVideoSdk {
public:
    virtual ~RewardVideoSdk() = default;
    virtual void initializeWithAppID(const std::string& appId) = 0;
    virtual bool isPrepared(const std::string& appId) = 0;
    // The delegate is not owned; nullptr detaches it.
    virtual void setDelegate(const std::string& appId, ADFMovieRewardDelegate* delegate) = 0;
    virtual void play(const std::string& appId) = 0;
};

// The installed SDK, not owned (its owner uninstalls it before it dies); nullptr
// when none is installed.
void setRewardVideoSdk(RewardVideoSdk* sdk);
RewardVideoSdk* getRewardVideoSdk();

}  // namespace host
