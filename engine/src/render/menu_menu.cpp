// The menu: item layout helpers and the touch handling that presses, un-presses
// and activates items.
#include "core/NodeTree.h"
#include "zw/Director.h"
#include "zw/Menu.h"
#include "zw/TableView.h"

namespace zw {

namespace {

// Rows of a table view are clipped to it: a touch outside the view misses them.
bool insideClippingViews(const Node* n, const Vec2& world) {
    // Starts at the node itself and goes up to the root; with nested tables the point must lie in
    // every one of them.
    for (; n; n = n->getParent()) {
        if (auto* table = dynamic_cast<const TableView*>(n); table && !table->containsWorldPoint(world)) return false;
    }
    return true;
}

// Size in the parent's space, the space in which the align helpers set positions. Rotation is not
// counted.
Size scaledSize(const Node* n) {
    return Size(n->getContentSize().width * n->getScaleX(), n->getContentSize().height * n->getScaleY());
}

}  // namespace

Menu::Menu() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    cascadeOpacity_ = true;
    cascadeColor_ = true;
    setContentSize(Director::instance().getWinSize());
    listener_ = TouchListener::create();
    // A touch that lands on an item is kept from the listeners after this one.
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](const Touch&) { onTouchCancelled(); };
    Director::instance().getEventDispatcher().addTouchListener(listener_.get(), this);
}

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->autorelease();
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

void Menu::onEnter() {
    // A menu removed with cleanup and added again gets its listener back.
    if (!listener_->getOwner()) Director::instance().getEventDispatcher().addTouchListener(listener_.get(), this);
    Node::onEnter();
}

// Stacks the items from top to bottom, centred on the menu's origin. Heights 40 and 60 with
// padding 10 give 110 in total: y starts at 55, the centres land at 35 and -25, and the lower edge
// is at -55.
void Menu::alignItemsVertically(float padding) {
    const auto& items = getChildren();
    // Starts at minus one padding because the loop adds one per item, while there are only gaps
    // between items.
    float height = -padding;
    for (Node* item : items) height += scaledSize(item).height + padding;
    float y = height / 2.f;
    for (Node* item : items) {
        float h = scaledSize(item).height;
        item->setPosition(0.f, y - h / 2.f);
        y -= h + padding;
    }
}

// The same from left to right: widths 100 and 50 with padding 20 span 170, from -85 to 85, with
// centres at -35 and 60.
void Menu::alignItemsHorizontally(float padding) {
    const auto& items = getChildren();
    float width = -padding;
    for (Node* item : items) width += scaledSize(item).width + padding;
    float x = -width / 2.f;
    for (Node* item : items) {
        float w = scaledSize(item).width;
        item->setPosition(x + w / 2.f, 0.f);
        x += w + padding;
    }
}

// Searches from the last child back, so of two overlapping items the later one gets the touch.
// Hidden and disabled items are passed over and let the touch through to an item beneath.
MenuItem* Menu::itemAt(const Vec2& world) const {
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(item->convertToNodeSpace(world))) return item;
    }
    return nullptr;
}

// Returning false leaves the touch to other listeners; true claims it, and pressed_ then holds the
// item until the touch ends or is cancelled.
bool Menu::onTouchBegan(const Touch& t) {
    if (!enabled_ || !detail::isShownInTree(this) || !insideClippingViews(this, t.location)) return false;
    MenuItem* item = itemAt(t.location);
    if (!item) return false;
    pressed_ = item;
    item->selected();
    return true;
}

// Sliding off the pressed item un-presses it and sliding back presses it again. Other items do not
// react, since pressed_ stays the one the touch began on.
void Menu::onTouchMoved(const Touch& t) {
    if (!pressed_) return;
    bool over = itemAt(t.location) == pressed_.get() && insideClippingViews(this, t.location);
    if (over && !pressed_->isSelected()) pressed_->selected();
    else if (!over && pressed_->isSelected()) pressed_->unselected();
}

void Menu::onTouchEnded(const Touch& t) {
    RefPtr<MenuItem> item = pressed_;
    // Cleared before any item code runs, so a call-back that gets back into the menu finds no
    // press pending. The local reference keeps the item alive.
    pressed_.reset();
    if (!item) return;
    RefPtr<Menu> keep(this);  // the call-back may remove the menu
    bool over = itemAt(t.location) == item.get() && insideClippingViews(this, t.location);
    // Un-pressed before activation: a toggle must still have its old item selected here, and a
    // label item's activate() cuts short the zoom back started by this call.
    item->unselected();
    // An item that has left the menu, or a menu disabled during the touch, runs no call-back.
    if (over && enabled_ && item->getParent() == this) item->activate();
}

void Menu::onTouchCancelled() {
    RefPtr<MenuItem> item = pressed_;
    pressed_.reset();
    if (item) item->unselected();
}

}  // namespace zw
