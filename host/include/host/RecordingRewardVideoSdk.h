// A reward-video SDK for tests: installs itself while alive, records every call,
// says "prepared" when told to, and fires the delegate's call-backs on demand.
// They nest like recording hosts: when one goes, the one before it is back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/RewardVideoSdk.h"

namespace host {

class RecordingRewardVideoSdk : public RewardVideoSdk {
public:
    struct Call {
        enum class Kind { Initialize, IsPrepared, SetDelegate, Play };
        Kind kind;
        std::string appId;
        ADFMovieRewardDelegate* delegate = nullptr;  // SetDelegate only
        bool operator==(const Call&) const = default;
    };

    RecordingRewardVideoSdk();
    ~RecordingRewardVideoSdk() override;
    RecordingRewardVideoSdk(const RecordingRewardVideoSdk&) = delete;
    RecordingRewardVideoSdk& operator=(const RecordingRewardVideoSdk&) = delete;

    void initializeWithAppID(const std::string& appId) override;
    bool isPrepared(const std::string& appId) override;
    void setDelegate(const std::string& appId, ADFMovieRewardDelegate* delegate) override;
    void play(const std::string& appId) override;

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // What isPrepared answers (false at first).
    void setPrepared(bool prepared) { prepared_ = prepared; }
    ADFMovieRewardDelegate* delegateFor(const std::string& appId) const;

    // Fire a call-back at the delegate set for `appId`; false when none is set.
    bool firePrepareSuccess(const std::string& appId);
    bool fireStartPlaying(const std::string& appId, const std::string& networkKey);
    bool fireFinishedPlaying(const std::string& appId);
    bool fireFailedPlaying(const std::string& appId);
    bool fireAdClose(const std::string& appId);

private:
    std::vector<Call> calls_;
    std::map<std::string, ADFMovieRewardDelegate*> delegates_;
    bool prepared_ = false;
    RewardVideoSdk* previous_;
};

}  // namespace host
