// A running scene for the shared screen pieces: the engine fixture (headless
// director, recording audio and host, English), a fresh game state, and stand-in
// files for the sounds the pieces play. `layer` is the scene's full-screen layer,
// as every game scene has one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "CharacterSprite.h"
#include "DataManager.h"
#include "EngineTest.h"
#include "zw/FileUtils.h"
#include "zw/ColorLayer.h"
#include "zw/Scene.h"

class ComponentTest : public zwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedSearchPaths = zw::FileUtils::instance().getSearchPaths();
        // The recorder only hears sounds whose files exist.
        const std::string sounds = dataDir() + "sounds/";
        std::filesystem::create_directories(sounds);
        for (const char* name : {"p.mp3", "cancel.mp3", "coin.mp3"})
            ASSERT_TRUE(zw::FileUtils::instance().writeStringToFile("sound", sounds + name));
        zw::FileUtils::instance().addSearchPath(sounds, false);
        DataManager::destroyForTests();
        CharacterSprite::resetLastSeenState();

        scene = zw::Scene::create();
        layer = zw::ColorLayer::create(zw::Color4B(153, 204, 255, 255));
        scene->addChild(layer);
        runScene(scene);
        audio().clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        DataManager::destroyForTests();
        zw::FileUtils::instance().setSearchPaths(savedSearchPaths);
    }

    DataManager* game() { return DataManager::sharedManager(); }
    std::vector<std::string> effects() { return audio().effects(); }

    zw::Scene* scene = nullptr;
    zw::ColorLayer* layer = nullptr;
    std::vector<std::string> savedSearchPaths;
};
