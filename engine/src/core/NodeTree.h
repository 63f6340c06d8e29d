// Where a node stands in the tree, for the engine's own walks: the updates and
// actions of one subtree, the touches of the host overlay, the touches of menus
// and table views.
#pragma once

#include "zw/Node.h"

namespace zw::detail {

// True when `node` is `root` or lies below it; false for a null root.
inline bool isInSubtree(const Node* node, const Node* root) {
    if (!root) return false;
    for (const Node* n = node; n; n = n->getParent())
        if (n == root) return true;
    return false;
}

// True when `node` and every node above it are visible.
inline bool isShownInTree(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace zw::detail
