// What autoplay sees of the screen, as a player would: whether a node is shown
// and has come to rest, where its centre is, and the game's pieces by kind, name
// or shown text. Reads the tree only; nothing here changes the game.
#pragma once

#include <string>

#include "zw/Math.h"
#include "zw/Node.h"

namespace autoplay {

// The node and all its parents are visible, its displayed opacity is above zero,
// and it hangs in the running scene or the host overlay.
bool isShown(const zw::Node* node);
// Neither the node nor any parent has an action running (slides, fades, pops).
bool isSettled(const zw::Node* node);
// Shown and settled: a player would tap it now.
bool isReady(const zw::Node* node);
// The centre of the node's content, in design units (origin bottom left).
zw::Vec2 centreOf(const zw::Node* node);

// The first node of the subtree (depth first, the root included) that is a T.
template <class T>
T* findKind(zw::Node* root) {
    if (!root) return nullptr;
    if (auto* found = dynamic_cast<T*>(root)) return found;
    for (zw::Node* child : root->getChildren())
        if (T* found = findKind<T>(child)) return found;
    return nullptr;
}
zw::Node* findNamed(zw::Node* root, const std::string& name);
// The front-most shown node under `root` whose text is exactly `text`.
zw::Node* findText(zw::Node* root, const std::string& text);

// One line naming the running scene's layers and the overlay's screens, for reports.
std::string describeScreen();

}  // namespace autoplay
