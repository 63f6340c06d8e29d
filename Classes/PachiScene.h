// The pachinko parlour: the heroine plays on her own. The outcome (win, big win or
// loss) is drawn and stored, with the day the visit takes, while the scene is built;
// the visit is then told in seven lines, and the top bar catches up at the last one.
// Needs: DataManager, TopBarSprite, TypeWriteSprite, Common.
#pragma once

#include <string>
#include <vector>

#include "TypeWriteDelegate.h"
#include "zw/ColorLayer.h"

namespace zw {
class Scene;
}

class TopBarSprite;

class PachiScene : public zw::ColorLayer, public TypeWriteDelegate {
public:
    enum Outcome : int { OutcomeWin = 0, OutcomeBigWin = 1, OutcomeLoss = 2 };
    static constexpr int kStoryTag = 1;
    // The line of the story that tells the gains.
    static constexpr int kResultIndex = 6;

    // A new scene named "Pachi" holding one parlour; the draw is made here.
    static zw::Scene* createScene();
    static PachiScene* create();

    void createBackGround();
    void createTopBar();
    // Draws the outcome and stores its gains or losses.
    void lottery();

    void didStartTypingText(int index, int tag) override;
    void didEndAllTexts(int tag) override;
    void onEnterTransitionDidFinish() override;

    // The story's seven lines in the player's language.
    std::vector<std::string> getStoryTexts() const;
    // Win percentage on a repeated-digit day (11, 22) or another, with or without the luck item.
    static int judgeRate(bool repeatedDigit, bool lucky);

    Outcome getOutcome() const { return outcome; }
    bool getBigChance() const { return bigChance; }
    int getMedalsWon() const { return medalsWon; }
    float getHeartWon() const { return heartWon; }
    const std::string& getResultText() const { return resultText; }
    TopBarSprite* getTopBar() const { return topBar; }

    const char* kindName() const override { return "PachiScene"; }

protected:
    PachiScene();

private:
    void createResultText();

    TopBarSprite* topBar = nullptr;  // child
    bool repeatedDigitDay = false;
    bool bigChance = false;
    Outcome outcome = OutcomeLoss;
    int medalsWon = 0;
    float heartWon = 0.f;
    std::string resultText;
    bool leaving = false;
};
