// A game scene under test: the engine fixture (headless director, recording audio
// and host, English) over a fresh game state, with helpers to play through the
// typewriter runs and answer the alerts as the player would.
#pragma once

#include <string>
#include <vector>

#include "CharacterSprite.h"
#include "DataManager.h"
#include "EngineTest.h"
#include "TypeWriteSprite.h"
#include "zw/Director.h"
#include "zw/FileUtils.h"
#include "zw/Scene.h"

class SceneTest : public zwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedSearchPaths = zw::FileUtils::instance().getSearchPaths();
        DataManager::destroyForTests();
        CharacterSprite::resetLastSeenState();
    }
    void TearDown() override {
        EngineTest::TearDown();
        DataManager::destroyForTests();
        zw::FileUtils::instance().setSearchPaths(savedSearchPaths);
    }

    DataManager* game() { return DataManager::sharedManager(); }

    // Content files of this test, found before the game's own (write before game()).
    void writeContent(const std::string& name, const std::string& plistBody) {
        const std::string folder = dataDir() + "content/";
        zw::FileUtils::instance().createDirectory(folder);
        const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + plistBody +
                                 "\n</plist>\n";
        ASSERT_TRUE(zw::FileUtils::instance().writeStringToFile(text, folder + name));
        zw::FileUtils::instance().addSearchPath(folder, true);
    }

    zw::ValueMap readWritable(const std::string& name) const {
        return zw::FileUtils::instance().getValueMapFromFile(dataDir() + name);
    }

    TypeWriteSprite* textBox() const { return dynamic_cast<TypeWriteSprite*>(findByName(TypeWriteSprite::kName)); }
    // The texts of the run on screen; empty when there is none.
    std::vector<std::string> runTexts() const {
        TypeWriteSprite* box = textBox();
        return box ? box->getTexts() : std::vector<std::string>();
    }
    // Taps through the run on screen, each text once it has typed, until its box is gone.
    void finishRun() {
        for (int i = 0; i < 200 && textBox(); ++i) {
            if (textBox()->getEnable()) {
                tapAt({10.f, 10.f});
            } else {
                fastForward(0.1);
            }
        }
        ASSERT_EQ(textBox(), nullptr) << "the run did not end:\n" << dumpTree();
    }
    // Time in frames of 0.1 s, for waits whose frames do not matter.
    void fastForward(double seconds) {
        for (double t = 0.0; t + 1e-6 < seconds; t += 0.1) stepFrame(0.1f);
    }
    // Presses the alert button titled `title` and waits until the alert has gone.
    void answer(const std::string& title) {
        advance(0.2);
        ASSERT_TRUE(tapText(title));
        advance(0.2);
    }
    // Lets a scene change with a fade run to its end.
    void finishFade() { fastForward(1.1); }
    std::string runningSceneName() const {
        zw::Scene* s = zw::Director::instance().getRunningScene();
        return s ? s->getName() : std::string();
    }

    std::vector<std::string> savedSearchPaths;
};
