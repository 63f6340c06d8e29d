/*
 * Checks drawing without a window: a frame is rendered offscreen, then read back pixel by pixel or
 * saved as an image. The fixture has video running before each test body, so the last test can
 * stop it and start it again. With video stopped, drawing and reading report failure through their
 * results instead of crashing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineTest.h"
#include "zw/Director.h"
#include "zw/Headless.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"

namespace {

class HeadlessVideo : public zwtest::EngineTest {
protected:
    // Kept small so the edges are easy to name; the points read below are in these units.
    zw::Size designSize() const override { return {64, 32}; }
};

TEST_F(HeadlessVideo, DrawsTheRunningSceneOffscreenWithTheOriginBottomLeft) {
    zw::Scene* scene = zw::Scene::create();
    zw::Sprite* red = zw::Sprite::createPlain({16, 8});
    red->setColor(zw::Color3B::RED);
    red->setAnchorPoint({0, 0});
    red->setPosition(0, 0);
    scene->addChild(red);
    runScene(scene);

    ASSERT_TRUE(zw::renderFrame());
    EXPECT_EQ(zw::readHeadlessPixel({1, 1}), zw::Color4B::RED) << "bottom left is red";
    // Just inside the far corner of the 16 x 8 sprite, while x = 17 below is just past its right
    // edge.
    EXPECT_EQ(zw::readHeadlessPixel({15.5f, 7.5f}), zw::Color4B::RED);
    EXPECT_NE(zw::readHeadlessPixel({1, 30}), zw::Color4B::RED) << "top left is not";
    EXPECT_NE(zw::readHeadlessPixel({17, 1}), zw::Color4B::RED);
    // Valid x runs from 0 up to but not including 64, so 64 itself is already outside. Such points
    // read as transparent and are not moved to the nearest pixel.
    for (zw::Vec2 outside : {zw::Vec2(-1, 1), zw::Vec2(64, 1), zw::Vec2(1, 32.5f), zw::Vec2(1, -0.5f)})
        EXPECT_EQ(zw::readHeadlessPixel(outside), zw::Color4B::TRANSPARENT) << outside.x << "," << outside.y;
}

TEST_F(HeadlessVideo, ScreenshotsArePngFilesAndFailuresAreReported) {
    runScene(zw::Scene::create());
    std::string shot = dataDir() + "frame.png";
    ASSERT_TRUE(zw::saveScreenshot(shot));
    std::ifstream in(shot, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG file opens with one byte that is not text, followed by these three letters.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");

    ASSERT_TRUE(zw::saveScreenshot(dataDir() + "made/on/the/way.png")) << "missing folders are made";
    std::ofstream(dataDir() + "blocker") << "a file where a folder should be";
    // "blocker" is a plain file, so the folder the path asks for cannot be made.
    EXPECT_FALSE(zw::saveScreenshot(dataDir() + "blocker/frame.png"));
}

TEST_F(HeadlessVideo, StopsCleanlyAndCanStartAgain) {
    zw::stopHeadlessVideo();
    EXPECT_FALSE(zw::isHeadlessVideoRunning());
    EXPECT_FALSE(zw::renderFrame());
    EXPECT_EQ(zw::readHeadlessPixel({1, 1}), zw::Color4B::TRANSPARENT);
    zw::stopHeadlessVideo();  // twice is fine
    ASSERT_TRUE(zw::startHeadlessVideo({8, 8}));
    EXPECT_TRUE(zw::isHeadlessVideoRunning());
    EXPECT_TRUE(zw::renderFrame());
}

}  // namespace
