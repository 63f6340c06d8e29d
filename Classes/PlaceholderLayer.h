// PLACEHOLDER: the stand-in for a scene or layer whose real content has not
// arrived yet. It shows its name on a plain colour; a tap or Space/Enter/Escape
// goes back to a new home scene (or, for a pop-up, removes it). Each user of it
// is replaced by its real class, and this file goes when the last one has.
#pragma once

#include <string>

#include "zw/ColorLayer.h"

namespace zw {
class Scene;
}

class PlaceholderLayer : public zw::ColorLayer {
public:
    // A scene named `sceneName` holding one placeholder titled `title`.
    static zw::Scene* createScene(const std::string& sceneName, const std::string& title);
    // A pop-up placeholder that removes itself instead of leaving the scene.
    static PlaceholderLayer* createPopup(const std::string& title);

    const char* kindName() const override { return "PlaceholderLayer"; }

protected:
    PlaceholderLayer(const std::string& title, bool popup);

private:
    void leave();
    bool popup_;
    bool left_ = false;
};
