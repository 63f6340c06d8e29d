// The texts of the two stories that open a generation, in the player's language.
#pragma once

#include <string>
#include <vector>

#include "StoryScene.h"

class StoryData {
public:
    StoryData() = delete;

    // The first generation's opening for StoryTypeFirstGeneration; any other type
    // is the opening after a rebirth. Japanese on a Japanese device, else English.
    static std::vector<std::string> retunStoryTexts(StoryType type);
};
