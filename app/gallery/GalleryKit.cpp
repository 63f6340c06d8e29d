/*
 * Builds the gallery's plain parts and adds each to the page passed in. A text box goes through
 * the rectangle helper first and adds its label second, so the text is drawn over the box. The
 * returned pointer lets the caller restyle the part.
 */
#include "gallery/GalleryKit.h"

namespace gallery {

zw::Label* addCaption(zw::Node* page, const std::string& text, const zw::Vec2& leftTop) {
    zw::Label* label = zw::Label::create(text, kBodyFont, 20);
    label->setTextColor(zw::Color4B(kCaptionColor));
    label->setAnchorPoint({0.f, 1.f});
    label->setPosition(leftTop);
    page->addChild(label);
    return label;
}

zw::Label* addTextBox(zw::Node* page, const std::string& text, const zw::Vec2& centre, const zw::Size& size,
                      float fontSize, zw::TextHAlignment h, zw::TextVAlignment v) {
    addRect(page, centre, size, kBoxColor);
    // The text keeps a little room from the box's edges.
    const zw::Size inner(size.width - 2 * kBoxPadding, size.height - 2 * kBoxPadding);
    // Padding comes off both sides, so a box 80 high leaves its text 60.
    zw::Label* label = zw::Label::create(text, kBodyFont, fontSize, inner, h, v);
    label->setTextColor(zw::Color4B::BLACK);
    label->setPosition(centre);
    page->addChild(label);
    return label;
}

zw::Sprite* addRect(zw::Node* page, const zw::Vec2& centre, const zw::Size& size, const zw::Color3B& color) {
    zw::Sprite* rect = zw::Sprite::createPlain(size);
    rect->setColor(color);
    rect->setPosition(centre);
    page->addChild(rect);
    return rect;
}

}  // namespace gallery
