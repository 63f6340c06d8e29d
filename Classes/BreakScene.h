// The heroine's night in bed: a normal sleep (+65 energy, one day) or oversleeping
// (full energy, two days). The night is written while the scene is built, as one
// grouped change; then the darkened bedroom, three drifting "Z", the energy bar
// filling and one closing line, and home again.
#pragma once

#include "TypeWriteDelegate.h"
#include "zw/ColorLayer.h"

// The kind of night.
enum BreakType : int {
    BreakTypeSleep = 0,      // a normal night chosen by the player
    BreakTypeOversleep = 1,  // a random-action outcome: full energy, two days
};

namespace zw {
class Scene;
}

class TopBarSprite;

class BreakScene : public zw::ColorLayer, public TypeWriteDelegate {
public:
    // Typewriter runs: the oversleeping announcement before the night, the closing
    // message after it.
    static constexpr int kTagMessage = 1;
    static constexpr int kTagGoodNight = 2;
    static constexpr float kSleepEnergy = 65.f;

    // A new scene named "Break" holding one rest scene of kind `type`; the caller
    // replaces the running scene with it.
    static zw::Scene* createScene(BreakType type);
    static BreakScene* create(BreakType type);

    virtual bool init(BreakType type);
    void createBackGround();
    void createTopBar();
    // The bar catches up with the stored energy; three "Z", then the closing message.
    void startSleepingAnimation();
    void createZ();
    void createMessage();

    void onEnterTransitionDidFinish() override;
    void didStartTypingText(int index, int tag) override;
    void didEndAllTexts(int tag) override;

    BreakType getBreakType() const { return breakType; }
    TopBarSprite* getTopBar() const { return topBar; }

    const char* kindName() const override { return "BreakScene"; }

protected:
    BreakScene() = default;
    ~BreakScene() override;

private:
    void applyNight();
    void showRun(const char* english, const char* japanese, int tag);

    BreakType breakType = BreakTypeSleep;
    TopBarSprite* topBar = nullptr;  // child
    bool entered = false;
    bool leaving = false;
};
