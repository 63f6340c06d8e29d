// The story that opens each generation, told in the typewriter box: the first
// generation's in the pachinko parlour (the flyer fades in with its third text),
// a later generation's on black (dressed with a dark night street), closed by the
// generation alert with a hint and its one button "Reborn". Both end in the home
// scene (2 s via white). SKIP, or Escape in the window, ends the story at once,
// except on the very first opening and after the first rebirth, which are watched
// in full.
#pragma once

#include <string>

#include "CustomAlertDelegate.h"
#include "TypeWriteDelegate.h"
#include "zw/ColorLayer.h"

namespace zw {
class Menu;
class Scene;
class Sprite;
}  // namespace zw

// Which opening the story tells.
enum StoryType : int {
    StoryTypeFirstGeneration = 0,  // the very first opening, in the pachinko parlour
    StoryTypeLaterGeneration = 1,  // the opening after a rebirth
};

class StoryScene : public zw::ColorLayer, public TypeWriteDelegate, public CustomAlertDelegate {
public:
    static constexpr int kGenerationAlertTag = 1;
    static constexpr const char* kHintFile = "hint.plist";
    // Names of the pieces tests and scripts look for.
    static constexpr const char* kSkipName = "Skip";
    static constexpr const char* kFlyerName = "Flyer";
    static constexpr const char* kNightName = "StoryNight";  // a later life's dark street

    // A new scene named "Story" holding one story scene of `type`.
    static zw::Scene* createScene(StoryType type);
    static StoryScene* create(StoryType type);

    virtual bool init(StoryType type);
    void didStartTypingText(int index, int tag) override;
    void didEndAllTexts(int tag) override;
    void didDismissWithButtonIndex(int tag, int buttonIndex) override;

    void createBack();
    void createTypeWrite();
    void createSkip();

    // True when the story must be watched in full: the very first opening and the
    // story after the first rebirth.
    static bool judgeMustWatch(StoryType type, int rebornCount);
    // The hint at position `rebornCount` modulo the hint list, in the player's
    // language; empty (with a log line) when the list is missing or empty.
    static std::string getHint(int rebornCount);

    StoryType getStoryType() const { return storyType; }
    const std::string& getGenerationTitle() const { return generationTitle; }
    zw::Sprite* getBackground() const { return background; }

    void onEnterTransitionDidFinish() override;
    const char* kindName() const override { return "StoryScene"; }

protected:
    StoryScene() = default;

private:
    void createKeyListener();
    void goHome();

    StoryType storyType = StoryTypeFirstGeneration;
    zw::Sprite* background = nullptr;  // child, type 0 only
    std::string generationTitle;
    zw::Menu* skip = nullptr;          // child while SKIP is offered
    bool started = false;              // the texts have begun (first entry only)
    bool ended = false;                // didEndAllTexts has acted
    bool leaving = false;              // the home scene has been asked for
};
