// The story that opens each generation.
// PLACEHOLDER: until its real content arrives, this scene only shows its name and its story type:
// the layer is named "StoryScene type=N" and carries a label with the same words.
#pragma once

#include "zw/ColorLayer.h"

namespace zw {
class Scene;
}

// Which opening the story tells.
enum StoryType : int {
    StoryTypeFirstGeneration = 0,  // the very first opening, in the pachinko parlour
    StoryTypeLaterGeneration = 1,  // the opening after a rebirth
};

class StoryScene : public zw::ColorLayer {
public:
    // A new scene named "Story" holding one story scene of `type`.
    static zw::Scene* createScene(StoryType type);
    static StoryScene* create(StoryType type);

    StoryType getStoryType() const { return storyType; }
    const char* kindName() const override { return "StoryScene"; }

protected:
    explicit StoryScene(StoryType type);

private:
    StoryType storyType;
};
