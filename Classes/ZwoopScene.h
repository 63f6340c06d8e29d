// The jump scene of the rehearsal (day 10) and the championship (day 30): the
// heroine on the launch stage under three layers of clouds. Entered without a
// stored launch power it shows the rules card, then the timing layer; with one
// (the game was interrupted after the gauge stopped) it launches at once. The
// launch is one parabolic jump of power x 100 units lasting power / 10 s (at
// least 0.2 s); the camera follows her up, and at the apex the height label
// freezes on the launch power and she turns head down. Then the rehearsal bonus
// and its texts (then home, 0.5 s via white), or the championship result.
// Keys: Space or Enter launch, as the tap does, once the timing layer lets it.
#pragma once

#include <string>

#include "TypeWriteDelegate.h"
#include "ZwoopMenuLayer.h"
#include "zw/ColorLayer.h"

class CharacterSprite;

namespace zw {
class Label;
class NineSliceSprite;
class ParallaxContainer;
class Scene;
class Sprite;
}  // namespace zw

class ZwoopScene : public zw::ColorLayer, public ZwoopMenuDelegate, public TypeWriteDelegate {
public:
    static constexpr int kStageTag = 2;
    static constexpr int kRehearsalTextTag = 1;
    // The launch platform's height in the stage picture, as a fraction of it.
    static constexpr float kPlatformFraction = 174.f / 1024.f;

    // A new scene named "Zwoop" holding one jump scene.
    static zw::Scene* createScene();
    static ZwoopScene* create();

    void didCloseMenu() override;
    void didEndAllTexts(int tag) override;

    void createBackSprite();
    void createCloudParallax();
    void createField();
    void createHuman();
    void createHeightLabel();
    void createMenuLayer();
    void createCountDownLayer();
    void createListener();
    void createJumpAnimation();
    void createEndLayer();
    void createRehearsalType();

    // Seconds of the flight for a launch power: power / 10, at least 0.2.
    static float flightSeconds(float launchPower);

    CharacterSprite* getHuman() const { return human; }
    zw::Sprite* getHumanContainer() const { return humanContainer; }
    zw::ParallaxContainer* getParallax() const { return parallax; }
    zw::Label* getHeightLabel() const { return heightLabel; }
    float getMaxHeight() const { return maxHeight; }
    float getGroundHeight() const { return groundHeight; }
    float getStartHeight() const { return startHeight; }
    bool isLaunched() const { return launched; }
    bool isRehearsal() const { return rehearsal; }

    void update(float dt) override;
    void onEnterTransitionDidFinish() override;
    const char* kindName() const override { return "ZwoopScene"; }

protected:
    ZwoopScene() = default;
    bool init();

private:
    void atApex(float launchPower);
    void afterTurn();
    // Writes `metres` into the height label, shrunk to fit the box when needed.
    void showHeight(float metres);

    CharacterSprite* human = nullptr;              // child of the human container
    zw::Sprite* humanContainer = nullptr;          // child; moves down as the camera rises
    zw::ParallaxContainer* parallax = nullptr;     // child: the stage and the clouds
    zw::NineSliceSprite* heightBox = nullptr;      // child
    zw::Label* heightLabel = nullptr;              // child of the height box
    float maxHeight = 0.f;
    float groundHeight = 0.f;
    float startHeight = 0.f;
    bool launched = false;
    bool firstEntry = true;
    bool rehearsal = false;
    bool finished = false;  // the flight's last call-back has acted
    bool leaving = false;   // the home scene has been asked for
    std::string raisedText;
    std::string serifText;
};
