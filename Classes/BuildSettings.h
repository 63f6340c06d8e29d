// The values supplied with the build: the reward-video network's application id,
// the cloud-storage bucket, the leaderboard identifier and the two store pages.
// The defaults are our own placeholders; tests (or a developer) may override
// them at run time.
#pragma once

#include <string>

class BuildSettings {
public:
    struct Values {
        std::string rewardVideoAppId;  // 24 hexadecimal digits
        std::string bucketAddress;
        std::string leaderboardId;
        std::string reviewPageAddress;
        std::string developerPageAddress;
    };

    static const Values& getDefaults();
    // The values in force: the defaults unless overridden.
    static const Values& get();
    static void override(const Values& values);
    static void restoreDefaults();

    static const std::string& getRewardVideoAppId() { return get().rewardVideoAppId; }
    static const std::string& getBucketAddress() { return get().bucketAddress; }
    static const std::string& getLeaderboardId() { return get().leaderboardId; }
    static const std::string& getReviewPageAddress() { return get().reviewPageAddress; }
    static const std::string& getDeveloperPageAddress() { return get().developerPageAddress; }

    // True for exactly 24 hexadecimal digits.
    static bool isValidAppId(const std::string& id);

private:
    static Values& current();
};
