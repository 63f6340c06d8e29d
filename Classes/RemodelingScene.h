// The secret gym and its remodeling lottery.
// PLACEHOLDER: until its real content arrives, this scene is a PlaceholderLayer
// titled "RemodelingScene"; its factory's signature is the real one.
#pragma once

namespace zw {
class Scene;
}

class RemodelingScene {
public:
    static zw::Scene* createScene();
};
