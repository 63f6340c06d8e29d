#include "BreakScene.h"

#include "PlaceholderLayer.h"

zw::Scene* BreakScene::createScene(BreakType type) {
    return PlaceholderLayer::createScene("Break", "BreakScene " + std::to_string(static_cast<int>(type)));
}
