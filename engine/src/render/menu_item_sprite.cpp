// Sprite items: up to three looks stacked at the item's lower-left corner, one
// shown at a time.
#include "zw/Menu.h"
#include "zw/Sprite.h"

namespace zw {

namespace {

void adopt(Node* item, Node* look) {
    look->setAnchorPoint(Vec2(0.f, 0.f));
    look->setPosition(0.f, 0.f);
    item->addChild(look);
}

}  // namespace

// Any look may be null. A node passed for two looks is added once, under the first, and the later
// member stays null, so showLook falls back to the normal look for that state. Only the normal
// look sets the item's size.
MenuItemSprite* MenuItemSprite::create(Node* normal, Node* pressed, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    item->autorelease();
    item->callback_ = std::move(callback);
    if (normal) {
        item->normal_ = normal;
        adopt(item, normal);
        item->setContentSize(normal->getBoundingBox().size);
    }
    if (pressed && pressed != normal) {
        item->pressed_ = pressed;
        adopt(item, pressed);
    }
    if (disabled && disabled != normal && disabled != pressed) {
        item->disabled_ = disabled;
        adopt(item, disabled);
    }
    item->showLook();
    return item;
}

MenuItemSprite* MenuItemSprite::create(const std::string& normalFile, const std::string& pressedFile,
                                       Callback callback) {
    Node* normal = Sprite::create(normalFile);
    Node* pressed = pressedFile.empty() || pressedFile == normalFile ? nullptr : Sprite::create(pressedFile);
    return create(normal, pressed, nullptr, std::move(callback));
}

// A missing look falls back to the normal one, and the disabled state wins over the pressed one.
// It reads enabled_ and selected_, so the overrides below call the base method first.
void MenuItemSprite::showLook() {
    Node* shown = normal_;
    if (!enabled_ && disabled_) shown = disabled_;
    else if (enabled_ && selected_ && pressed_) shown = pressed_;
    // Compares nodes, so exactly the chosen look is visible, and none is when there is no normal
    // look to fall back on.
    for (Node* look : {normal_, pressed_, disabled_})
        if (look) look->setVisible(look == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showLook();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showLook();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showLook();
}

}  // namespace zw
