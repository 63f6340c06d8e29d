// What autoplay sees of the screen, as a player would: whether a node is shown
// and has come to rest, where its centre is, and the game's pieces by kind, name
// or shown text. Reads the tree only; nothing here changes the game.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
// Visible with all its parents in the running scene or the host overlay, whatever
// its opacity: a clear node may still take touches.
bool isInPlay(const zw::Node* node);
// Every node in play named `name` under `root` (the root included), appended to `out`.
void collectInPlay(zw::Node* root, const std::string& name, std::vector<const zw::Node*>& out);
// The front-most shown node under `root` whose text is exactly `text`.
zw::Node* findText(zw::Node* root, const std::string& text);

// The part of the node's content a touch can reach (world, design units): its box
// cut to the screen and to every scrolling view it sits in. Zero-sized when none.
zw::Rect reachableBox(const zw::Node* node);
// The screen itself, as a box.
zw::Rect screenBox();
// The visible nodes of the running scene, then of the host overlay, in drawing
// order: touches meet them from the back of this list to the front.
std::vector<const zw::Node*> drawingOrder();
// The menu item a touch on `node` presses: the node or its nearest parent that is
// an enabled item of an enabled menu (such a menu keeps the touch from what lies
// behind). Nullptr when there is none.
const zw::Node* pressedItem(const zw::Node* node);
// Whether a touch meets `a` before `b` (`order` from drawingOrder()); a node not
// in it counts as in front.
bool inFrontOf(const zw::Node* a, const zw::Node* b, const std::vector<const zw::Node*>& order);
// The boxes of the enabled menu items a touch meets before `target`, other than
// the target, its parents and its children: a point of the target under one of
// them would press that item instead.
std::vector<zw::Rect> itemsInFrontOf(const zw::Node* target, const std::vector<const zw::Node*>& order);
// The point of `box` nearest its centre that lies a unit or more outside every box
// of `avoid`; none when no such point is left.
std::optional<zw::Vec2> pointClearOf(const zw::Rect& box, const std::vector<zw::Rect>& avoid);

// One line naming the running scene's layers and the overlay's screens, for reports.
std::string describeScreen();

}  // namespace autoplay
