/*
 * Shows a small animated test picture: three boxes loop through moving, turning and pulsing, and a
 * white marker glides to wherever the screen is touched. The boxes are built before the touch
 * listener is added, because the touch handler uses the marker without checking it. The loops run
 * by themselves; only the marker answers to input.
 */
#include "DemoScene.h"

#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Sprite.h"

namespace {

zw::Sprite* box(const char* name, const zw::Size& size, const zw::Color3B& color, const zw::Vec2& at) {
    zw::Sprite* s = zw::Sprite::createPlain(size);
    s->setName(name);
    s->setColor(color);
    s->setAnchorPoint({0.5f, 0.5f});
    s->setPosition(at);
    return s;
}

}  // namespace

DemoScene* DemoScene::create() {
    auto* scene = new DemoScene();
    scene->autorelease();
    scene->createBoxes();
    scene->listenForTouches();
    return scene;
}

// The size must be set here, since createBoxes derives all its measures from it.
DemoScene::DemoScene() { setContentSize(zw::Director::instance().getWinSize()); }

// Sizes and places are fractions of the scene, so any --size looks the same.
void DemoScene::createBoxes() {
    const zw::Size s = getContentSize();
    zw::Sprite* bg = box("demo_background", s, {24, 30, 54}, {s.width / 2, s.height / 2});
    addChild(bg, -1);

    // Taken from the width alone, so the boxes stay square in any window shape.
    float side = s.width * 0.18f;
    zw::Sprite* slider = box("demo_slider", {side, side}, {232, 84, 72}, {s.width * 0.2f, s.height * 0.7f});
    addChild(slider);
    // From 0.2 to 0.8 of the width; the way back is the exact opposite, so the loop does not
    // drift.
    zw::Vec2 travel{s.width * 0.6f, 0.f};
    slider->runAction(zw::repeatForever(zw::seq({zw::easeIn(zw::moveBy(1.2f, travel), 2.f),
                                                 zw::easeIn(zw::moveBy(1.2f, -travel), 2.f)})));

    zw::Sprite* spinner = box("demo_spinner", {side, side}, {250, 196, 64}, {s.width * 0.5f, s.height * 0.5f});
    addChild(spinner);
    spinner->runAction(zw::repeatForever(zw::rotateBy(2.f, 360.f)));

    zw::Sprite* pulse = box("demo_pulse", {side, side}, {88, 190, 120}, {s.width * 0.5f, s.height * 0.3f});
    addChild(pulse);
    // Each round ends at scale 1 and opacity 255, so the next one starts without a jump.
    pulse->runAction(zw::repeatForever(zw::seq({zw::spawn({zw::scaleTo(0.6f, 1.4f), zw::fadeTo(0.6f, 120)}),
                                                zw::spawn({zw::scaleTo(0.6f, 1.f), zw::fadeTo(0.6f, 255)})})));

    marker_ = box("demo_marker", {side * 0.4f, side * 0.4f}, {255, 255, 255}, {s.width * 0.5f, s.height * 0.1f});
    addChild(marker_, 1);
}

void DemoScene::listenForTouches() {
    zw::TouchListener* listener = zw::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](const zw::Touch& t) { return onTouchBegan(t); };
    zw::Director::instance().getEventDispatcher().addTouchListener(listener, this);
}

bool DemoScene::onTouchBegan(const zw::Touch& touch) {
    // Drops a glide still under way, so two moves do not pull the marker at once; the new one
    // starts from where it is now.
    marker_->stopAllActions();
    marker_->runAction(zw::easeOut(zw::moveTo(0.25f, touch.getLocation()), 2.f));
    return true;
}
