// The engine demo shown until the game's first scene takes over: a few coloured
// boxes that move, spin and pulse, and a marker that glides to wherever the
// player touches. Node names (for scripts and tests): "demo_background",
// "demo_slider", "demo_spinner", "demo_pulse", "demo_marker".
#pragma once

#include "zw/Scene.h"

namespace zw {
class Sprite;
struct Touch;
}

class DemoScene : public zw::Scene {
public:
    static DemoScene* create();
    const char* kindName() const override { return "DemoScene"; }

private:
    DemoScene();
    void createBoxes();
    void listenForTouches();
    bool onTouchBegan(const zw::Touch& touch);

    zw::Sprite* marker_ = nullptr;  // owned by the scene
};
