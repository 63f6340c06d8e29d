/*
 * Passes each request to a method of the host activity, named by a string and a JNI type
 * signature. The values in braces must match that signature in number, order and type, so a change
 * to one needs the same change to the other. Most requests go through call; sharing with an image
 * and creating the leaderboard go through callRequired, which also takes the name of the calling
 * method.
 */
#include "NativeBridge.h"

#include "host/HostRegistry.h"
#include "zw/Log.h"

using host::HostClass;
using host::HostRegistry;

namespace {
// JNI notation: the argument types stand in the brackets and the V after them means no return
// value.
constexpr const char* kString = "(Ljava/lang/String;)V";
constexpr const char* kTwoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";
}  // namespace

void NativeBridge::openUrl(const std::string& url) {
    HostRegistry::instance().call(HostClass::Activity, "openUrl", kString, {url});
}

void NativeBridge::openShareMenu(const std::string& text) {
    HostRegistry::instance().call(HostClass::Activity, "postTweet", kString, {text});
}

// Uses the same host name, postTweet, as the overload without an image; the signature with two
// strings is what tells the two apart.
void NativeBridge::openShareMenu(const std::string& text, const std::string& imagePath) {
    HostRegistry::instance().callRequired("NativeBridge::openShareMenu", HostClass::Activity, "postTweet",
                                          kTwoStrings, {text, imagePath});
}

void NativeBridge::registerNotificationSetteing() {}

void NativeBridge::fireLocalNotification(int seconds, const std::string& text) {
    zw::log("%d秒後に通知発行", seconds);
    HostRegistry::instance().call(HostClass::Activity, "showLocalNotification", "(Ljava/lang/String;II)V",
                                  {text, seconds, 1});
}

void NativeBridge::cancelAllLocalNotification() {
    zw::log("通知をキャンセル");
    HostRegistry::instance().call(HostClass::Activity, "cancelAllLocalNotification", "()V");
}

void NativeBridge::createPlusOneButton(float x, float y, float width, float height) {
    zw::log("プラスワンボタンを生成します。{%f,%f,%f,%f}", static_cast<double>(x), static_cast<double>(y),
            static_cast<double>(width), static_cast<double>(height));
    HostRegistry::instance().call(HostClass::Activity, "createPlusOneButton", "(FFFF)V", {x, y, width, height});
}

void NativeBridge::removePlusOneButton() {
    HostRegistry::instance().call(HostClass::Activity, "removePlusOneButton", "()V");
}

void NativeBridge::createLeaderBoard() {
    const int score = 100;
    zw::log("送るスコア%d", score);
    HostRegistry::instance().callRequired("NativeBridge::createLeaderBoard", HostClass::Activity,
                                          "createLeaderBoard", "(I)V", {score});
}
