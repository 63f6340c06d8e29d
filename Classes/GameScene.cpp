#include "GameScene.h"

#include <string>

#include "DataManager.h"
#include "zw/Director.h"
#include "zw/Scene.h"

zw::Scene* GameScene::createScene() {
    zw::Scene* scene = zw::Scene::create();
    scene->setName("Game");
    scene->addChild(create());
    return scene;
}

GameScene* GameScene::create() {
    auto* layer = new GameScene();
    layer->autorelease();
    return layer;
}

GameScene::GameScene() {
    setName("GameScene day=" + std::to_string(DataManager::sharedManager()->getDay()));
    setContentSize(zw::Director::instance().getVisibleSize());
}
