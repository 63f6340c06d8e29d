// Parallax: children are re-placed whenever the container moves.
#include "zw/ParallaxContainer.h"

#include <algorithm>

namespace zw {

// Makes children scroll at their own speeds: entries_ keeps a ratio and offset per child, and
// setPosition recomputes the children's local positions from them.
ParallaxContainer* ParallaxContainer::create() {
    auto* n = new ParallaxContainer();
    n->autorelease();
    return n;
}

void ParallaxContainer::place(Node* child, const Vec2& ratio, const Vec2& offset) const {
    // The container's own move already shifts the child by position_, hence the minus 1. With
    // ratio 0.5 and the container at 100, the child sits at offset - 50 and appears to have moved
    // 50.
    child->setPosition(offset.x + position_.x * (ratio.x - 1.f), offset.y + position_.y * (ratio.y - 1.f));
}

void ParallaxContainer::addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset) {
    if (!child) return;
    Node::addChild(child, localZOrder);
    // An entry is stored only if the base call really attached the child here.
    if (child->getParent() != this) return;
    // Dropping an older entry first keeps one ratio per child.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.child == child; }),
                   entries_.end());
    entries_.push_back({child, ratio, offset});
    place(child, ratio, offset);
}

void ParallaxContainer::removeChild(Node* child, bool cleanup) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.child == child; }),
                   entries_.end());
    Node::removeChild(child, cleanup);
}

void ParallaxContainer::removeAllChildren(bool cleanup) {
    entries_.clear();
    Node::removeAllChildren(cleanup);
}

void ParallaxContainer::setPosition(const Vec2& p) {
    Node::setPosition(p);
    for (const Entry& e : entries_) place(e.child, e.ratio, e.offset);
}

}  // namespace zw
