#include "ShopScene.h"

#include "PlaceholderLayer.h"

zw::Scene* ShopScene::createScene() {
    return PlaceholderLayer::createScene("Shop", "ShopScene");
}
