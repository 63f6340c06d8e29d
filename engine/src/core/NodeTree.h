// Where a node stands in the tree, for the core's own walks: the updates and
// actions of one subtree, the touches of the host overlay.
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

}  // namespace zw::detail
