/*
 * Builds the nodes that the host's cards and banner are put together from. Shapes are computed as
 * polygon outlines and handed to a DrawNode, and a button is made of two looks, one at rest and
 * one darkened. No state is kept between calls: the functions that return a node make a fresh one,
 * which the caller places and adds. backdrop and modalKeys also register a listener with the
 * director's dispatcher, tied to a node, and dimmedPanel combines a backdrop and a rounded box in
 * one card.
 */
#include "CardKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "zw/Action.h"
#include "zw/Device.h"
#include "zw/Director.h"
#include "zw/DrawNode.h"
#include "zw/Event.h"
#include "zw/ColorLayer.h"
#include "zw/Menu.h"
#include "zw/Sprite.h"

namespace host::card {
namespace {

constexpr float kPi = 3.14159265f;

// Takes three quarters of each colour channel, rounded down: 200 gives 150 and 250 gives 187.
// Alpha is kept, so a held button is no more see-through than a resting one.
zw::Color4B darker(const zw::Color4B& c) {
    auto dim = [](uint8_t v) { return static_cast<uint8_t>(v * 3 / 4); };
    return {dim(c.r), dim(c.g), dim(c.b), c.a};
}

// One look of a button: the box with its label, `size` big.
zw::Node* buttonLook(const std::string& label, const zw::Size& size, const zw::Color4B& fill,
                     const zw::Color4B& textColour) {
    zw::Node* look = zw::Node::create();
    look->setContentSize(size);
    look->addChild(roundedBox(size, std::min(size.width, size.height) * 0.3f, fill));
    zw::Label* l = text(label, size.height * 0.42f, 0.f, textColour);
    l->setPosition(size.width / 2.f, size.height / 2.f);
    look->addChild(l);
    return look;
}

zw::Node* closeLook(float radius, const zw::Color4B& fill, const zw::Color4B& cross) {
    zw::Node* look = zw::Node::create();
    look->setContentSize({radius * 2.f, radius * 2.f});
    // disc() draws around its own origin, so it is moved by one radius to fill the look's box from
    // (0, 0) to (2r, 2r).
    zw::DrawNode* d = disc(radius, fill);
    d->setPosition(radius, radius);
    look->addChild(d);
    // Two bars crossing at the centre.
    zw::DrawNode* x = zw::DrawNode::create();
    // Half the length and half the thickness of a bar. With a radius of 20 they are 9 and 1.8, so
    // each bar is 18 long and 3.6 thick and stays inside the disc.
    const float arm = radius * 0.45f, half = radius * 0.09f;
    for (float angle : {45.f, 135.f}) {
        const float a = angle * kPi / 180.f, c = std::cos(a), s = std::sin(a);
        // `across` is `along`'s direction turned by 90 degrees, which keeps the bar a true
        // rectangle at both angles.
        const zw::Vec2 along(c * arm, s * arm), across(-s * half, c * half);
        const zw::Vec2 centre(radius, radius);
        // The corners go round the bar in order; swapping two of them would make the outline cross
        // itself.
        const zw::Vec2 pts[4] = {centre - along - across, centre + along - across, centre + along + across,
                                 centre - along + across};
        x->drawPolygon(pts, 4, cross, 0.f, cross);
    }
    look->addChild(x);
    return look;
}

}  // namespace

std::string localized(const std::string& english, const std::string& japanese) {
    return zw::getLanguageCode() == "ja" ? japanese : english;
}

zw::Sprite* picture(const std::string& file, float width) {
    zw::Sprite* s = zw::Sprite::create(file);
    const float w = s->getContentSize().width;
    // One factor for both axes keeps the proportions: a picture 200 wide asked for at 50 gets
    // 0.25. An empty picture has width 0 and keeps its scale, which avoids dividing by zero.
    if (w > 0.f) s->setScale(width / w);
    return s;
}

zw::Label* text(const std::string& s, float size, float width, const zw::Color4B& colour, zw::TextHAlignment align) {
    zw::Label* l = zw::Label::create(s, kFont, size, zw::Size(width, 0.f), align, zw::TextVAlignment::CENTER);
    l->setTextColor(colour);
    return l;
}

zw::DrawNode* roundedBox(const zw::Size& size, float radius, const zw::Color4B& fill) {
    // At most half the shorter side, so neighbouring corners never overlap; a radius of exactly
    // that half turns the short ends into half circles. Sizes must not be negative, since
    // std::clamp needs its upper bound to be no less than the lower.
    const float r = std::clamp(radius, 0.f, std::min(size.width, size.height) / 2.f);
    std::vector<zw::Vec2> pts;
    // Centres of the corner arcs, counter-clockwise from the bottom right. The order must match
    // the start angles below: -90, 0, 90 and 180 degrees.
    const zw::Vec2 centres[4] = {{size.width - r, r}, {size.width - r, size.height - r}, {r, size.height - r}, {r, r}};
    constexpr int kSteps = 6;
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -90.f + 90.f * static_cast<float>(corner);
        // Both ends of the quarter turn are included, giving 7 points 15 degrees apart per corner
        // and 28 in all. The straight sides are simply the gaps between one arc's last point and
        // the next arc's first.
        for (int i = 0; i <= kSteps; ++i) {
            const float a = (start + 90.f * static_cast<float>(i) / kSteps) * kPi / 180.f;
            pts.push_back(centres[corner] + zw::Vec2(std::cos(a) * r, std::sin(a) * r));
        }
    }
    zw::DrawNode* d = zw::DrawNode::create();
    d->drawPolygon(pts.data(), static_cast<int>(pts.size()), fill, 0.f, fill);
    return d;
}

