#include "StatusScene.h"

#include "PlaceholderLayer.h"

zw::Scene* StatusScene::createScene() {
    return PlaceholderLayer::createScene("Status", "StatusScene");
}
