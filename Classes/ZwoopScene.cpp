#include "ZwoopScene.h"

#include "PlaceholderLayer.h"

zw::Scene* ZwoopScene::createScene() {
    return PlaceholderLayer::createScene("Zwoop", "ZwoopScene");
}
