// The game's application object: the launch (host services, game state, first
// scene) and the trips to the background and back. It holds no state of its own.
#pragma once

#include "zw/Application.h"

namespace zw {
class Scene;
}

class AppDelegate : public zw::Application {
public:
    // Names of the custom events sent when the game leaves and regains the screen.
    static constexpr const char* kDidEnterBackground = "DidEnterBackGround";
    static constexpr const char* kWillEnterForeground = "WillEnterForeGround";

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The story while the current generation's first day is unplayed, else the room.
    static zw::Scene* createFirstScene();
};
