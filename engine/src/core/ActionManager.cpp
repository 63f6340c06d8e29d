#include "ActionManager.h"

#include <algorithm>

#include "NodeTree.h"
#include "zw/Action.h"
#include "zw/Node.h"

namespace zw {

ActionManager& ActionManager::instance() {
    static auto* m = new ActionManager();
    return *m;
}

void ActionManager::add(Action* action, Node* target) {
    if (!action || !target) return;
    action->retain();
    entries_.push_back({action, target, false});
    action->startWithTarget(target);
}

// Flags the entry and stops the action at once (so a sequence stopped from its
// own call-back goes no further); the reference is released by compact().
void ActionManager::drop(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    e.action->stop();
}

void ActionManager::remove(Action* action) {
    for (auto& e : entries_)
        if (e.action == action) drop(e);
    compact();
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (auto& e : entries_) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            drop(e);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllFor(Node* target) {
    for (auto& e : entries_)
        if (e.target == target) drop(e);
    compact();
}

Action* ActionManager::getByTag(const Node* target, int tag) const {
    for (const auto& e : entries_)
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

std::size_t ActionManager::countFor(const Node* target) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [target](const Entry& e) { return !e.removed && e.target == target; });
}

void ActionManager::update(float dt, const Node* onlyUnder) {
    iterating_ = true;
    const std::size_t n = entries_.size();  // actions started this pass wait for the next frame
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].removed) continue;
        Node* target = entries_[i].target;
        if (!target->isRunning() || target->isPaused()) continue;
        if (onlyUnder && !detail::isInSubtree(target, onlyUnder)) continue;
        Action* action = entries_[i].action;
        target->retain();
        action->retain();
        action->step(dt);
        // entries_ may have grown; index again rather than keep a reference.
        if (!entries_[i].removed && action->isDone()) drop(entries_[i]);
        action->release();
        target->release();
    }
    iterating_ = false;
    compact();
}

void ActionManager::compact() {
    if (iterating_) return;
    // Releasing an action may destroy nodes it holds (runOn), whose destructors
    // remove their own actions: flag-only during the sweep, then sweep again.
    iterating_ = true;
    for (bool again = true; again;) {
        std::vector<Action*> dead;
        for (auto& e : entries_)
            if (e.removed) dead.push_back(e.action);
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        for (Action* a : dead) a->release();
        again = std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; });
    }
    iterating_ = false;
}

void ActionManager::clear() {
    for (auto& e : entries_) drop(e);
    compact();
}

}  // namespace zw
