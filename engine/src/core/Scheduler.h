// Per-node per-frame updates and keyed timers. A node's entries only advance
// while the node is running and not paused; time a node spends outside the tree
// is not counted. Entries are dropped by unscheduling, by the node's cleanup and
// by its destructor, so no entry outlives its node. Frame thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zw {

class Node;

class Scheduler {
public:
    static Scheduler& instance();

    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);
    bool isUpdateScheduled(const Node* node) const;

    // `repeat` extra calls after the first (REPEAT_FOREVER for no end). The first
    // call comes after `delay` when it is positive, else after one interval; an
    // interval of 0 calls once per frame. A key already in use is replaced.
    void schedule(Node* node, std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(Node* node, const std::string& key);
    bool isScheduled(const Node* node, const std::string& key) const;
    // Timers and the per-frame update of `node`.
    void unscheduleAll(Node* node);

    // Runs the per-frame updates, then the timers, for `dt` seconds; with `onlyUnder`
    // only those of that node and its subtree (the host overlay of a paused game).
    void update(float dt, const Node* onlyUnder = nullptr);
    // Drops everything (director reset).
    void clear();

private:
    struct Timer;
    struct UpdateEntry {
        Node* node;
        bool removed;
    };
    Scheduler() = default;
    void runUpdates(float dt, const Node* onlyUnder);
    void runTimers(float dt, const Node* onlyUnder);
    void runTimer(Timer& t, float dt);
    void compact();
    static bool canRun(const Node* node);

    std::vector<UpdateEntry> updates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    bool iterating_ = false;
};

}  // namespace zw
