#include "GameScene.h"

#include <string>

#include "Common.h"
#include "DataManager.h"
#include "zw/Label.h"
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
    initWithColor(zw::Color4B(153, 204, 255, 255));
    const std::string title = "GameScene day=" + std::to_string(DataManager::sharedManager()->getDay());
    setName(title);
    const zw::Size size = getContentSize();
    zw::Label* label = zw::Label::create(title, Common::kBodyFont, size.height * 0.04f, zw::Size(size.width, 0.f),
                                         zw::TextHAlignment::CENTER);
    label->setTextColor(zw::Color4B::BLACK);
    label->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(label);
}
