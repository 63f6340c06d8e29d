/*
 * Draws lots between two ad networks, then asks the host's activity by method name to launch the
 * chosen network's interstitial.
 */
#include "InterstitialBridge.h"

#include "host/HostRegistry.h"
#include "zw/Log.h"
#include "zw/Random.h"

using host::HostClass;
using host::HostRegistry;

void InterstitialBridge::showIS() {
    const int r = zw::randomInt(0, 99);
    zw::log("広告を抽選→%dを引きました。", r);
    // A draw of 49 still goes to AdMob, 50 to Zucks.
    if (r > 49) {
        launchZucksInterstitial();
    } else {
        launchAdmobInterstitial();
    }
}

void InterstitialBridge::launchAdmobInterstitial() {
    HostRegistry::instance().call(HostClass::Activity, "launchAdmobInterstitial", "()V");
}

void InterstitialBridge::launchZucksInterstitial() {
    HostRegistry::instance().call(HostClass::Activity, "launchZucksInterstitial", "()V");
}
