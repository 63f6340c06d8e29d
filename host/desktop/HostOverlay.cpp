/*
 * Keeps the host's screens on one root node that is set as the director's overlay, above the game.
 * Screens are stored by name, and show(), hide() and find() work by that name. The root is made on
 * first need.
 */
#include "host/HostOverlay.h"

#include "zw/Director.h"
#include "zw/Node.h"

namespace host {

HostOverlay::HostOverlay() = default;

HostOverlay::~HostOverlay() {
    if (installed()) zw::Director::instance().setOverlay(nullptr);
}

// Having a root is not enough: the director must still be using it. If another overlay was set,
// find() returns null and root() starts a new, empty one.
bool HostOverlay::installed() const { return root_ && zw::Director::instance().getOverlay() == root_.get(); }

zw::Node* HostOverlay::root() {
    if (!installed()) {
        root_ = zw::Node::create();
        root_->setName("HostOverlay");
        zw::Director::instance().setOverlay(root_.get());
    }
    return root_.get();
}

void HostOverlay::show(zw::Node* screen, int layer, const std::string& name) {
    if (!screen) return;
    zw::Node* r = root();
    // A screen of the same name is replaced, so showing one twice does not stack it.
    r->removeChildByName(name);
    r->addChild(screen, layer, name);
}

bool HostOverlay::hide(const std::string& name) {
    zw::Node* screen = find(name);
    if (!screen) return false;
    screen->removeFromParent();
    return true;
}

zw::Node* HostOverlay::find(const std::string& name) const {
    return installed() ? root_->getChildByName(name) : nullptr;
}

}  // namespace host
