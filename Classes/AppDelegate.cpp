#include "AppDelegate.h"

#include "BannerBridge.h"
#include "Common.h"
#include "CustomAlert.h"
#include "DataManager.h"
#include "FireBaseBridge.h"
#include "GameCenterBridge.h"
#include "GameScene.h"
#include "PhraseBook.h"
#include "RewardMovieManager.h"
#include "SaveStore.h"
#include "StoryScene.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"

namespace {

// Relative asset names ("room.png") are also looked up under "res".
void addResourceSearchPath() {
    zw::FileUtils& files = zw::FileUtils::instance();
    for (const std::string& path : files.getSearchPaths()) {
        if (path == "res/") return;
    }
    files.addSearchPath("res");
}

// A save put back from its previous version at the launch is said so over the
// first scene, with the day it went back to.
void showRestoredNotice() {
    if (!SaveStore::instance().wasRestored()) return;
    const int day = DataManager::sharedManager()->getDay();
    const std::string message = zw::format(
        Common::localize("Part of your saved game was damaged, so Zwoop has put back the copy it keeps of your "
                         "whole save: day %d.",
                         "セーブデータの一部が壊れていたため、保存してあった控え（%d日目）に戻しました。")
            .c_str(),
        day);
    CustomAlert::create(Common::localize("Save restored", "セーブデータを復元しました"), message, 0, nullptr,
                        Common::localize("OK", "OK"))
        ->show();
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    // Host services: each request returns at once and answers later.
    GameCenterBridge::authenticateLocalPlayer();
    RewardMovieManager::sharedManager();
    RewardMovieManager::sharedManager()->loading();
    FireBaseBridge::getInstance()->setUp();
    FireBaseBridge::getInstance()->loadingHouseIcons();

    // First use of the game state: loads it, or creates a new game and its calendar.
    if (DataManager::sharedManager()->getRebornCount() > 0) {
        FireBaseBridge::getInstance()->loadingAlertHouseAd(true);
    }

    // The platform loop has made the window (or the offscreen surface) before this
    // call; the design size is the window size, and every frame is 1/60 s.
    zw::Director& director = zw::Director::instance();
    director.setDesignSize(director.getWinSize());
    addResourceSearchPath();
    // Long Japanese lines break between phrases.
    PhraseBook::install();

    director.runWithScene(createFirstScene());
    showRestoredNotice();
    BannerBridge::createBanner();
    return true;
}

// The background stops the frame loop itself; the director's pause belongs to
// the reward video, so neither trip can undo the other.
void AppDelegate::applicationDidEnterBackground() {
    zw::Director& director = zw::Director::instance();
    director.stopAnimation();
    director.getEventDispatcher().dispatchCustomEvent(kDidEnterBackground);
}

void AppDelegate::applicationWillEnterForeground() {
    zw::Director& director = zw::Director::instance();
    director.startAnimation();
    director.getEventDispatcher().dispatchCustomEvent(kWillEnterForeground);
}

zw::Scene* AppDelegate::createFirstScene() {
    DataManager* data = DataManager::sharedManager();
    const zw::ValueMap& calendar = data->getDayEvents();
    auto firstDay = calendar.find("1");
    if (firstDay != calendar.end() && firstDay->second.asInt() == DayEventDone) {
        return GameScene::createScene();
    }
    return StoryScene::createScene(data->getRebornCount() == 0 ? StoryTypeFirstGeneration
                                                              : StoryTypeLaterGeneration);
}
