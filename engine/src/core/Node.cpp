// The scene-graph node: tree, transforms, colour cascade, lifecycle, and the
// node-side face of the scheduler, action manager and event dispatcher.
#include "zw/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

#include "ActionManager.h"
#include "DirectorState.h"
#include "Scheduler.h"
#include "zw/Action.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Log.h"
#include "zw/Scene.h"

namespace zw {

namespace {

// Arrival stamps order children of equal z; shared by all parents.
unsigned nextArrival() {
    // Starts at 1 and is bumped by addChild and reorderChild alike, so of two children with equal
    // z the one added or reordered last has the higher stamp.
    static unsigned counter = 0;
    return ++counter;
}

// Drawing-order stamps handed out by visit(); a root's visit starts again at 0.
unsigned gDrawCounter = 0;

// A parent value of 255 leaves the own value exact, and other results round down: 128 under 128
// gives 16384 / 255 = 64.
uint8_t multiply(uint8_t own, uint8_t parent) { return uint8_t(unsigned(own) * parent / 255u); }

// Exact sine and cosine at whole quarter turns, so unrotated and right-angle
// nodes keep an axis-aligned transform.
void sinCosDegrees(float degrees, float& s, float& c) {
    // A turn of -90 gives quarters = -1, and -1 % 4 is -1 in C++, so adding 4 before the second
    // modulo makes q = 3: sine -1, cosine 0. The 1e6 bound keeps the cast to int in range; larger,
    // infinite or NaN angles take the general path below.
    const float quarters = degrees / 90.f;
    if (quarters == std::floor(quarters) && std::fabs(quarters) < 1e6f) {
        static constexpr float kSin[4] = {0.f, 1.f, 0.f, -1.f};
        static constexpr float kCos[4] = {1.f, 0.f, -1.f, 0.f};
        const int q = ((int(quarters) % 4) + 4) % 4;
        s = kSin[q];
        c = kCos[q];
        return;
    }
    const double r = double(degrees) * std::numbers::pi / 180.0;
    s = float(std::sin(r));
    c = float(std::cos(r));
}

// Nodes reached by the onEnterTransitionDidFinish delivery under way, held so
// that no address is reused while it runs; null between deliveries.
struct EnterFinishedPass {
    std::unordered_set<const Node*> reached;
    std::vector<RefPtr<Node>> keep;
};
EnterFinishedPass* gEnterFinishedPass = nullptr;

// The children as they are now, each retained, so call-backs run during a walk
// may add, remove or destroy children without invalidating it.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return {children.begin(), children.end()};
}

}  // namespace

// The first call on the stack owns the pass, and calls nested inside its handlers share it through
// the global pointer. If a handler adds a child to a scene that has finished entering, addChild
// delivers to that child at once. The base handler's walk then finds it in the set and skips it.
void detail::deliverEnterFinished(Node* node) {
    EnterFinishedPass pass;
    const bool outermost = !gEnterFinishedPass;
    if (outermost) gEnterFinishedPass = &pass;
    if (gEnterFinishedPass->reached.insert(node).second) {
        // Retained before the handler runs, since the handler may drop the last other reference to
        // the node.
        gEnterFinishedPass->keep.emplace_back(node);
        node->onEnterTransitionDidFinish();
    }
    // Reset before the local pass is destroyed, so nodes freed by its references cannot reach a
    // dying pass through the pointer.
    if (outermost) gEnterFinishedPass = nullptr;
}

// The caller gets no reference of its own: a node that is to last must be added to a parent or
// retained.
Node* Node::create() {
    auto* n = new Node();
    n->autorelease();
    return n;
}

Node::Node() = default;

Node::~Node() {
    // No entry anywhere may outlive its node, whether or not cleanup ran.
    Scheduler::instance().unscheduleAll(this);
    ActionManager::instance().removeAllFor(this);
    EventDispatcher& events = Director::instance().getEventDispatcher();
    events.removeTouchListenersFor(this);
    events.removeKeyListenersFor(this);
    events.removeCustomListenersFor(this);
    // Children get neither onExit nor cleanup here. One that is retained elsewhere lives on as a
    // root, so its parent pointer must be cleared before the release.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

// ---- tree -----------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

// The tag is set after the child has been added, so an onEnter run by the add still sees the old
// tag. The parent check leaves alone a child that another node holds or that left again during
// onEnter.
void Node::addChild(Node* child, int localZOrder, int tag) {
    addChild(child, localZOrder);
    if (child && child->parent_ == this) child->tag_ = tag;
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChild(child, localZOrder);
    if (child && child->parent_ == this) child->name_ = name;
}

// Refuses a null child, one that has a parent, and one that would close a loop; otherwise it takes
// a reference, links the child and brings it up to this node's state. Under a node that is not
// running the child just waits, and this node's onEnter reaches it later.
void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: '%s' already has a parent; ignored", child->name_.c_str());
        return;
    }
    // The walk starts at this node itself, so adding a node to itself is refused as well. A loop
    // would make getScene and the world transform climb forever.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log("Node::addChild: '%s' would become its own ancestor; ignored", child->name_.c_str());
            return;
        }
    }
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextArrival();
    children_.push_back(child);
    childrenDirty_ = true;
    // Done before onEnter, so the child's handlers already see the colour and opacity it will be
    // drawn with.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    if (running_) {
        RefPtr<Node> keep(child);  // its onEnter may remove it again
        child->onEnter();
        if (child->parent_ == this && detail::hasFinishedEntering(getScene())) detail::deliverEnterFinished(child);
    }
}

