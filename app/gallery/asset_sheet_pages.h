// The asset sheets: pages of the gallery that show every picture, character and
// sound the game ships, so each can be judged in the program itself. Each builds
// a full-screen node of `size` and lays itself out from that size.
#pragma once

#include <cstddef>

#include "zw/Math.h"

namespace zw {
class Node;
}

namespace gallery {

// Picture sheet `index` of sheet::pictureSheets(); one factory per sheet for
// the page table.
zw::Node* createPictureSheet(std::size_t index, const zw::Size& size);
zw::Node* createBackgroundSheet(const zw::Size& size);
zw::Node* createSkySheet(const zw::Size& size);
zw::Node* createInterfaceSheet(const zw::Size& size);
zw::Node* createIconSheet(const zw::Size& size);
// The ten skeletons, each playing its looping timeline.
zw::Node* createCharacterSheet(const zw::Size& size);
// Every sound as a button: effects play once, tracks loop until stopped.
zw::Node* createSoundSheet(const zw::Size& size);

}  // namespace gallery
