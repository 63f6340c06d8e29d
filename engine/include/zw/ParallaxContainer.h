// A parallax container: each child added with a ratio and an offset moves on
// screen by ratio times the container's movement (per axis). A child's own
// position is kept at offset + position * (ratio - 1), so that its place in the
// container's parent is offset + position * ratio: ratio 1 moves with the
// container, 0 stays put, 2 moves twice as far.
#pragma once

#include <vector>

#include "zw/Node.h"

namespace zw {

class ParallaxContainer : public Node {
public:
    static ParallaxContainer* create();

    using Node::addChild;
    void addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset);
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    void setPosition(const Vec2& p) override;
    using Node::setPosition;

    const char* kindName() const override { return "ParallaxContainer"; }

protected:
    ParallaxContainer() = default;
    void place(Node* child, const Vec2& ratio, const Vec2& offset) const;

    struct Entry {
        Node* child;  // not retained: the tree holds it
        Vec2 ratio;
        Vec2 offset;
    };
    std::vector<Entry> entries_;
};

}  // namespace zw
