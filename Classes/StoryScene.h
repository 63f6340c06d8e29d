// The story that opens each generation.
// PLACEHOLDER: until the story texts, the typewriter box and the alert arrive,
// this scene only shows its name and its story type, as one child node named
// "StoryScene type=N" (and a text label once labels exist).
#pragma once

#include "zw/Node.h"

namespace zw {
class Scene;
}

// Which opening the story tells.
enum StoryType : int {
    StoryTypeFirstGeneration = 0,  // the very first opening, in the pachinko parlour
    StoryTypeLaterGeneration = 1,  // the opening after a rebirth
};

class StoryScene : public zw::Node {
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
