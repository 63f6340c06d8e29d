// The heroine's room, where each day is played.
// PLACEHOLDER: until its real content arrives, this scene only shows its name and the current day:
// the layer is named "GameScene day=N" and carries a label with the same words.
#pragma once

#include "zw/ColorLayer.h"

namespace zw {
class Scene;
}

class GameScene : public zw::ColorLayer {
public:
    // A new scene named "Game" holding one home scene.
    static zw::Scene* createScene();
    static GameScene* create();

    const char* kindName() const override { return "GameScene"; }

protected:
    GameScene();
};
