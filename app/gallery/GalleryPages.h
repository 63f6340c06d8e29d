// The gallery's pages. Each builds a full-screen node of `size` (the design
// size); the bottom 90 units are left to the page switcher.
#pragma once

#include "zw/Math.h"

namespace zw {
class Node;
}

namespace gallery {

zw::Node* createTextPage(const zw::Size& size);
zw::Node* createPicturesPage(const zw::Size& size);
zw::Node* createMotionPage(const zw::Size& size);
zw::Node* createControlsPage(const zw::Size& size);

}  // namespace gallery
