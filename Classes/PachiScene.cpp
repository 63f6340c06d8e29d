#include "PachiScene.h"

#include "PlaceholderLayer.h"

zw::Scene* PachiScene::createScene() {
    return PlaceholderLayer::createScene("Pachi", "PachiScene");
}
