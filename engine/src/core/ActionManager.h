// Runs every node's actions once per frame, after the timers. An action is
// retained from runAction until it ends or is stopped; its target is retained
// only while the action steps, so removing a node with cleanup from inside an
// action (or destroying it) is safe. Actions of a node that is not running or is
// paused do not advance. Frame thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace zw {

class Action;
class Node;

class ActionManager {
public:
    static ActionManager& instance();

    // Retains `action` and starts it on `target`.
    void add(Action* action, Node* target);
    // Stops and drops one action, the first with `tag`, or all of `target`'s.
    void remove(Action* action);
    void removeByTag(Node* target, int tag);
    void removeAllFor(Node* target);

    Action* getByTag(const Node* target, int tag) const;
    std::size_t countFor(const Node* target) const;

    // With `onlyUnder`, only the actions of that node and its subtree advance (the
    // host overlay of a paused game).
    void update(float dt, const Node* onlyUnder = nullptr);
    void clear();

private:
    struct Entry {
        Action* action;  // retained
        Node* target;
        bool removed;
    };
    ActionManager() = default;
    void drop(Entry& e);
    void compact();

    std::vector<Entry> entries_;
    bool iterating_ = false;
};

}  // namespace zw
