// Toggle items: several items, one shown; a tap moves to the next.
#include "zw/Log.h"
#include "zw/Menu.h"

namespace zw {

MenuItemToggle* MenuItemToggle::create(Callback callback, const std::vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    toggle->autorelease();
    toggle->callback_ = std::move(callback);
    for (MenuItem* item : items) toggle->addSubItem(item);
    return toggle;
}

// Null items are skipped. A new item takes over the toggle's enabled state, and the first one is
// shown at once, which also gives the toggle its size.
void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    item->setEnabled(enabled_);
    items_.emplace_back(item);
    if (items_.size() == 1) showSelected();
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return index_ >= 0 && index_ < static_cast<int>(items_.size()) ? items_[index_].get() : nullptr;
}

// Shows another item without running the call-back; an index out of range is logged and changes
// nothing.
void MenuItemToggle::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        log("MenuItemToggle: index %d out of range (%zu items) ignored", index, items_.size());
        return;
    }
    index_ = index;
    showSelected();
}

// The shown item sits with its box on the toggle's lower-left corner; the toggle
// takes its size.
void MenuItemToggle::showSelected() {
    MenuItem* current = getSelectedItem();
    for (const auto& item : items_) {
        // Removed without cleanup, since the item may be shown again; items_ still holds a
        // reference to it meanwhile.
        if (item.get() != current && item->getParent() == this) removeChild(item.get(), false);
    }
    if (!current) return;
    if (current->getParent() != this) addChild(current);
    Size size = current->getContentSize();
    // Offsets by the scaled anchor: a 100 x 40 item with anchor 0.5 and scale 2 goes to (100, 40),
    // so its box starts at (0, 0).
    current->setPosition(current->getAnchorPoint().x * size.width * current->getScaleX(),
                         current->getAnchorPoint().y * size.height * current->getScaleY());
    setContentSize(Size(size.width * current->getScaleX(), size.height * current->getScaleY()));
}

void MenuItemToggle::activate() {
    if (!enabled_ || items_.empty()) return;
    // The old item must lose its pressed look before the index moves on; afterwards
    // getSelectedItem() returns its successor.
    if (MenuItem* current = getSelectedItem()) current->unselected();
    // Wraps after the last: with three items, index 2 goes to 0. The call-back runs after the
    // switch and so reads the new index.
    index_ = (index_ + 1) % static_cast<int>(items_.size());
    showSelected();
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* current = getSelectedItem()) current->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* current = getSelectedItem()) current->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (const auto& item : items_) item->setEnabled(enabled);
}

}  // namespace zw
