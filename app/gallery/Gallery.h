// The engine gallery: one screen showing every kind of node the engine draws, for
// looking at the renderer without the game (the program's --gallery flag).
#pragma once

namespace zw {
class Scene;
}

zw::Scene* createGalleryScene();
