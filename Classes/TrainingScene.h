// The training of the chosen kind: its outcome, its dialogue and the way home.
// PLACEHOLDER: until its real content arrives, this scene is a PlaceholderLayer
// titled "TrainingScene"; its factory's signature is the real one.
#pragma once

#include <string>

namespace zw {
class Scene;
}

class TrainingScene {
public:
    static zw::Scene* createScene(int trainingIndex);
};
