// Input and custom events. One pointer is one touch; positions are in design
// units, origin bottom left. Touch listeners belong to a node and are visited
// front-most first (the node's place in the drawing order, then for one node the
// listener added last); a
// listener whose began-handler returns true claims the touch: moves and the end go
// only to it, and with swallowing on nobody below sees the touch at all.
// Listeners of nodes that are not in the running scene (or the director's host
// overlay, which comes first), or are paused, receive nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "zw/Math.h"
#include "zw/Ref.h"

namespace zw {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;

    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

class TouchListener : public Ref {
public:
    static TouchListener* create();

    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getOwner() const { return owner_; }

private:
    TouchListener() = default;
    bool swallow_ = false;
    bool enabled_ = true;
    Node* owner_ = nullptr;
    friend class EventDispatcher;
};

// The keys the game listens to. The window maps its keyboard onto them (the
// keypad's Enter is Enter); input scripts name them ("space", "enter", "escape",
// "left", "right", "up", "down", "0".."9"). Phones have none.
enum class Key { Space, Enter, Escape, Left, Right, Up, Down, Digit0, Digit1, Digit2, Digit3, Digit4,
                 Digit5, Digit6, Digit7, Digit8, Digit9 };

std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key key);
// Key::Digit0 + n for n in 0..9.
Key digitKey(int n);
// 0..9 for a digit key, -1 for the others.
int keyDigit(Key key);

// Key presses go to the listeners of running, unpaused nodes, front-most owner
// first (as touches do). A listener whose handler returns true takes the key and
// nobody behind it hears it. While a scene change runs only the host overlay hears keys.
class KeyListener : public Ref {
public:
    static KeyListener* create();

    std::function<bool(Key)> onKeyPressed;

    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getOwner() const { return owner_; }

private:
    KeyListener() = default;
    bool enabled_ = true;
    Node* owner_ = nullptr;
    friend class EventDispatcher;
};

using ListenerId = unsigned;

class EventDispatcher {
public:
    // Registers `listener` for `owner`'s place in the drawing order. The listener
    // lives as long as the owner (removed by the owner's cleanup).
    void addTouchListener(TouchListener* listener, Node* owner);
    void removeTouchListener(TouchListener* listener);
    void removeTouchListenersFor(Node* owner);

    // Key listeners live as long as their owner, like touch listeners.
    void addKeyListener(KeyListener* listener, Node* owner);
    void removeKeyListener(KeyListener* listener);
    void removeKeyListenersFor(Node* owner);
    // Delivers one key press; true when a listener took it.
    bool keyPressed(Key key);

    // Custom events by name. With an owner the listener is dropped by the owner's
    // cleanup and silent while the owner is paused or not running.
    ListenerId addCustomListener(const std::string& name, std::function<void()> fn, Node* owner = nullptr);
    void removeCustomListener(ListenerId id);
    // Drops every custom listener owned by `owner` (its cleanup and destructor).
    void removeCustomListenersFor(Node* owner);
    void dispatchCustomEvent(const std::string& name);

    // Raw input from the platform or a script (design units).
    void touchBegan(const Vec2& p);
    void touchMoved(const Vec2& p);
    void touchEnded(const Vec2& p);
    void touchCancelled();
    bool isTouchActive() const;

    void clear();

private:
    EventDispatcher();
    ~EventDispatcher();
    struct Impl;
    Impl* impl_;
    friend class Director;
};

}  // namespace zw
