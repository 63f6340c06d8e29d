// Menus of tappable items. A menu is a touch listener (swallowing) that claims a
// touch on an enabled, visible item, hit-tested in the item's own rectangle,
// front-most item first. The item shows its pressed look while held, un-presses
// when the touch moves off and presses again when it comes back; the item's
// call-back runs when the touch ends on it. A disabled menu claims nothing.
// A menu's position is its lower-left corner and its items are placed in its
// space; Menu::create() makes a screen-sized menu at (0, 0).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "zw/Event.h"
#include "zw/Node.h"
#include "zw/Ref.h"

namespace zw {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Runs the call-back (nothing when disabled). The item stays alive during it,
    // even when the call-back removes it.
    virtual void activate();
    // The pressed look on and off.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    // A disabled item ignores touches.
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Where a touch counts, in the item's own space.
    virtual Rect rect() const { return Rect(Vec2(), contentSize_); }

    const char* kindName() const override { return "MenuItem"; }

protected:
    MenuItem();
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item showing a text label (a Label or a BitmapLabel, or any node). Pressed,
// it grows to 1.2 times its scale; disabled, its label takes the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = {});

    Node* getLabel() const { return label_; }
    // Replaces the text of a Label or BitmapLabel and refits the item.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& c) { disabledColor_ = c; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    Rect rect() const override;

    const char* kindName() const override { return "MenuItemLabel"; }
    std::string describe() const override;

protected:
    MenuItemLabel() = default;

private:
    void fitToLabel();
    void restoreScale();

    Node* label_ = nullptr;  // child
    Color3B disabledColor_{126, 126, 126};
    Color3B enabledColor_;
    float originalScaleX_ = 1.f, originalScaleY_ = 1.f;
    bool zoomed_ = false;
};

// An item of one to three looks: normal, pressed (optional: nullptr or the same
// node as normal keeps the normal look) and disabled (optional).
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* pressed = nullptr, Node* disabled = nullptr,
                                  Callback callback = {});
    static MenuItemSprite* create(Node* normal, Node* pressed, Callback callback) {
        return create(normal, pressed, nullptr, std::move(callback));
    }
    // Looks made from picture files (found through the search paths); an empty
    // pressed name keeps the normal look.
    static MenuItemSprite* create(const std::string& normalFile, const std::string& pressedFile,
                                  Callback callback = {});

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return pressed_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    const char* kindName() const override { return "MenuItemSprite"; }

protected:
    MenuItemSprite() = default;

private:
    void showLook();

    Node* normal_ = nullptr;  // children
    Node* pressed_ = nullptr;
    Node* disabled_ = nullptr;
};

// A toggle between several items: a tap moves to the next (wrapping) and then
// runs the toggle's call-back; only the selected item shows.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create(Callback callback, const std::vector<MenuItem*>& items);
    static MenuItemToggle* create(Callback callback, std::initializer_list<MenuItem*> items) {
        return create(std::move(callback), std::vector<MenuItem*>(items));
    }

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return items_; }
    int getSelectedIndex() const { return index_; }
    // Shows item `index` without running the call-back; out of range is ignored.
    void setSelectedIndex(int index);
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    const char* kindName() const override { return "MenuItemToggle"; }

protected:
    MenuItemToggle() = default;

private:
    void showSelected();

    std::vector<RefPtr<MenuItem>> items_;
    int index_ = 0;
};

class Menu : public Node {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Stacks the items top to bottom (first on top), centred on the menu's origin,
    // `padding` units apart.
    void alignItemsVertically(float padding = 5.f);
    // Lines the items up left to right, centred on the menu's origin.
    void alignItemsHorizontally(float padding = 5.f);

    void onEnter() override;
    const char* kindName() const override { return "Menu"; }

protected:
    Menu();

private:
    MenuItem* itemAt(const Vec2& world) const;
    bool onTouchBegan(const Touch& t);
    void onTouchMoved(const Touch& t);
    void onTouchEnded(const Touch& t);
    void onTouchCancelled();

    RefPtr<TouchListener> listener_;
    RefPtr<MenuItem> pressed_;  // the item the touch in progress began on
    bool enabled_ = true;
};

}  // namespace zw
