// The heroine's room, the hub of the thirty-day cycle. Every visit plays the
// current day's event from the calendar (a dialogue in the typewriter box, a
// question in an alert, its effect on the game state), then offers the day's
// choice through the action menu: train, act on a whim, sleep, status, settings.
// The room keeps nothing across visits: every activity replaces it and returns
// by building a new one, which plays the next day's event.
//
// The layer is named "GameScene day=N" after the day it was built on, so that
// node dumps and scripts can tell the visits apart.
#pragma once

#include <string>
#include <vector>

#include "CustomAlertDelegate.h"
#include "RewardMovieManager.h"
#include "TypeWriteDelegate.h"
#include "zw/ColorLayer.h"
#include "zw/Ref.h"

namespace zw {
class Menu;
class Scene;
}  // namespace zw

class CharacterSprite;
class TopBarSprite;

class GameScene : public zw::ColorLayer,
                  public CustomAlertDelegate,
                  public TypeWriteDelegate,
                  public RewardMovieManagerDelegate {
public:
    // Text-run tags (typewriter boxes).
    enum RunTag : int {
        RunRandomAnnounced = 1,
        RunNoMotivation = 2,
        RunRandomTraining = 3,
        RunFirstDay = 4,
        RunChampionship = 5,
        RunRehearsal = 6,
        RunDeliveryDopeG = 7,
        RunDeliveryHeartDVD = 8,
        RunDeliveryTechDVD = 9,
        RunDeliveryPowerDVD = 10,
        RunDeliveryDunning = 11,
        RunPostcard = 12,
        RunGoodCondition = 13,
        RunPuddingFound = 14,
        RunPuddingGood = 15,
        RunPuddingBad = 16,
        RunPrizeCompetition = 17,
        RunRiceBallsFound = 18,
        RunRiceBallsGood = 19,
        RunRiceBallsBad = 20,
        RunGymInvitation = 21,
    };
    // Alert tags; 0 is an information-only notice without a delegate.
    enum AlertTag : int {
        AlertNotice = 0,
        AlertHeal = 1,
        AlertRandom = 2,
        AlertPostcard = 3,
        AlertPudding = 4,
        AlertRiceBalls = 5,
        AlertReview = 6,
        AlertGymInvitation = 8,
    };
    // Size of the house-ad icon strip and the icons it holds at most, in units of a
    // room kRoomDesignWidth wide (the strip is scaled with the screen's width).
    static constexpr float kRoomDesignWidth = 640.f;
    static constexpr float kIconBannerWidth = 200.f;
    static constexpr float kIconBannerHeight = 100.f;
    static constexpr int kIconBannerCount = 2;
    static constexpr const char* kTabMenuName = "tabMenu";
    static constexpr const char* kIconBannerName = "houseIcon";

    // A new scene named "Game" holding one home scene.
    static zw::Scene* createScene();
    static GameScene* create();

    // ---- the day ---------------------------------------------------------
    // Starts the current day's event; called once per visit, when entered.
    void createDayEvent();
    // Builds the action menu and fades it in over 0.1 s (taps wait for the end).
    void createTabMenu();
    // The review prompt, unless the player has answered it for good.
    void showReviewAlert(float elapsed);
    // The house-ad icon strip below the top bar, if the bridge has one.
    void showHouseIcon();
    // What a tab does; taps and the digit keys 1-5 arrive here (tab 0..4).
    void tabTapped(int tab);

    // ---- call-backs ------------------------------------------------------
    void didStartTypingText(int index, int tag) override;
    void didEndAllTexts(int tag) override;
    void didDismissWithButtonIndex(int tag, int buttonIndex) override;
    // Only stores the outcome; addReward runs on the next frame.
    void didCloseRewardMovie(bool rewarded) override;
    void addReward(float elapsed);

    // ---- what tests look at ---------------------------------------------
    TopBarSprite* getTopBar() const { return topBar; }
    CharacterSprite* getCharacter() const { return character; }
    zw::Menu* getTabMenu() const { return tabMenu; }
    bool getRewardSucceeded() const { return rewardSucceeded; }
    const std::string& getRewardMessage() const { return rewardMessage; }

    void onEnterTransitionDidFinish() override;
    const char* kindName() const override { return "GameScene"; }

protected:
    GameScene();
    ~GameScene() override;

private:
    void createBackGround();
    void createTopMenu();
    void createCharacter();

    // A dialogue run: the texts are already localised.
    void showTexts(const std::vector<std::string>& texts, int tag);
    void createDeliveryEvent(int event);
    // The pudding or meat-rice-ball outcome: the effect now, then its run.
    void eat(bool pudding);
    void randomAction();
    void leaveRoomFor(zw::Scene* next, float seconds, bool white);
    void showTips();
    void showQuestion(int tag, const std::string& title, const std::string& message, const std::string& yes,
                      const std::string& no);
    bool trainingChoiceOpen() const;
    // A key press for the action menu: digits 1-5 choose a tab.
    bool tabKey(int digit);

    bool rewardSucceeded = false;
    TopBarSprite* topBar = nullptr;        // child
    zw::Menu* tabMenu = nullptr;           // child while the menu shows
    std::string rewardMessage;
    CharacterSprite* character = nullptr;  // child
    zw::Node* iconBanner = nullptr;        // child once shown; the bridge's strip
    zw::RefPtr<zw::Node> trainingChoice;   // the training choice layer while it may be open
    bool entered = false;                  // the visit has begun
    bool leaving = false;                  // a scene change has been asked for
};
