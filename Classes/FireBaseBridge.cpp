#include "FireBaseBridge.h"

#include "BuildSettings.h"
#include "host/HostRegistry.h"

using host::HostClass;
using host::HostRegistry;

std::vector<HouseAlert> FireBaseBridge::alertObjects;
int FireBaseBridge::alertCount = 0;
int FireBaseBridge::iconCount = 0;
bool FireBaseBridge::_doCallback = false;

FireBaseBridge* FireBaseBridge::getInstance() {
    // Never destroyed: host deliveries may come at any time until the process ends.
    static FireBaseBridge* instance = new FireBaseBridge();
    return instance;
}

void FireBaseBridge::setUp() {
    HostRegistry::instance().callRequired("FireBaseBridge::setUp", HostClass::CloudBridge, "setUpFirebase",
                                          "(Ljava/lang/String;)V", {BuildSettings::getBucketAddress()});
}

void FireBaseBridge::loadingHouseIcons() {
    HostRegistry::instance().callRequired("FireBaseBridge::loadingHouseIcons", HostClass::CloudBridge,
                                          "loadingIconHouseAd", "()V");
}

void FireBaseBridge::loadingAlertHouseAd(bool showWhenLoaded) {
    _doCallback = showWhenLoaded;
    HostRegistry::instance().callRequired("FireBaseBridge::loadingAlertHouseAd", HostClass::CloudBridge,
                                          "loadingAlertHouseAd", "()V");
}
