/*
 * Keeps one plain pointer to the SDK, null until set; nothing here deletes it.
 */
#include "host/RewardVideoSdk.h"

namespace host {
namespace {
RewardVideoSdk*& slot() {
    static RewardVideoSdk* sdk = nullptr;
    return sdk;
}
}  // namespace

void setRewardVideoSdk(RewardVideoSdk* sdk) { slot() = sdk; }
RewardVideoSdk* getRewardVideoSdk() { return slot(); }

}  // namespace host
