// The heroine's room in a running scene: the engine fixture (headless director,
// recording audio, host and reward-video SDK, English) over a fresh game, and
// helpers to enter the room on a given day and event, read through its
// dialogue, answer its alerts and follow its fades to the next scene.
#pragma once

#include <string>
#include <vector>

#include "BreakScene.h"
#include "CharacterSprite.h"
#include "Common.h"
#include "CustomAlert.h"
#include "DataManager.h"
#include "EngineTest.h"
#include "FireBaseBridge.h"
#include "GameScene.h"
#include "TrainingScene.h"
#include "TypeWriteSprite.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Label.h"
#include "zw/Menu.h"
#include "zw/Scene.h"

class RoomTest : public zwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DataManager::destroyForTests();
        CharacterSprite::resetLastSeenState();
        FireBaseBridge::getInstance()->clearHouseAds();
        Common::stopBGM();
        game();  // a new game and its calendar, drawn from the seeded source
    }
    void TearDown() override {
        EngineTest::TearDown();
        DataManager::destroyForTests();
        FireBaseBridge::getInstance()->clearHouseAds();
    }

    DataManager* game() { return DataManager::sharedManager(); }

    // Runs a new room on `day` whose calendar entry is `event` (day 30 keeps its
    // championship); audio records start afresh.
    GameScene* enter(int day, int event) {
        game()->setDay(day);
        if (day != DataManager::kDaysPerGeneration) game()->setDayEvent(static_cast<DayEvent>(event), day);
        audio().clear();
        runScene(GameScene::createScene());
        return room();
    }

    // The room of the running scene, or nullptr once another scene runs.
    GameScene* room() const {
        zw::Scene* scene = zw::Director::instance().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<GameScene*>(scene->getChildren().front());
    }
    TypeWriteSprite* box() const {
        GameScene* r = room();
        return r ? r->getChildByName<TypeWriteSprite>(TypeWriteSprite::kName) : nullptr;
    }
    // The tag of the dialogue on screen, -1 for none.
    int runTag() const { return box() ? box()->getTag() : -1; }
    // Every text of the dialogue on screen, in order; none without one.
    std::vector<std::string> shownTexts() const { return box() ? box()->getTexts() : std::vector<std::string>{}; }
    bool menuShown() const { return room() && room()->getTabMenu() && room()->getTabMenu()->getParent(); }

    // Waits (in one long frame) until the text on screen is typed out.
    void typeOut() {
        TypeWriteSprite* b = box();
        if (!b || b->getEnable()) return;
        stepFrame(static_cast<float>(b->getTextLabel()->getStringLength()) * b->getInterval() + 0.05f);
    }
    // Types out and goes on to the next text (or the end of the run).
    void nextText() {
        typeOut();
        tapAt({320.f, 700.f});
    }
    // Every remaining text of the run on screen (not of a run it leads to).
    void finishRun() {
        zw::RefPtr<TypeWriteSprite> run(box());
        for (int i = 0; i < 20 && run && box() == run.get(); ++i) nextText();
    }

    // The front-most alert of the running scene that is not leaving, or nullptr.
    CustomAlert* alert() const {
        zw::Scene* scene = zw::Director::instance().getRunningScene();
        if (!scene) return nullptr;
        CustomAlert* found = nullptr;
        for (zw::Node* child : scene->getChildren())
            if (auto* a = dynamic_cast<CustomAlert*>(child)) found = a;
        return found;
    }
    int alertTag() const { return alert() ? alert()->getTag() : -1; }
    std::string alertTitle() const { return alert() ? alert()->getTitle() : std::string(); }
    // Presses button `index` of the alert on screen and lets it fade away.
    void answer(int index) {
        CustomAlert* a = alert();
        ASSERT_NE(a, nullptr) << dumpTree();
        advance(0.2);
        ASSERT_TRUE(tapText(a->getButtonTitles().at(static_cast<std::size_t>(index))));
        for (int i = 0; i < 30 && alert() == a; ++i) stepFrame();
    }
    void press(zw::Key key) { zw::Director::instance().getEventDispatcher().keyPressed(key); }

    // The class of the layer that leads `scene`, with the kind of night or the
    // training for those two ("BreakScene 1", "TrainingScene 4").
    static std::string sceneShown(const zw::Scene* scene) {
        if (!scene || scene->getChildren().empty()) return "";
        const zw::Node* layer = scene->getChildren().front();
        if (auto* night = dynamic_cast<const BreakScene*>(layer))
            return "BreakScene " + std::to_string(static_cast<int>(night->getBreakType()));
        if (auto* training = dynamic_cast<const TrainingScene*>(layer))
            return "TrainingScene " + std::to_string(training->getTrainingIndex());
        return layer->kindName();
    }
    static bool sameDestination(const std::string& shown, const std::string& expected) { return shown == expected; }

    // The fade that has been asked for (or began a frame or two ago): to
    // `expected` via `color` over `seconds`, the scenes swapping half-way. Leaves
    // the new scene running.
    void expectFade(const std::string& expected, float seconds, const zw::Color3B& color, const std::string& what) {
        zw::Director& director = zw::Director::instance();
        const zw::Scene* from = director.getRunningScene();
        int frames = 0, swappedAt = -1;
        for (int i = 0; i < 600; ++i) {
            stepFrame();
            const zw::Director::FadeInfo fade = director.getFadeInfo();
            if (!fade.active) break;
            ++frames;
            EXPECT_EQ(fade.color, color) << what;
            if (swappedAt < 0 && fade.shown != from && sameDestination(sceneShown(fade.shown), expected))
                swappedAt = frames;
        }
        const int wanted = static_cast<int>(seconds * 60.f + 0.5f);
        EXPECT_LE(frames, wanted) << what << ": the fade is longer";
        EXPECT_GE(frames, wanted - 3) << what << ": the fade is shorter";
        EXPECT_NEAR(swappedAt + (wanted - frames), wanted / 2, 2) << what << ": the scenes swap at " << swappedAt;
        EXPECT_TRUE(sameDestination(sceneShown(director.getRunningScene()), expected))
            << what << ": " << sceneShown(director.getRunningScene());
    }
};
