// The heroine's night in bed.
// PLACEHOLDER: until its real content arrives, this scene is a PlaceholderLayer
// titled "BreakScene"; its factory's signature is the real one.
#pragma once

#include <string>

// The kind of night.
enum BreakType : int {
    BreakTypeSleep = 0,      // a normal night chosen by the player
    BreakTypeOversleep = 1,  // a random-action outcome: full energy, two days
};

namespace zw {
class Scene;
}

class BreakScene {
public:
    static zw::Scene* createScene(BreakType type);
};
