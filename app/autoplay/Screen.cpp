/*
 * Answers autoplay's questions about the node tree: whether a node is in play and at rest, which
 * part of it a tap can land on, and what is drawn over it. The visibility checks climb from a node
 * to its root, while drawingOrder() walks down from the running scene and the overlay into one
 * back-to-front list. That list is passed to inFrontOf() and itemsInFrontOf(), whose boxes can
 * serve as the avoid list of pointClearOf(), with reachableBox() giving the area to search. Boxes
 * and points are in world coordinates. The list holds raw node pointers, so it should be used
 * before the tree changes.
 */
#include "autoplay/Screen.h"

#include <algorithm>
#include <cmath>

#include "zw/Director.h"
#include "zw/Menu.h"
#include "zw/Scene.h"
#include "zw/SceneText.h"
#include "zw/TableView.h"

namespace autoplay {

bool isShown(const zw::Node* node) {
    // A transparent parent hides its children only through their own displayed
    // opacity (when it cascades).
    return node && node->getDisplayedOpacity() != 0 && isInPlay(node);
}

// One hidden ancestor is enough to rule a node out. The topmost ancestor must also be the running
// scene or the overlay, so a visible node in a detached tree is not in play.
bool isInPlay(const zw::Node* node) {
    if (!node) return false;
    const zw::Node* top = node;
    for (const zw::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        top = n;
    }
    zw::Director& director = zw::Director::instance();
    return top == director.getRunningScene() || top == director.getOverlay();
}

// An action on an ancestor counts too, since it may be moving the node along with it. Actions on
// the node's children are not looked at. Null is never settled.
bool isSettled(const zw::Node* node) {
    for (const zw::Node* n = node; n; n = n->getParent())
        if (n->getNumberOfRunningActions() > 0) return false;
    return node != nullptr;
}

bool isReady(const zw::Node* node) { return isShown(node) && isSettled(node); }

zw::Vec2 centreOf(const zw::Node* node) {
    const zw::Size& s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2.f, s.height / 2.f});
}

zw::Node* findNamed(zw::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    return root->findDescendantByName(name);
}

// A hidden node ends the search of its whole subtree. Matches are appended to what out already
// holds, parents before their children.
void collectInPlay(zw::Node* root, const std::string& name, std::vector<const zw::Node*>& out) {
    if (!root || !root->isVisible()) return;
    if (root->getName() == name && isInPlay(root)) out.push_back(root);
    for (zw::Node* child : root->getChildren()) collectInPlay(child, name, out);
}

