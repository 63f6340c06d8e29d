// The status screen: abilities, owned items and the energy drink.
// PLACEHOLDER: until its real content arrives, this scene is a PlaceholderLayer
// titled "StatusScene"; its factory's signature is the real one.
#pragma once

namespace zw {
class Scene;
}

class StatusScene {
public:
    static zw::Scene* createScene();
};
