#include "StoryScene.h"

#include <string>

#include "zw/Director.h"
#include "zw/Scene.h"

zw::Scene* StoryScene::createScene(StoryType type) {
    zw::Scene* scene = zw::Scene::create();
    scene->setName("Story");
    scene->addChild(create(type));
    return scene;
}

StoryScene* StoryScene::create(StoryType type) {
    auto* layer = new StoryScene(type);
    layer->autorelease();
    return layer;
}

StoryScene::StoryScene(StoryType type) : storyType(type) {
    setName("StoryScene type=" + std::to_string(static_cast<int>(type)));
    setContentSize(zw::Director::instance().getVisibleSize());
}