namespace {

// The world box around a node's content.
zw::Rect worldBox(const zw::Node* node) {
    const zw::Size& s = node->getContentSize();
    // All four corners are needed because a rotated node's extremes can lie at any of them: a 10
    // by 10 node turned by 45 degrees spans about 14.1 each way.
    const zw::Vec2 corners[4] = {node->convertToWorldSpace({0.f, 0.f}), node->convertToWorldSpace({s.width, 0.f}),
                                 node->convertToWorldSpace({0.f, s.height}),
                                 node->convertToWorldSpace({s.width, s.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const zw::Vec2& c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

zw::Rect intersection(const zw::Rect& a, const zw::Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX()), maxX = std::min(a.getMaxX(), b.getMaxX());
    const float minY = std::max(a.getMinY(), b.getMinY()), maxY = std::min(a.getMaxY(), b.getMaxY());
    // Boxes that don't meet give a size of zero, not a negative one: x ranges 0..10 and 20..30
    // give 20 and 10, so the width is max(0, -10) = 0. pointClearOf() then finds no point.
    return {minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY)};
}

}  // namespace

zw::Rect screenBox() {
    zw::Director& director = zw::Director::instance();
    return {director.getVisibleOrigin(), director.getVisibleSize()};
}

zw::Rect reachableBox(const zw::Node* node) {
    zw::Rect box = intersection(worldBox(node), screenBox());
    // Rows scrolled out of a table still have a place in the world, so the box is cut to every
    // table view around the node. The climb starts at the parent; node must not be null.
    for (const zw::Node* n = node->getParent(); n; n = n->getParent())
        if (dynamic_cast<const zw::TableView*>(n)) box = intersection(box, worldBox(n));
    return box;
}

namespace {

// The subtree in drawing order: children below zero, the node, then the others.
void inDrawingOrder(const zw::Node* node, std::vector<const zw::Node*>& out) {
    if (!node || !node->isVisible()) return;
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Relies on the children being sorted by z order: with -1, 0 and 2 the list gets child -1, the
    // node, child 0, child 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) inDrawingOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) inDrawingOrder(children[i], out);
}

// A node counts as its own ancestor here.
bool isAncestor(const zw::Node* ancestor, const zw::Node* node) {
    for (const zw::Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

}  // namespace

std::vector<const zw::Node*> drawingOrder() {
    zw::Director& director = zw::Director::instance();
    std::vector<const zw::Node*> order;
    inDrawingOrder(director.getRunningScene(), order);
    // The overlay comes last, so everything in it ranks in front of the scene.
    inDrawingOrder(director.getOverlay(), order);
    return order;
}

// Climbs from, say, a label inside a button to the nearest item that sits directly in a menu. If
// that item or its menu is disabled the answer is null; no item further up is tried.
const zw::Node* pressedItem(const zw::Node* node) {
    for (const zw::Node* n = node; n; n = n->getParent()) {
        const auto* item = dynamic_cast<const zw::MenuItem*>(n);
        const auto* menu = item ? dynamic_cast<const zw::Menu*>(item->getParent()) : nullptr;
        if (menu) return item->isEnabled() && menu->isEnabled() ? item : nullptr;
    }
    return nullptr;
}

bool inFrontOf(const zw::Node* a, const zw::Node* b, const std::vector<const zw::Node*>& order) {
    const auto at = std::find(order.begin(), order.end(), a), bt = std::find(order.begin(), order.end(), b);
    // A node missing from the order counts as in front of anything; a node is not in front of
    // itself.
    return at == order.end() || at > bt;
}

std::vector<zw::Rect> itemsInFrontOf(const zw::Node* target, const std::vector<const zw::Node*>& order) {
    std::vector<zw::Rect> boxes;
    auto it = std::find(order.begin(), order.end(), target);
    // A target that isn't in the order gives the same empty result as one with nothing over it.
    if (it == order.end()) return boxes;
    for (++it; it != order.end(); ++it) {
        const zw::Node* n = *it;
        // Keeps enabled items themselves, not the parts inside them, and leaves out the target's
        // own ancestors and descendants, which overlap it by nature.
        if (pressedItem(n) != n || !isInPlay(n) || isAncestor(n, target) || isAncestor(target, n)) continue;
        boxes.push_back(reachableBox(n));
    }
    return boxes;
}

std::optional<zw::Vec2> pointClearOf(const zw::Rect& box, const std::vector<zw::Rect>& avoid) {
    if (box.size.width <= 0.f || box.size.height <= 0.f) return std::nullopt;
    constexpr float kMargin = 1.f;
    auto clear = [&avoid](zw::Vec2 p) {
        for (const zw::Rect& r : avoid)
            if (p.x > r.getMinX() - kMargin && p.x < r.getMaxX() + kMargin && p.y > r.getMinY() - kMargin &&
                p.y < r.getMaxY() + kMargin)
                return false;
        return true;
    };
    const zw::Vec2 centre(box.getMidX(), box.getMidY());
    if (clear(centre)) return centre;
    // Finer and finer grids over the box; of each, the clear point nearest the centre.
    for (int n : {3, 5, 9, 17, 33}) {
        std::optional<zw::Vec2> best;
        float bestDistance = 0.f;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const float fx = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
                const float fy = (static_cast<float>(j) + 0.5f) / static_cast<float>(n);
                const zw::Vec2 p(box.getMinX() + box.size.width * fx, box.getMinY() + box.size.height * fy);
                const float d = std::hypot(p.x - centre.x, p.y - centre.y);
                if (clear(p) && (!best || d < bestDistance)) best = p, bestDistance = d;
            }
        }
        if (best) return best;
    }
    return std::nullopt;
}

zw::Node* findText(zw::Node* root, const std::string& text) {
    if (!root) return nullptr;
    const auto shown = zw::shownTexts();
    // Searched from the back, so of several equal texts under root the last listed one is
    // returned.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (it->text != text) continue;
        for (const zw::Node* n = it->node; n; n = n->getParent())
            if (n == root) return it->node;
    }
    return nullptr;
}

std::string describeScreen() {
    zw::Director& director = zw::Director::instance();
    std::string out;
    if (zw::Scene* scene = director.getRunningScene()) {
        out += "scene \"" + scene->getName() + "\":";
        for (const zw::Node* child : scene->getChildren()) {
            out += std::string(" ") + child->kindName();
            if (!child->getName().empty()) out += "(" + child->getName() + ")";
        }
    } else {
        out += "no running scene";
    }
    if (zw::Node* overlay = director.getOverlay()) {
        out += "; overlay:";
        for (const zw::Node* child : overlay->getChildren()) out += " " + child->getName();
    }
    if (director.isInTransition()) out += "; in a fade";
    return out;
}

}  // namespace autoplay
