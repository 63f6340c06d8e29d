// A game scene under test: the engine fixture (headless director, recording audio
// and host, English) over a fresh game state, with helpers to play through the
// typewriter runs and answer the alerts as the player would, and to play a kill
// at any step an outcome takes on disk.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CharacterSprite.h"
#include "CustomAlert.h"
#include "DataManager.h"
#include "EngineTest.h"
#include "TypeWriteSprite.h"
#include "base/AtomicFile.h"
#include "zw/Director.h"
#include "zw/FileUtils.h"
#include "zw/Scene.h"
#include "zw/Settings.h"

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
    // Presses the alert button titled `title` (not a button of the same title under
    // the alert, as the shop's "Buy") and waits until the alert has gone.
    void answer(const std::string& title) {
        advance(0.2);
        zw::Node* button = nullptr;
        for (zw::Node* node : findAllByText(title))
            for (zw::Node* up = node; up && !button; up = up->getParent())
                if (dynamic_cast<CustomAlert*>(up) && isShown(*node)) button = node;
        ASSERT_NE(button, nullptr) << "no alert button \"" << title << "\":\n" << dumpTree();
        tapAt(centreOf(*button));
        advance(0.2);
    }
    // Lets a scene change with a fade run to its end.
    void finishFade() { fastForward(1.1); }
    std::string runningSceneName() const {
        zw::Scene* s = zw::Director::instance().getRunningScene();
        return s ? s->getName() : std::string();
    }

    // Runs `op` in a child process that ends itself, as a kill would, just before
    // its k-th step on disk (k from 1). True when it was ended there, false when
    // `op` finished first.
    bool killedAtStep(int k, const std::function<void()>& op) {
        zw::Settings::instance().close();  // a database connection must not cross a fork
        const pid_t child = fork();
        if (child == 0) {
            zw::Settings::instance().open(dataDir() + "settings.sqlite");
            int step = 0;
            zw::setDurableStepHook([&](const char*) {
                if (++step == k) kill(getpid(), SIGKILL);
            });
            op();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(zw::Settings::instance().open(dataDir() + "settings.sqlite"));
        return WIFSIGNALED(status);
    }
    // The writable folder's files, taken and put back with the store closed.
    std::map<std::string, std::string> saveFiles() const {
        zw::Settings::instance().close();
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dataDir())) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        zw::Settings::instance().open(dataDir() + "settings.sqlite");
        return out;
    }
    void putBack(const std::map<std::string, std::string>& files) const {
        zw::Settings::instance().close();
        for (const auto& e : std::filesystem::directory_iterator(dataDir()))
            if (e.is_regular_file()) std::filesystem::remove(e.path());
        for (const auto& [name, bytes] : files) std::ofstream(dataDir() + name, std::ios::binary) << bytes;
        zw::Settings::instance().open(dataDir() + "settings.sqlite");
    }

    std::vector<std::string> savedSearchPaths;
};
