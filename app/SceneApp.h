// An application object that runs one scene made by a factory: the engine demo
// and the gallery use it until the game's own application object takes over.
#pragma once

#include <functional>

#include "zw/Application.h"

namespace zw {
class Scene;
}

class SceneApp : public zw::Application {
public:
    explicit SceneApp(std::function<zw::Scene*()> makeFirstScene);

    bool applicationDidFinishLaunching() override;
    // The frame loop stops while away (host work still runs) and restarts on return.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    std::function<zw::Scene*()> makeFirstScene_;
};
