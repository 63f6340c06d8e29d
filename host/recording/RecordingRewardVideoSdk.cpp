/*
 * Stands in for the reward-video SDK by logging each call and keeping the last delegate set for
 * each app id. Nothing is answered by itself: a test sets what isPrepared returns and triggers the
 * delegate's call-backs through the fire methods, which share delegateFor() for the lookup.
 */
#include "host/RecordingRewardVideoSdk.h"

namespace host {

// previous_ is read before this object installs itself, otherwise it would point to itself.
RecordingRewardVideoSdk::RecordingRewardVideoSdk() : previous_(getRewardVideoSdk()) { setRewardVideoSdk(this); }

// Nested ones go newest first, as members and locals of a test do.
RecordingRewardVideoSdk::~RecordingRewardVideoSdk() {
    // When another SDK is installed by now, it is left in place.
    if (getRewardVideoSdk() == this) setRewardVideoSdk(previous_);
}

void RecordingRewardVideoSdk::initializeWithAppID(const std::string& appId) {
    calls_.push_back({Call::Kind::Initialize, appId});
}

bool RecordingRewardVideoSdk::isPrepared(const std::string& appId) {
    // The query is logged too, so polling adds an entry to calls() each time.
    calls_.push_back({Call::Kind::IsPrepared, appId});
    return prepared_;
}

void RecordingRewardVideoSdk::setDelegate(const std::string& appId, ADFMovieRewardDelegate* delegate) {
    calls_.push_back({Call::Kind::SetDelegate, appId, delegate});
    // A nullptr overwrites the earlier delegate, after which the fire methods return false for
    // this id.
    delegates_[appId] = delegate;
}

void RecordingRewardVideoSdk::play(const std::string& appId) { calls_.push_back({Call::Kind::Play, appId}); }

ADFMovieRewardDelegate* RecordingRewardVideoSdk::delegateFor(const std::string& appId) const {
    auto it = delegates_.find(appId);
    return it == delegates_.end() ? nullptr : it->second;
}

bool RecordingRewardVideoSdk::firePrepareSuccess(const std::string& appId) {
    ADFMovieRewardDelegate* d = delegateFor(appId);
    if (d) d->prepareSuccess(appId);
    // The result rests on the pointer fetched before the call-back, so it stays true even if the
    // delegate detaches itself meanwhile.
    return d != nullptr;
}

bool RecordingRewardVideoSdk::fireStartPlaying(const std::string& appId, const std::string& networkKey) {
    ADFMovieRewardDelegate* d = delegateFor(appId);
    if (d) d->startPlaying(appId, networkKey);
    return d != nullptr;
}

bool RecordingRewardVideoSdk::fireFinishedPlaying(const std::string& appId) {
    ADFMovieRewardDelegate* d = delegateFor(appId);
    if (d) d->finishedPlaying(appId);
    return d != nullptr;
}

bool RecordingRewardVideoSdk::fireFailedPlaying(const std::string& appId) {
    ADFMovieRewardDelegate* d = delegateFor(appId);
    if (d) d->failedPlaying(appId);
    return d != nullptr;
}

bool RecordingRewardVideoSdk::fireAdClose(const std::string& appId) {
    ADFMovieRewardDelegate* d = delegateFor(appId);
    if (d) d->adClose(appId);
    return d != nullptr;
}

}  // namespace host
