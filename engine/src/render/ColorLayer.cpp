// Colour layers: one rectangle over the content box in the displayed colour.
#include "zw/ColorLayer.h"

#include "render/Geometry.h"
#include "zw/Director.h"
#include "zw/DrawList.h"
#include "zw/Log.h"

namespace zw {

ColorLayer::ColorLayer() {
    anchor_ = {0.5f, 0.5f};
    ignoreAnchor_ = true;
    contentSize_ = Director::instance().getWinSize();
    // Own and displayed values are set together because draw reads only the displayed ones.
    color_ = displayedColor_ = Color3B::BLACK;
    opacity_ = displayedOpacity_ = 0;
}

ColorLayer* ColorLayer::create() { return create(Color4B::TRANSPARENT); }

ColorLayer* ColorLayer::create(const Color4B& color) {
    auto* l = new ColorLayer();
    l->autorelease();
    l->initWithColor(color);
    return l;
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* l = new ColorLayer();
    l->autorelease();
    l->initWithColor(color, width, height);
    return l;
}

void ColorLayer::initWithColor(const Color4B& color) {
    // The window size is read once, at the time of the call.
    initWithColor(color, Director::instance().getWinSize().width, Director::instance().getWinSize().height);
}

void ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    setContentSize({width, height});
    // The colour's alpha does not go through setColor; it becomes the node's opacity in the next
    // call.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

std::string ColorLayer::describe() const {
    return format("rgba(%d,%d,%d,%d) %gx%g", color_.r, color_.g, color_.b, opacity_,
                  static_cast<double>(contentSize_.width), static_cast<double>(contentSize_.height));
}

void ColorLayer::draw(DrawList& list, const Affine& m) {
    float w = contentSize_.width, h = contentSize_.height;
    // A zero or negative side draws nothing.
    if (w <= 0.f || h <= 0.f) return;
    Vertex q[4];
    geom::placeQuad(m, w, h, q);
    // placeQuad fills in positions only, so each corner needs its colour here. The opacity comes
    // from the displayed value, not from the stored colour. One shared colour also lets DrawList
    // treat an unrotated layer as an axis-aligned quad.
    for (auto& v : q) v.color = Color4B(displayedColor_, displayedOpacity_);
    list.addQuad(nullptr, q);
}

}  // namespace zw
