// Page 2: pictures. A nine-slice panel, a picture clipped to a rounded box, a
// rounded polygon clipped by a rising and falling rectangle, a radial progress
// ring that turns with a count-down, and bitmap-font labels.
#include <cmath>
#include <memory>
#include <vector>

#include "gallery/GalleryKit.h"
#include "gallery/GalleryPages.h"
#include "zw/Action.h"
#include "zw/BitmapLabel.h"
#include "zw/ClippingNode.h"
#include "zw/DrawNode.h"
#include "zw/NineSliceSprite.h"
#include "zw/RadialProgress.h"

namespace gallery {

using zw::Size;
using zw::Vec2;

namespace {

constexpr float kPi = 3.14159265f;

// A rounded rectangle centred on the origin, `segments` points per corner.
std::vector<Vec2> roundedRect(const Size& s, float radius, int segments) {
    // The points run counter-clockwise from the right end of the upper right arc. The straight
    // sides are not generated: they come from joining the end of one arc to the start of the next.
    std::vector<Vec2> pts;
    // Corner centres lie one radius in from the sides, so the radius must not exceed half the
    // shorter side or they would cross. A 250 x 190 box with radius 36 has them at 89 and 59 from
    // the middle.
    const float hw = s.width / 2 - radius, hh = s.height / 2 - radius;
    const Vec2 centres[4] = {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}};
    for (int c = 0; c < 4; ++c) {
        // Both ends of each arc are included, so 8 segments give 9 points a corner and 36 in all.
        // At least one segment is needed, as the count divides below.
        for (int i = 0; i <= segments; ++i) {
            // Corner c covers the quarter turn starting at c times 90 degrees, which is why the
            // centres are listed in that order. For c = 1 and i = 4 of 8 the angle is 135 degrees,
            // the middle of the upper left corner.
            float a = (static_cast<float>(c) + static_cast<float>(i) / static_cast<float>(segments)) * kPi / 2;
            pts.push_back(centres[c] + Vec2(std::cos(a), std::sin(a)) * radius);
        }
    }
    return pts;
}

zw::DrawNode* polygon(const std::vector<Vec2>& pts, const zw::Color4B& fill, float border, const zw::Color4B& line) {
    zw::DrawNode* node = zw::DrawNode::create();
    node->drawPolygon(pts.data(), static_cast<int>(pts.size()), fill, border, line);
    return node;
}

void addNineSlice(zw::Node* page, const Vec2& centre, float width) {
    zw::NineSliceSprite* panel = zw::NineSliceSprite::create("gallery/panel.png", zw::Rect(30, 30, 36, 36));
    panel->setContentSize(Size(width, 130.f));
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(centre);
    page->addChild(panel);
    zw::Label* text = zw::Label::create("A nine-slice panel: the corners keep their size as it stretches.", kBodyFont,
                                        24.f, Size(width - 60.f, 0.f), zw::TextHAlignment::CENTER);
    text->setTextColor(zw::Color4B(110, 60, 20, 255));
    text->setPosition(centre);
    page->addChild(text);
}

void addClippedPicture(zw::Node* page, const Vec2& centre) {
    const Size box(250.f, 190.f);
    // The outline is centred on the origin, so placing the clip at the centre places the stencil
    // and the photo together.
    zw::ClippingNode* clip = zw::ClippingNode::create(polygon(roundedRect(box, 36.f, 8), zw::Color4B::WHITE, 0.f, {}));
    clip->setPosition(centre);
    zw::Sprite* photo = zw::Sprite::create("gallery/photo.png");
    photo->setScale(1.1f);
    clip->addChild(photo);
    // The picture drifts inside its frame, so the clip is seen to hold.
    photo->runAction(zw::repeatForever(zw::seq({zw::moveBy(2.f, {-20.f, 12.f}), zw::moveBy(2.f, {20.f, -12.f})})));
    page->addChild(clip);
    // The gold border is a child of the page, added after the clip, so the stencil does not cut it
    // and it covers the picture's edge. Its size, radius and segments must match the stencil's for
    // the two to line up.
    page->addChild(polygon(roundedRect(box, 36.f, 8), zw::Color4B::TRANSPARENT, 4.f, zw::Color4B(255, 210, 80, 255)));
    // This reaches the polygon just added; another child added in between would be moved in its
    // place.
    page->getChildren().back()->setPosition(centre);
}

// A gauge: a rounded bar whose fill is a rounded polygon clipped by a rectangle
// that grows and shrinks.
void addClippedGauge(zw::Node* page, const Vec2& centre) {
    const Size bar(90.f, 190.f);
    page->addChild(polygon(roundedRect(bar, 40.f, 10), zw::Color4B(60, 64, 80, 255), 4.f, zw::Color4B::WHITE));
    page->getChildren().back()->setPosition(centre);
    zw::Sprite* level = zw::Sprite::createPlain(Size(bar.width, bar.height));
    // Anchored at its bottom edge and set at the bar's foot, the rectangle grows upwards only. At
    // scale 0.3 it is 57 high and reaches from -95 to -38.
    level->setAnchorPoint({0.5f, 0.f});
    level->setPosition(0.f, -bar.height / 2);
    level->setScaleY(0.3f);
    level->runAction(zw::repeatForever(zw::seq({zw::scaleTo(1.5f, 1.f, 1.f), zw::scaleTo(1.5f, 1.f, 0.15f)})));
    // The moving rectangle is the stencil and the red fill stays still, so the fill's rounded ends
    // are never squashed by the scaling.
    zw::ClippingNode* clip = zw::ClippingNode::create(level);
    clip->setPosition(centre);
    // Taking 16 off each side and 8 off the radius keeps the corner centres at 5 and 55, so the
    // fill sits an even 8 units inside the bar.
    clip->addChild(polygon(roundedRect(Size(bar.width - 16.f, bar.height - 16.f), 32.f, 10),
                           zw::Color4B(255, 90, 70, 255), 0.f, {}));
    page->addChild(clip);
}

// The ring fills once a second; the digit inside counts 3, 2, 1 and starts over.
void addRing(zw::Node* page, const Vec2& centre) {
    zw::Sprite* picture = zw::Sprite::create("gallery/ring.png");
    picture->setScale(0.8f);
    zw::RadialProgress* ring = zw::RadialProgress::create(picture);
    ring->setPosition(centre);
    page->addChild(ring);
    zw::Label* digit = zw::Label::create("3", kTitleFont, 90.f);
    digit->setPosition(centre);
    page->addChild(digit);
    // The callback runs after this function has returned, so the count lives on the heap and is
    // shared with it. The digit is held by a bare pointer and must stay alive as long as the ring
    // keeps this schedule.
    auto count = std::make_shared<int>(3);
    ring->schedule(
        [ring, digit, count](float dt) {
            // Progress follows elapsed time, not the number of calls: a step of 0.016 seconds adds
            // 1.6 percent.
            float p = ring->getPercentage() + dt * 100.f;
            if (p >= 100.f) {
                // The excess carries into the next turn, so 99.2 plus 1.6 restarts at 0.8 and the
                // rhythm does not slip.
                p -= 100.f;
                *count = *count > 1 ? *count - 1 : 3;
                digit->setString(std::to_string(*count));
            }
            ring->setPercentage(p);
        },
        0.f, "turn");
}

void addBitmapLabels(zw::Node* page, const Vec2& centre) {
    zw::BitmapLabel* push = zw::BitmapLabel::create("PUSH!", kPixelFont);
    push->setScale(2.f);
    push->setPosition(centre + Vec2(0.f, 70.f));
    push->runAction(zw::repeatForever(zw::seq({zw::scaleTo(0.4f, 2.2f), zw::scaleTo(0.4f, 2.f)})));
    page->addChild(push);
    zw::BitmapLabel* kerned = zw::BitmapLabel::create("AVATAR 0123456789", kPixelFont);
    kerned->setPosition(centre);
    page->addChild(kerned);
    zw::BitmapLabel* wrapped =
        zw::BitmapLabel::create("IT WRAPS AT ITS WIDTH, CENTRED", kPixelFont, 300.f, zw::TextHAlignment::CENTER);
    wrapped->setPosition(centre - Vec2(0.f, 70.f));
    page->addChild(wrapped);
}

}  // namespace

zw::Node* createPicturesPage(const Size& size) {
    zw::Node* page = zw::Node::create();
    page->setContentSize(size);
    const float W = size.width, margin = 40.f;
    float y = size.height - 120.f;

    addCaption(page, "Nine-slice sprite", {margin, y});
    addNineSlice(page, {W / 2, y - 100.f}, W - 2 * margin);
    y -= 180.f;

    addCaption(page, "Clipping: a picture in a rounded box, a gauge's fill", {margin, y});
    addClippedPicture(page, {margin + 150.f, y - 135.f});
    addClippedGauge(page, {W - margin - 120.f, y - 135.f});
    y -= 250.f;

    addCaption(page, "Radial progress ring, turning once a second", {margin, y});
    addRing(page, {W / 2, y - 138.f});
    y -= 255.f;

    addCaption(page, "Bitmap-font labels: scaled, kerned (AV), wrapped", {margin, y});
    addBitmapLabels(page, {W / 2, y - 140.f});
    return page;
}

}  // namespace gallery
