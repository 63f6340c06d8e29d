/*
 * Answers questions about the screen by walking the node tree: upwards through the parents for
 * visibility and rest, downwards or through the engine's list of shown texts for lookups. A null
 * node counts as neither shown nor settled, and the lookups give null when nothing matches.
 * centreOf has no such guard and needs a real node.
 */
#include "autoplay/Screen.h"

#include "zw/Director.h"
#include "zw/Scene.h"
#include "zw/SceneText.h"

namespace autoplay {

bool isShown(const zw::Node* node) {
    if (!node) return false;
    // A transparent parent hides its children only through their own displayed
    // opacity (when it cascades).
    if (node->getDisplayedOpacity() == 0) return false;
    // Ends up as the root of the node's tree, so a node whose tree is detached from the screen
    // fails the last test even if all its flags say visible.
    const zw::Node* top = node;
    for (const zw::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        top = n;
    }
    zw::Director& director = zw::Director::instance();
    return top == director.getRunningScene() || top == director.getOverlay();
}

bool isSettled(const zw::Node* node) {
    for (const zw::Node* n = node; n; n = n->getParent())
        if (n->getNumberOfRunningActions() > 0) return false;
    return node != nullptr;
}

bool isReady(const zw::Node* node) { return isShown(node) && isSettled(node); }

zw::Vec2 centreOf(const zw::Node* node) {
    const zw::Size& s = node->getContentSize();
    // The point is in the node's own space; the conversion brings in the position and scale of the
    // node and its parents.
    return node->convertToWorldSpace({s.width / 2.f, s.height / 2.f});
}

zw::Node* findNamed(zw::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    return root->findDescendantByName(name);
}

zw::Node* findText(zw::Node* root, const std::string& text) {
    if (!root) return nullptr;
    const auto shown = zw::shownTexts();
    // Walked from the back, so of several equal texts the last in the list wins.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (it->text != text) continue;
        // Climbing from the match to `root` rejects the same text shown in another branch, such as
        // the overlay when `root` is the scene.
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
