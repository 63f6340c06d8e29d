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
#include <string>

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

using ListenerId = unsigned;

class EventDispatcher {
public:
    // Registers `listener` for `owner`'s place in the drawing order. The listener
    // lives as long as the owner (removed by the owner's cleanup).
    void addTouchListener(TouchListener* listener, Node* owner);
    void removeTouchListener(TouchListener* listener);
    void removeTouchListenersFor(Node* owner);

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
