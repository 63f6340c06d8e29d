// The secret gym: its owner offers a body remodeling, a lottery whose chance falls
// with every remodel already done. Success raises the abilities and energy, failure
// lowers them and closes the gym for the generation, and so does refusing. The visit
// takes a day when the scene is built; the lottery writes the state the moment
// "Try" is chosen, and the "PUSH!" button (on a glow over the black veil) and the
// texts only catch up.
// Needs: DataManager, TopBarSprite, TypeWriteSprite, CustomAlert, Common.
#pragma once

#include <string>
#include <vector>

#include "CustomAlertDelegate.h"
#include "DataManager.h"
#include "TypeWriteDelegate.h"
#include "zw/ColorLayer.h"

namespace zw {
class Menu;
class MenuItem;
class Node;
class Scene;
}  // namespace zw

class TopBarSprite;

class RemodelingScene : public zw::ColorLayer, public TypeWriteDelegate, public CustomAlertDelegate {
public:
    // Typewriter runs and the one alert, told apart by their tags.
    static constexpr int kArrivalTag = 1;
    static constexpr int kQuestionTag = 2;
    static constexpr int kLeavingTag = 3;
    static constexpr int kGradeAlertTag = 1;
    static constexpr int kTopBarZ = 10;

    // A new scene named "Remodeling" holding one gym; the visit's day is taken here.
    static zw::Scene* createScene();
    static RemodelingScene* create();

    // Success chance in percent for a state, without the luck item.
    static int judgeChance(RemodelState state);
    // The alert's grade message for a state, in the player's language.
    static std::string getGradeMessage(RemodelState state);

    void createBackGround();
    void createTopMenu();
    void showCharacter();
    // Draws the remodel and writes its outcome (one grouped change).
    void lottery();
    // The black veil and the "PUSH!" button, live once "kin.mp3" has played.
    void remodelAction();
    void createEndType();

    void didStartTypingText(int index, int tag) override;
    void didEndAllTexts(int tag) override;
    void didDismissWithButtonIndex(int tag, int buttonIndex) override;
    void onEnterTransitionDidFinish() override;

    RemodelState getState() const { return state; }
    const std::vector<int>& getBonus() const { return bonus; }
    bool getSuccess() const { return success; }
    bool getPushEnabled() const { return pushEnabled; }
    TopBarSprite* getTopBar() const { return topBar; }

    const char* kindName() const override { return "RemodelingScene"; }

protected:
    RemodelingScene();

private:
    // A typewriter box as wide as the scene at the bottom, above the banner, started.
    void showTexts(const std::vector<std::string>& texts, int tag, int z = 0);
    void showQuestion();
    void refuse();
    // Adds the bonus to the three abilities (sign 1) or takes it away (sign -1).
    void addBonus(int sign) const;
    // The button's label by the colour draw `r`: gold, red or the title font.
    zw::Node* createPushLabel(int r) const;
    // The glow behind the button's word (decoration; none when its picture is missing).
    void addPushGlow();
    void pushed();
    void leave();

    TopBarSprite* topBar = nullptr;     // child
    zw::Menu* pushMenu = nullptr;       // child once the veil is down
    zw::MenuItem* pushItem = nullptr;   // child of pushMenu until tapped
    RemodelState state = RemodelNone;
    std::vector<int> bonus{0, 0, 0};
    bool success = false;
    bool pushEnabled = false;
    bool leaving = false;
};
