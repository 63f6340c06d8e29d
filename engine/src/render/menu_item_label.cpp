// Label items: the label sits at the item's lower-left corner and the item takes
// its size; pressing zooms the item a little.
#include "zw/Action.h"
#include "zw/BitmapLabel.h"
#include "zw/Label.h"
#include "zw/Menu.h"

namespace zw {

namespace {
// Shared by the zoom in and the zoom back, so starting one stops the other and they never pull on
// the scale together.
constexpr int kZoomActionTag = 0x5A00;
constexpr float kZoom = 1.2f;
constexpr float kZoomTime = 0.1f;
}  // namespace

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    auto* item = new MenuItemLabel();
    item->autorelease();
    item->callback_ = std::move(callback);
    if (label) {
        item->label_ = label;
        item->enabledColor_ = label->getColor();
        item->addChild(label);
    }
    item->fitToLabel();
    return item;
}

// The bounding box includes the label's own scale. Must run again after each text change, or the
// item keeps the old size.
void MenuItemLabel::fitToLabel() {
    if (!label_) return;
    label_->setAnchorPoint(Vec2(0.f, 0.f));
    label_->setPosition(0.f, 0.f);
    setContentSize(label_->getBoundingBox().size);
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* l = dynamic_cast<Label*>(label_)) l->setString(text);
    else if (auto* b = dynamic_cast<BitmapLabel*>(label_)) b->setString(text);
    fitToLabel();
}

std::string MenuItemLabel::describe() const { return label_ ? label_->describe() : std::string(); }

Rect MenuItemLabel::rect() const {
    // The label may have changed size since the item was made.
    return label_ ? label_->getBoundingBox() : MenuItem::rect();
}

void MenuItemLabel::selected() {
    if (!enabled_) return;
    MenuItem::selected();
    // The original scale is recorded only on the first press since the last restoreScale. A new
    // press during the zoom back may find the scale at 1.1; recording that would zoom to 1.32
    // instead of 1.2 and leave the item too large.
    if (!zoomed_) {
        originalScaleX_ = scaleX_;
        originalScaleY_ = scaleY_;
        zoomed_ = true;
    }
    stopActionByTag(kZoomActionTag);
    Action* zoom = scaleTo(kZoomTime, originalScaleX_ * kZoom, originalScaleY_ * kZoom);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::unselected() {
    if (!enabled_) return;
    MenuItem::unselected();
    // zoomed_ stays true while the item shrinks, which keeps the recorded scale valid for a press
    // that interrupts it.
    if (!zoomed_) return;
    stopActionByTag(kZoomActionTag);
    Action* back = scaleTo(kZoomTime, originalScaleX_, originalScaleY_);
    back->setTag(kZoomActionTag);
    runAction(back);
}

void MenuItemLabel::restoreScale() {
    if (!zoomed_) return;
    stopActionByTag(kZoomActionTag);
    setScale(originalScaleX_, originalScaleY_);
    zoomed_ = false;
}

void MenuItemLabel::activate() {
    if (!enabled_) return;
    // A touch end has just started the zoom back; this finishes it at once, so the call-back sees
    // the item at its original scale.
    restoreScale();
    MenuItem::activate();
}

void MenuItemLabel::setEnabled(bool enabled) {
    // A second disabling must not get through: it would save the disabled colour as the enabled
    // one.
    if (enabled_ == enabled) return;
    // Must precede the disabling, since selected() and unselected() ignore a disabled item and the
    // zoom would stay.
    if (!enabled) restoreScale();
    MenuItem::setEnabled(enabled);
    if (!label_) return;
    if (!enabled) {
        enabledColor_ = label_->getColor();
        label_->setColor(disabledColor_);
    } else {
        label_->setColor(enabledColor_);
    }
}

}  // namespace zw
