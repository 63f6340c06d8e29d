// The training choice pop-up over the home scene.
// PLACEHOLDER: until its real content arrives, this is a pop-up PlaceholderLayer
// titled "TrainingChoiceLayer"; its factory's signature is the real one.
#pragma once

#include "zw/ColorLayer.h"

class TrainingChoiceLayer {
public:
    static zw::ColorLayer* create();
};
