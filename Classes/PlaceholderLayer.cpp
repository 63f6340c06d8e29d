/*
 * Fills the screen with a titled colour layer and treats a touch or one of three keys as the wish
 * to leave. Both factories share one constructor, whose popup flag decides how opaque the layer is
 * and which way leave goes. The left_ flag makes leaving happen once, however many inputs arrive.
 */
#include "PlaceholderLayer.h"

#include "Common.h"
#include "GameScene.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Label.h"
#include "zw/Scene.h"

zw::Scene* PlaceholderLayer::createScene(const std::string& sceneName, const std::string& title) {
    zw::Scene* scene = zw::Scene::create();
    scene->setName(sceneName);
    auto* layer = new PlaceholderLayer(title, false);
    layer->autorelease();
    scene->addChild(layer);
    return scene;
}

PlaceholderLayer* PlaceholderLayer::createPopup(const std::string& title) {
    auto* layer = new PlaceholderLayer(title, true);
    layer->autorelease();
    return layer;
}

PlaceholderLayer::PlaceholderLayer(const std::string& title, bool popup) : popup_(popup) {
    // At 200 of 255 a pop-up lets the scene beneath show through; a layer that is the whole scene
    // is opaque.
    initWithColor(zw::Color4B(60, 60, 90, popup ? 200 : 255));
    setName(title);
    const zw::Size size = getContentSize();
    zw::Label* label = zw::Label::create(title + "\n(placeholder)", Common::kBodyFont, size.height * 0.035f,
                                         zw::Size(size.width, 0.f), zw::TextHAlignment::CENTER);
    label->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(label);

    zw::EventDispatcher& events = zw::Director::instance().getEventDispatcher();
    zw::TouchListener* touch = zw::TouchListener::create();
    touch->setSwallowTouches(true);
    // Accepting each touch and swallowing it keeps taps from what lies below; leaving waits for
    // the finger to lift.
    touch->onTouchBegan = [](const zw::Touch&) { return true; };
    touch->onTouchEnded = [this](const zw::Touch&) { leave(); };
    events.addTouchListener(touch, this);
    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [this](zw::Key k) {
        // Other keys are reported as not handled, so they stay free for other listeners.
        if (k != zw::Key::Space && k != zw::Key::Enter && k != zw::Key::Escape) return false;
        leave();
        return true;
    };
    events.addKeyListener(keys, this);
}

void PlaceholderLayer::leave() {
    if (left_) return;
    // Set first, because the layer can still receive input during the 0.3 s transition.
    left_ = true;
    if (popup_) {
        // Removal may release this layer, so no member is used after it.
        removeFromParent();
        return;
    }
    zw::Director::instance().replaceScene(GameScene::createScene(), 0.3f, zw::Color3B::BLACK);
}
