// The scene-graph node: a transform, a colour and opacity, children ordered by
// z-order (stable for equal z), actions, scheduled calls and touch listeners.
// A node owns its children (retained on add, released on removal). When a node
// leaves the running tree (onExit) its actions, timers and listeners stop; when it
// is removed with cleanup they are dropped for good.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "zw/Math.h"
#include "zw/Ref.h"

namespace zw {

class Action;
class DrawList;
class Scene;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();

    // ---- tree ------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    // cleanup = true stops and drops the child's actions, timers and listeners.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent();  // with cleanup
    void removeFromParentAndCleanup(bool cleanup);

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
    // Depth-first search of the whole subtree (tests and tools).
    Node* findDescendantByName(const std::string& name) const;

    // Children in drawing order (ascending z, insertion order for equal z).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    Scene* getScene() const;

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(Node* child, int localZOrder);

    // A short kind name for dumps ("Node", "Sprite", "Label", ...).
    virtual const char* kindName() const { return "Node"; }
    // Extra text for the node-tree dump (a label's string, for instance).
    virtual std::string describe() const { return {}; }

    // ---- geometry -------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    // When true (layers and scenes) the anchor does not shift the content:
    // position is the lower-left corner, and the anchor only centres scale/rotation.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float s);
    virtual void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // The x scale; meaningful when both are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise as seen on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    // Axis-aligned box of the content in the parent's space.
    Rect getBoundingBox() const;

    Affine getNodeToParentTransform() const;
    Affine getParentToNodeTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // The "AR" forms measure local points from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;

    // ---- colour and opacity ---------------------------------------------
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& c);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    // With cascading on, children multiply their own value by this node's
    // displayed value. Both are off by default for plain nodes.
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Recompute displayed values from the parent (called as values change).
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // ---- lifecycle ------------------------------------------------------
    // Entering the running tree: resumes this node's timers, actions, listeners.
    virtual void onEnter();
    // The scene transition that brought this node in has finished.
    virtual void onEnterTransitionDidFinish();
    // Leaving the running tree: pauses timers, actions, listeners.
    virtual void onExit();
    // Stops and drops every action, timer and listener of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- actions --------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // ---- scheduling -----------------------------------------------------
    // update(dt) every frame while running and not paused.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    static constexpr unsigned REPEAT_FOREVER = 0xFFFFFFFFu;
    // Calls fn(elapsed) every `interval` seconds after `delay`; `repeat` extra
    // times after the first call (0 = once), or REPEAT_FOREVER. An interval shorter
    // than the frame runs as many times per frame as the elapsed time holds.
    // Scheduling an existing key replaces its interval and repeat.
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pauses this node's timers, actions and listeners (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // ---- drawing --------------------------------------------------------
    // Walks the subtree in drawing order: children with z < 0, this node, then the
    // rest. `parentToWorld` is the parent's node-to-world transform.
    virtual void visit(DrawList& list, const Affine& parentToWorld);
    // Emits this node's own triangles; `nodeToWorld` maps content space to world.
    virtual void draw(DrawList& list, const Affine& nodeToWorld);

    // Drawing-order index assigned by the last visit (front-most has the highest
    // within one root's tree). Touch dispatch works the same order out afresh at
    // each touch, so it does not depend on a frame having been drawn.
    unsigned getDrawOrder() const { return drawOrder_; }

protected:
    Node();
    ~Node() override;

    void sortChildrenIfNeeded() const;
    virtual void onContentSizeChanged() {}
    Affine localTransform() const;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool visible_ = true;
    bool ignoreAnchor_ = false;

    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    int tag_ = INVALID_TAG;
    std::string name_;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;

    bool running_ = false;
    bool paused_ = false;
    unsigned drawOrder_ = 0;

    friend class Director;
    friend class EventDispatcher;
};

}  // namespace zw
