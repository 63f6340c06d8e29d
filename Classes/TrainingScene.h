// One training, and the day it uses up. The outcome is settled while the scene is
// built (success, a big success, the gains, the energy cost, the next day), as one
// grouped change of the game state; the rest only tells it: the training's name
// over her picture at that training, a three-text dialogue and a "Success" /
// "Success!" / "Failed" stamp, then home.
#pragma once

#include <string>

#include "TypeWriteDelegate.h"
#include "zw/ColorLayer.h"

namespace zw {
class Label;
class Scene;
}

class TopBarSprite;

class TrainingScene : public zw::ColorLayer, public TypeWriteDelegate {
public:
    // Outcomes of `result`.
    static constexpr int kFailed = 0;
    static constexpr int kSucceeded = 1;
    static constexpr int kBigSuccess = 2;

    // A new scene named "Training" holding one training scene of kind `trainingIndex`
    // (0..5); the caller replaces the running scene with it.
    static zw::Scene* createScene(int trainingIndex);
    static TrainingScene* create(int trainingIndex);

    virtual bool init(int index);
    // Draws and applies the outcome; runs once, while the scene is built.
    void manage();
    void createTopMenu();
    void createTrainingTitle();
    void createTypeWrite();

    void onEnterTransitionDidFinish() override;
    void didStartTypingText(int index, int tag) override;
    void didEndAllTexts(int tag) override;

    // A big success's gain: 1.5 times, rounded to the nearest, halves away from zero.
    static int bigSuccessGain(int gain);

    int getTrainingIndex() const { return trainingIndex; }
    int getResult() const { return result; }
    const std::string& getResultText() const { return resultText; }
    int getHeartGain() const { return heartGain; }
    int getTechGain() const { return techGain; }
    int getPowerGain() const { return powerGain; }
    TopBarSprite* getTopBar() const { return topBar; }

    const char* kindName() const override { return "TrainingScene"; }

protected:
    TrainingScene() = default;

private:
    // Her at this training, drawn over the white page ("training_back_%d.png").
    void createBackGround();
    void createResultStamp();
    void addShadow(zw::Label* stamp);

    TopBarSprite* topBar = nullptr;  // child
    int trainingIndex = 0;
    int result = kFailed;
    std::string resultText;  // the ability lines of a success
    int heartGain = 0;
    int techGain = 0;
    int powerGain = 0;
    bool typewriteStarted = false;
    bool leaving = false;
};
