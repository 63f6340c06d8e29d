#include "SettingScene.h"

#include "PlaceholderLayer.h"

zw::Scene* SettingScene::createScene() {
    return PlaceholderLayer::createScene("Setting", "SettingScene");
}
