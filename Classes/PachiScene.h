// The pachinko parlour visit.
// PLACEHOLDER: until its real content arrives, this scene is a PlaceholderLayer
// titled "PachiScene"; its factory's signature is the real one.
#pragma once

namespace zw {
class Scene;
}

class PachiScene {
public:
    static zw::Scene* createScene();
};
