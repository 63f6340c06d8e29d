// The shop: its keeper, the item panel and purchases.
// PLACEHOLDER: until its real content arrives, this scene is a PlaceholderLayer
// titled "ShopScene"; its factory's signature is the real one.
#pragma once

namespace zw {
class Scene;
}

class ShopScene {
public:
    static zw::Scene* createScene();
};
