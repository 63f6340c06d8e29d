// The heroine's room, where each day is played.
// PLACEHOLDER: until the day flow and the action menu arrive, this scene only
// shows its name and the current day, as one child node named "GameScene day=N"
// (and a text label once labels exist).
#pragma once

#include "zw/Node.h"

namespace zw {
class Scene;
}

class GameScene : public zw::Node {
public:
    // A new scene named "Game" holding one home scene.
    static zw::Scene* createScene();
    static GameScene* create();

    const char* kindName() const override { return "GameScene"; }

protected:
    GameScene();
};
