// Page 3: things that move. A parallax stack scrolling behind a clipped window,
// and the sample skeleton playing its timeline, looped and from a later frame.
#include "gallery/GalleryKit.h"
#include "gallery/GalleryPages.h"
#include "zw/Action.h"
#include "zw/ClippingNode.h"
#include "zw/ColorLayer.h"
#include "zw/ParallaxContainer.h"
#include "zw/Skeleton.h"

namespace gallery {

using zw::Size;
using zw::Vec2;

namespace {

constexpr const char* kSkeleton = "gallery/pip.csb";

void addParallax(zw::Node* page, const Vec2& lowerLeft, const Size& window) {
    zw::Sprite* frame = zw::Sprite::createPlain(window);
    // With its anchor at the lower left, the stencil covers (0, 0) to the window's size in the
    // clip's own space, so layer offsets count from the window's corner.
    frame->setAnchorPoint({0.f, 0.f});
    zw::ClippingNode* clip = zw::ClippingNode::create(frame);
    clip->setPosition(lowerLeft);
    page->addChild(clip);

    zw::ParallaxContainer* stack = zw::ParallaxContainer::create();
    zw::ColorLayer* sky = zw::ColorLayer::create(zw::Color4B(120, 190, 250, 255), window.width, window.height);
    // A ratio of 0 keeps the sky still while the stack moves, and z -1 puts it behind the layers
    // numbered from 0 below.
    stack->addChild(sky, -1, {0.f, 0.f}, {0.f, 0.f});
    const struct {
        const char* file;
        float ratio, y;
    } layers[] = {{"gallery/layer_far.png", 0.2f, 70.f}, {"gallery/layer_mid.png", 0.5f, 30.f},
                  {"gallery/layer_near.png", 1.f, 0.f}};
    // The array runs from back to front: its order gives the z values, so a new layer must be
    // listed at its depth.
    int z = 0;
    for (const auto& l : layers) {
        zw::Sprite* s = zw::Sprite::create(l.file);
        s->setAnchorPoint({0.f, 0.f});
        // In a window 640 wide the stack moves 640, so the far layer shifts 128, the middle one
        // 320 and the near one 640.
        stack->addChild(s, z++, {l.ratio, 1.f}, {0.f, l.y});
    }
    clip->addChild(stack);
    // The near layer is twice the window wide: scroll one window's width and back.
    stack->runAction(zw::repeatForever(zw::seq({zw::moveBy(4.f, {-window.width, 0.f}),
                                                 zw::moveBy(4.f, {window.width, 0.f})})));
}

void addSkeleton(zw::Node* page, const Vec2& at, float scale, int fromFrame, const std::string& caption) {
    zw::Node* pip = zw::Skeleton::createNode(kSkeleton);
    if (!pip) return;  // logged by the loader
    pip->setScale(scale);
    pip->setPosition(at);
    page->addChild(pip);
    // Without a timeline the figure still stands there, unmoving, with its caption; without a node
    // the caption is left out too.
    if (zw::SkeletonTimeline* timeline = zw::Skeleton::createTimeline(kSkeleton)) {
        pip->runAction(timeline);
        timeline->gotoFrameAndPlay(fromFrame, true);
    }
    zw::Label* label = zw::Label::create(caption, kBodyFont, 20.f, Size(260.f, 0.f), zw::TextHAlignment::CENTER);
    // Half of a 300-unit height at this scale, plus 30: the caption sits 210 below the centre at
    // scale 1.2 and 150 at 0.8.
    label->setPosition(at.x, at.y - 300.f * scale / 2 - 30.f);
    page->addChild(label);
}

}  // namespace

zw::Node* createMotionPage(const Size& size) {
    zw::Node* page = zw::Node::create();
    page->setContentSize(size);
    const float W = size.width, margin = 40.f;
    float y = size.height - 120.f;

    addCaption(page, "Parallax: layers at 0.2, 0.5 and 1 of the movement", {margin, y});
    const Size window(W - 2 * margin, 330.f);
    addParallax(page, {margin, y - 40.f - window.height}, window);
    // The window starts 40 under the caption's top and 30 are left below it, so this section takes
    // 400 units in all.
    y -= 40.f + window.height + 30.f;

    addCaption(page, "Skeleton file with its timeline", {margin, y});
    addSkeleton(page, {W * 0.3f, y - 250.f}, 1.2f, 0, "gallery/pip.csb, looped from frame 0");
    addSkeleton(page, {W * 0.75f, y - 250.f}, 0.8f, 30, "the same, from frame 30");
    return page;
}

}  // namespace gallery
