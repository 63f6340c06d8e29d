#include "StoryScene.h"

#include <string>

#include "Common.h"
#include "zw/Label.h"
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
    initWithColor(zw::Color4B::BLACK);
    const std::string title = "StoryScene type=" + std::to_string(static_cast<int>(type));
    setName(title);
    const zw::Size size = getContentSize();
    zw::Label* label = zw::Label::create(title, Common::kBodyFont, size.height * 0.04f, zw::Size(size.width, 0.f),
                                         zw::TextHAlignment::CENTER);
    label->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(label);
}
