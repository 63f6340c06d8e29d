/*
 * Lists host methods by class, name and JNI-style signature, and gives the classes printable
 * names. The table is a constant with static storage, so the span from hostInterface stays valid
 * for the whole run.
 */
#include "host/HostInterface.h"

#include <array>

namespace host {
namespace {

using C = HostClass;
// A name alone does not identify a method: postTweet is listed with one string and with two, so
// the signature counts as well. For example, (Ljava/lang/String;FI)V takes a string, a float and
// an int and returns nothing. Change the array size together with the rows: one row too many does
// not compile, one too few leaves a blank entry at the end.
constexpr std::array<HostMethodInfo, 19> kInterface{{
    {C::Activity, "launchAdmobInterstitial", "()V", false},
    {C::Activity, "launchZucksInterstitial", "()V", false},
    {C::Activity, "openUrl", "(Ljava/lang/String;)V", false},
    {C::Activity, "postTweet", "(Ljava/lang/String;)V", false},
    {C::Activity, "postTweet", "(Ljava/lang/String;Ljava/lang/String;)V", true},
    {C::Activity, "showLocalNotification", "(Ljava/lang/String;II)V", false},
    {C::Activity, "cancelAllLocalNotification", "()V", false},
    {C::Activity, "removePlusOneButton", "()V", false},
    {C::Activity, "createPlusOneButton", "(FFFF)V", false},
    {C::Activity, "createLeaderBoard", "(I)V", true},
    {C::CloudBridge, "setUpFirebase", "(Ljava/lang/String;)V", true},
    {C::CloudBridge, "loadingAlertHouseAd", "()V", true},
    {C::CloudBridge, "loadingIconHouseAd", "()V", true},
    {C::CloudBridge, "showHouseAlert", "(Ljava/lang/String;)V", false},
    {C::CloudBridge, "analyticsWithName", "(Ljava/lang/String;)V", false},
    {C::CloudBridge, "analyticsWithParameters",
     "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V", false},
    {C::RankingBridge, "authenticateGameCenter", "()V", true},
    {C::RankingBridge, "showLeaderBoard", "()V", true},
    {C::RankingBridge, "reportFloatScore", "(Ljava/lang/String;FI)V", true},
}};

}  // namespace

const char* hostClassName(HostClass cls) {
    switch (cls) {
        case HostClass::Activity: return "activity";
        case HostClass::CloudBridge: return "cloud bridge";
        case HostClass::RankingBridge: return "ranking bridge";
    }
    return "?";
}

std::span<const HostMethodInfo> hostInterface() { return kInterface; }

}  // namespace host
