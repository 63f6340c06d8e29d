// The gallery's page of the game's shared screen pieces: the typewriter box, the
// alerts, rounded boxes, the energy bar and power gauge, the top bar, the icon
// strip and the heroine in every outfit and body type.
#pragma once

#include "zw/Math.h"

namespace zw {
class Node;
}

// A full-screen page of the design size, captions and sample texts in Japanese
// or English; the pieces' own texts follow the device language, as in the game.
zw::Node* createComponentsPage(bool japanese);
zw::Node* createComponentsPage(const zw::Size& size, bool japanese);
// The gallery's page-table form: the device language decides.
zw::Node* createComponentsGalleryPage(const zw::Size& size);