zw::DrawNode* disc(float radius, const zw::Color4B& fill) {
    constexpr int kSteps = 40;
    std::vector<zw::Vec2> pts;
    // 40 points, 9 degrees apart. The loop stops before 360 degrees because that point would
    // repeat the first.
    for (int i = 0; i < kSteps; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / kSteps;
        pts.emplace_back(std::cos(a) * radius, std::sin(a) * radius);
    }
    zw::DrawNode* d = zw::DrawNode::create();
    d->drawPolygon(pts.data(), kSteps, fill, 0.f, fill);
    return d;
}

zw::ColorLayer* backdrop(const zw::Size& size, const zw::Color4B& colour) {
    zw::ColorLayer* layer = zw::ColorLayer::create(colour, size.width, size.height);
    zw::TouchListener* l = zw::TouchListener::create();
    l->setSwallowTouches(true);
    // Claims a touch without looking at where it is, so even one outside `size` does not reach the
    // game.
    l->onTouchBegan = [](const zw::Touch&) { return true; };
    zw::Director::instance().getEventDispatcher().addTouchListener(l, layer);
    return layer;
}

zw::Node* dimmedPanel(zw::Node* card, const zw::Size& screen) {
    card->setContentSize(screen);
    const float w = screen.width, h = screen.height;
    // Added before the panel, so that the panel is drawn over the dimming.
    card->addChild(backdrop(screen, zw::Color4B(0, 0, 0, 150)));
    const zw::Size panel(w * 0.84f, h * 0.5f);
    zw::Node* box = zw::Node::create();
    box->setContentSize(panel);
    // With the anchor in the middle, the box is centred by its position and the pop-in below grows
    // from its centre. On a 400 x 800 screen the panel is 336 x 400 around (200, 400).
    box->setAnchorPoint(zw::Vec2(0.5f, 0.5f));
    box->setPosition(w / 2.f, h / 2.f);
    box->addChild(roundedBox(panel, w * 0.05f, zw::Color4B(255, 255, 255, 255)));
    card->addChild(box);
    box->setScale(0.85f);
    box->runAction(zw::scaleTo(0.15f, 1.f));
    return box;
}

void modalKeys(zw::Node* screen, std::function<void()> onEscape, std::function<void()> onEnter) {
    zw::KeyListener* keys = zw::KeyListener::create();
    keys->onKeyPressed = [escape = std::move(onEscape), enter = std::move(onEnter)](zw::Key k) {
        // Either handler may be empty, as onEnter is by default; calling an empty std::function
        // would throw.
        if (k == zw::Key::Escape && escape) escape();
        if (k == zw::Key::Enter && enter) enter();
        return true;
    };
    zw::Director::instance().getEventDispatcher().addKeyListener(keys, screen);
}

zw::MenuItem* button(const std::string& label, const zw::Size& size, const zw::Color4B& fill,
                     const zw::Color4B& textColour, const std::string& name, std::function<void()> onTap) {
    // The look is built twice, since the item needs separate nodes for its normal and its held
    // state.
    auto* item = zw::MenuItemSprite::create(buttonLook(label, size, fill, textColour),
                                            buttonLook(label, size, darker(fill), textColour),
                                            [tap = std::move(onTap)](zw::MenuItem*) {
                                                if (tap) tap();
                                            });
    item->setName(name);
    return item;
}

zw::MenuItem* closeButton(float radius, const zw::Color4B& fill, const zw::Color4B& cross, const std::string& name,
                          std::function<void()> onTap) {
    auto* item = zw::MenuItemSprite::create(closeLook(radius, fill, cross), closeLook(radius, darker(fill), cross),
                                            [tap = std::move(onTap)](zw::MenuItem*) {
                                                if (tap) tap();
                                            });
    item->setName(name);
    return item;
}

zw::Menu* menuOf(zw::MenuItem* item) {
    zw::Menu* menu = zw::Menu::create();
    // With the menu at the origin, an item's position can be given in the coordinates of the
    // menu's parent.
    menu->setPosition(0.f, 0.f);
    menu->addChild(item);
    return menu;
}

}  // namespace host::card
