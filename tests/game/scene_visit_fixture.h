// A day visit away from home (the secret gym, the parlour) on a fresh game: the
// engine fixture, a new game state made before the test scripts its draws, and
// helpers to read typewriter runs and look at the top bar.
#pragma once

#include <string>
#include <vector>

#include "Common.h"
#include "DataManager.h"
#include "EngineTest.h"
#include "TypeWriteSprite.h"
#include "zw/Director.h"
#include "zw/Label.h"
#include "zw/Scene.h"

class VisitTest : public zwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DataManager::destroyForTests();
        game();  // the new game's own draws come before the ones a test scripts
        Common::stopBGM();
    }
    void TearDown() override {
        EngineTest::TearDown();
        DataManager::destroyForTests();
    }

    DataManager* game() { return DataManager::sharedManager(); }
    void setAbilities(int value) {
        game()->setHeart(value);
        game()->setTech(value);
        game()->setPower(value);
    }
    void setLuckItem(bool owned) { game()->addItem("7", (owned ? 1 : 0) - game()->getItemCount("7")); }

    // The scene's own layer: the first child of the scene the factory made.
    template <class Layer>
    Layer* enter(zw::Scene* scene) {
        auto* layer = dynamic_cast<Layer*>(scene->getChildren().front());
        runScene(scene);
        return layer;
    }

    TypeWriteSprite* box() const { return dynamic_cast<TypeWriteSprite*>(findByName(TypeWriteSprite::kName)); }
    // Waits until the box's current text shows in full.
    void waitForText() {
        for (int i = 0; i < 200 && box() && !box()->getEnable(); ++i) advance(0.05);
        ASSERT_TRUE(box() && box()->getEnable()) << dumpTree();
    }
    // Taps through every text of the box on screen, until it has gone.
    void readAll() {
        for (int guard = 0; box() && guard < 20; ++guard) {
            waitForText();
            const zw::Size screen = zw::Director::instance().getWinSize();
            tapAt({screen.width / 2.f, screen.height / 2.f});
        }
        EXPECT_EQ(box(), nullptr);
    }
    std::string labelText(const std::string& name) const {
        auto* label = dynamic_cast<zw::Label*>(findByName(name));
        return label ? label->getString() : "(no label " + name + ")";
    }
    std::string runningSceneName() const { return zw::Director::instance().getRunningScene()->getName(); }
    int count(const std::string& effect) {
        int n = 0;
        for (const std::string& e : audio().effects()) n += e == effect;
        return n;
    }
};
