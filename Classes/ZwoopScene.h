// The jump scene of the rehearsal and the championship.
// PLACEHOLDER: until its real content arrives, this scene is a PlaceholderLayer
// titled "ZwoopScene"; its factory's signature is the real one.
#pragma once

namespace zw {
class Scene;
}

class ZwoopScene {
public:
    static zw::Scene* createScene();
};
