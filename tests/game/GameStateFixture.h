// A fresh game per test: its own writable folder and settings store, English,
// a seeded random source and no game state yet. relaunch() plays the next start
// of the program over the same folder and store.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DataManager.h"
#include "zw/Device.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Random.h"
#include "zw/Settings.h"

class GameStateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zwoop_game_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        savedSearchPaths = zw::FileUtils::instance().getSearchPaths();
        zw::FileUtils::instance().setWritablePath(dir);
        ASSERT_TRUE(zw::Settings::instance().open(dir + "settings.sqlite"));
        zw::setLanguageOverride("en");
        zw::setRandomSource(zw::makeSeededSource(7));
        DataManager::destroyForTests();
    }

    void TearDown() override {
        DataManager::destroyForTests();
        zw::Settings::instance().close();
        zw::FileUtils::instance().setSearchPaths(savedSearchPaths);
        zw::setRandomSource(nullptr);
        zw::setLanguageOverride("");
        std::filesystem::remove_all(dir);
    }

    // Uses `values` for the next draws (then the lower bound); returns the source.
    zw::ScriptedSource* script(std::vector<int> values) {
        auto src = std::make_unique<zw::ScriptedSource>(std::move(values));
        zw::ScriptedSource* raw = src.get();
        zw::setRandomSource(std::move(src));
        return raw;
    }

    DataManager* game() { return DataManager::sharedManager(); }

    // The next start of the program: a new instance over the same folder and store.
    DataManager* relaunch() {
        DataManager::destroyForTests();
        zw::Settings::instance().close();
        EXPECT_TRUE(zw::Settings::instance().open(dir + "settings.sqlite"));
        return DataManager::sharedManager();
    }

    // Content files of this test, found before the game's own (write before game()).
    void useContentFolder() {
        std::filesystem::create_directories(dir + "content");
        zw::FileUtils::instance().addSearchPath(dir + "content", true);
    }
    void writeContent(const std::string& name, const std::string& plistBody) {
        writeFile(dir + "content/" + name, plistBody);
    }
    static void writeFile(const std::string& path, const std::string& plistBody);
    zw::ValueMap readWritable(const std::string& name) const {
        return zw::FileUtils::instance().getValueMapFromFile(dir + name);
    }
    std::string writableText(const std::string& name) const {
        return zw::FileUtils::instance().getStringFromFile(dir + name);
    }
    bool writableExists(const std::string& name) const { return std::filesystem::exists(dir + name); }

    std::string dir;
    std::vector<std::string> savedSearchPaths;
    zw::LogCapture quiet{true};  // development lines stay out of the test output
};

inline void GameStateFixture::writeFile(const std::string& path, const std::string& plistBody) {
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + plistBody +
                             "\n</plist>\n";
    ASSERT_TRUE(zw::FileUtils::instance().writeStringToFile(text, path));
}
