#include "RemodelingScene.h"

#include "PlaceholderLayer.h"

zw::Scene* RemodelingScene::createScene() {
    return PlaceholderLayer::createScene("Remodeling", "RemodelingScene");
}
