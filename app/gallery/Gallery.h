// The engine gallery: the living documentation of the engine, a few pages that
// show every kind of node it draws (the program's --gallery flag), then pages of
// the game's own pieces. Pages are switched by the "< Prev" and "Next >" items at
// the bottom corners; ZWOOP_GALLERY_PAGE=N starts at page N (1-based).
#pragma once

namespace zw {
class Scene;
}

zw::Scene* createGalleryScene();