// The child exits and is cleaned up while still linked, so its handlers can reach parent and
// scene. With cleanup false its timers, actions and listeners stay registered and work again once
// it is back in a running tree.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    RefPtr<Node> keep(child);  // exit handlers may remove it again
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // A handler may already have removed the child or moved it to another parent; going on would
    // release a reference this node no longer holds.
    if (child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Works on the children present at the start: those a handler has removed meanwhile are
    // ignored by removeChild, and those it adds stay.
    for (auto& child : snapshot(children_)) removeChild(child.get(), cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// With duplicate tags the first in sorted order wins: lowest z, then earliest arrival.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren())
        if (c->name_ == name) return c;
    return nullptr;
}

// Searches depth first, so a match below the first child is found before the second child itself.
// This node's own name is not tested.
Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* c : getChildren()) {
        if (c->name_ == name) return c;
        if (Node* found = c->findDescendantByName(name)) return found;
    }
    return nullptr;
}

// Returns the live list, not a copy. Adding or removing children while iterating over it
// invalidates the iteration, which is why walks that run handlers use snapshot().
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

// Sorting is put off until the order is needed, so many adds in a row cost one sort.
void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// Null when the topmost ancestor is not a Scene, as in a subtree that has not been attached yet; a
// scene returns itself.
Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setLocalZOrder(int z) {
    // An unchanged z keeps the node's place among its equals, while reorderChild gives a new stamp
    // even then.
    if (z == localZOrder_) return;
    if (parent_)
        parent_->reorderChild(this, z);
    else
        localZOrder_ = z;
}

// A reordered child goes behind the siblings that already have its new z.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // With siblings of z 1 stamped 5 and 6, reordering the first to z 1 stamps it 7, so it now
    // sorts last and is drawn after the other.
    child->orderOfArrival_ = nextArrival();
    childrenDirty_ = true;
}

// ---- geometry ---------------------------------------------------------------

void Node::setPosition(const Vec2& p) { position_ = p; }
void Node::setAnchorPoint(const Vec2& a) { anchor_ = a; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    // Called even if the size is the same as before.
    onContentSizeChanged();
}

void Node::setScale(float s) { scaleX_ = scaleY_ = s; }
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

// Content space to parent space: scale, then rotate clockwise (y up) about the
// anchor, then place the anchor at the position (at position + anchor offset when
// the anchor is ignored for positioning).
Affine Node::localTransform() const {
    float s, c;
    sinCosDegrees(rotation_, s, c);
    Affine m;
    m.a = c * scaleX_;
    m.b = -s * scaleX_;
    m.c = s * scaleY_;
    m.d = c * scaleY_;
    const Vec2 ap = getAnchorPointInPoints();
    // With ap (50, 25), position (200, 100), scale 2 and no rotation, turned is (100, 50) and the
    // translation (100, 50), so the anchor lands on the position. With the anchor ignored and
    // scale 1, the pivot is (250, 125) and the translation (200, 100), so the content origin lands
    // there instead.
    const Vec2 pivot = ignoreAnchor_ ? position_ + ap : position_;
    const Vec2 turned = m.applyVector(ap);
    m.tx = pivot.x - turned.x;
    m.ty = pivot.y - turned.y;
    return m;
}

Affine Node::getNodeToParentTransform() const { return localTransform(); }
Affine Node::getParentToNodeTransform() const { return localTransform().inverse(); }

