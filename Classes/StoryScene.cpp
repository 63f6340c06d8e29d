#include "StoryScene.h"

#include <string>

#include "Common.h"
#include "GameScene.h"
#include "zw/Director.h"
#include "zw/Event.h"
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

    // Until the real story arrives: a tap or Space/Enter goes on to the room.
    auto toRoom = [] {
        zw::Director& director = zw::Director::instance();
        if (!director.isInTransition()) director.replaceScene(GameScene::createScene(), 2.f, zw::Color3B::WHITE);
    };
    zw::TouchListener* touch = zw::TouchListener::create();
    touch->onTouchBegan = [](const zw::Touch&) { return true; };
    touch->onTouchEnded = [toRoom](const zw::Touch&) { toRoom(); };
    zw::Director::instance().getEventDispatcher().addTouchListener(touch, this);
    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [toRoom](zw::Key k) {
        if (k != zw::Key::Space && k != zw::Key::Enter) return false;
        toRoom();
        return true;
    };
    zw::Director::instance().getEventDispatcher().addKeyListener(keys, this);
}