Affine Node::getNodeToWorldTransform() const {
    Affine t = localTransform();
    // Each ancestor goes on the left because its transform applies after those below it. Nothing
    // is cached, so every call climbs to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

Affine Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

// The box is in parent space and leaves children out. All four corners are needed because rotation
// can make any of them the extreme: 100 by 50 turned by 90 degrees gives a box 50 wide and 100
// high.
Rect Node::getBoundingBox() const {
    const Affine t = localTransform();
    const Vec2 corners[4] = {t.apply({0.f, 0.f}), t.apply({contentSize_.width, 0.f}),
                             t.apply({contentSize_.width, contentSize_.height}),
                             t.apply({0.f, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// ---- colour and opacity -------------------------------------------------------

void Node::setOpacity(uint8_t o) {
    opacity_ = o;
    // A parent that does not cascade counts as fully opaque. The own value is kept apart from the
    // displayed one, so a later change of the parent can be multiplied in afresh.
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& c) {
    color_ = c;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = multiply(opacity_, parentOpacity);
    // Without cascading, the children were computed against 255 and do not depend on this node, so
    // the walk can stop here.
    if (!cascadeOpacity_) return;
    for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = {multiply(color_.r, parentColor.r), multiply(color_.g, parentColor.g),
                       multiply(color_.b, parentColor.b)};
    if (!cascadeColor_) return;
    for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (cascadeOpacity_ == on) return;
    cascadeOpacity_ = on;
    // Only the children change, as this node's displayed value depends on its parent's flag and
    // not on its own.
    for (Node* c : children_) c->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool on) {
    if (cascadeColor_ == on) return;
    cascadeColor_ = on;
    for (Node* c : children_) c->updateDisplayedColor(on ? displayedColor_ : Color3B::WHITE);
}

// ---- lifecycle ----------------------------------------------------------------
// Timers, actions and listeners check running_ and paused_ as they run, so
// entering and leaving the tree is all it takes to resume or pause them.

void Node::onEnter() {
    // Set before the walk, so a child that a handler adds here enters at once through addChild;
    // the running_ test below then keeps it from entering twice.
    running_ = true;
    for (auto& c : snapshot(children_))
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (auto& c : snapshot(children_))
        if (c->parent_ == this) detail::deliverEnterFinished(c.get());
}

// Children exit first, while this node still counts as running. The tests skip those that a
// sibling's handler has already removed or taken out.
void Node::onExit() {
    for (auto& c : snapshot(children_))
        if (c->parent_ == this && c->running_) c->onExit();
    running_ = false;
}

// Drops registrations in the whole subtree but leaves the tree and running_ as they are, so the
// node can be used again after scheduling anew.
void Node::cleanup() {
    stopAllActions();
    Scheduler::instance().unscheduleAll(this);
    EventDispatcher& events = Director::instance().getEventDispatcher();
    events.removeTouchListenersFor(this);
    events.removeKeyListenersFor(this);
    events.removeCustomListenersFor(this);
    for (auto& c : snapshot(children_))
        if (c->parent_ == this) c->cleanup();
}

// ---- actions --------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action ignored");
        return nullptr;
    }
    ActionManager::instance().add(action, this);
    return action;
}

void Node::stopAllActions() { ActionManager::instance().removeAllFor(this); }

void Node::stopAction(Action* action) {
    // An action that runs on another node is left alone.
    if (action && action->getTarget() == this) ActionManager::instance().remove(action);
}

void Node::stopActionByTag(int tag) { ActionManager::instance().removeByTag(this, tag); }
Action* Node::getActionByTag(int tag) const { return ActionManager::instance().getByTag(this, tag); }
std::size_t Node::getNumberOfRunningActions() const { return ActionManager::instance().countFor(this); }

// ---- scheduling -------------------------------------------------------------------

void Node::scheduleUpdate() { Scheduler::instance().scheduleUpdate(this); }
void Node::unscheduleUpdate() { Scheduler::instance().unscheduleUpdate(this); }
void Node::update(float) {}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Scheduler::instance().schedule(this, std::move(fn), interval, repeat, delay, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    schedule(std::move(fn), interval, REPEAT_FOREVER, 0.f, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // Repeat 0 makes it a single call, and the wait is passed as the delay rather than the
    // interval.
    schedule(std::move(fn), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Scheduler::instance().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const { return Scheduler::instance().isScheduled(this, key); }
void Node::unscheduleAllCallbacks() { Scheduler::instance().unscheduleAll(this); }

// Sets the flag on this node alone; children keep their own.
void Node::pause() { paused_ = true; }
void Node::resume() { paused_ = false; }

// ---- drawing ----------------------------------------------------------------------

void Node::visit(DrawList& list, const Affine& parentToWorld) {
    if (!parent_) gDrawCounter = 0;
    // Hides the whole subtree; the skipped nodes keep the drawOrder_ of their last visit.
    if (!visible_) return;
    const Affine toWorld = parentToWorld * localTransform();
    sortChildrenIfNeeded();
    std::size_t i = 0;
    // Relies on the sort, which puts negative z first. For a root with leaf children at z -1, 0
    // and 2, drawOrder_ becomes 1 for the first, 2 for the root, then 3 and 4. The loops walk the
    // live list, so draw() must not add or remove children.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(list, toWorld);
    drawOrder_ = ++gDrawCounter;
    draw(list, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(list, toWorld);
}

void Node::draw(DrawList&, const Affine&) {}

}  // namespace zw
