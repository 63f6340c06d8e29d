// Skeleton trees from files and their timelines played as actions: the pose at
// a given time, looped and once, from a start frame.
#include <gtest/gtest.h>

#include <fstream>

#include "EngineTest.h"
#include "zw/Scene.h"
#include "zw/Skeleton.h"
#include "zw/Sprite.h"

namespace {

using zw::Node;
using zw::Skeleton;
using zw::SkeletonTimeline;

// 10 frames a second, 20 frames: "arm" moves x 0 -> 100 -> 0 and turns 0 -> 90
// over the first half; the root fades over the whole.
const char* const kTimelineFile = R"(<skeleton fps="10">
  <node name="root" width="50" height="50">
    <node name="arm" x="0" y="5"/>
  </node>
  <timeline name="wave" frames="20" loop="false">
    <track node="arm">
      <key frame="0" x="0" rot="0"/><key frame="10" x="100" rot="90"/><key frame="20" x="0"/>
    </track>
    <track node="root"><key frame="0" opacity="255"/><key frame="20" opacity="55"/></track>
  </timeline>
</skeleton>)";

class SkeletonTest : public zwtest::EngineTest {
protected:
    std::string writeFile(const std::string& name, const std::string& text) {
        std::string path = dataDir() + name;
        std::ofstream(path) << text;
        return path;
    }

    // A running scene holding the tree of `file`, with its timeline started.
    Node* play(const std::string& file, SkeletonTimeline*& timeline) {
        Node* tree = Skeleton::createNode(file);
        if (!tree) return nullptr;
        zw::Scene* scene = zw::Scene::create();
        scene->addChild(tree);
        runScene(scene);  // drains the release pool: make the timeline afterwards
        timeline = Skeleton::createTimeline(file);
        if (!timeline) return nullptr;
        tree->runAction(timeline);
        return tree;
    }
};

TEST_F(SkeletonTest, BuildsTheSampleTree) {
    Node* pip = Skeleton::createNode("gallery/pip.csb");
    ASSERT_NE(pip, nullptr);
    EXPECT_EQ(pip->getName(), "Pip");
    EXPECT_EQ(pip->getContentSize(), zw::Size(200, 300));
    EXPECT_EQ(pip->getAnchorPoint(), zw::Vec2(0.5f, 0.5f));
    auto* body = dynamic_cast<zw::Sprite*>(pip->getChildByName("body"));
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->getTexture()->isPlaceholder());
    EXPECT_EQ(body->getLocalZOrder(), 1);
    EXPECT_EQ(body->getAnchorPoint(), zw::Vec2(0.5f, 0.f));
    Node* arm = body->getChildByName("arm_l");
    ASSERT_NE(arm, nullptr);
    EXPECT_FLOAT_EQ(arm->getRotation(), 12.f);
    EXPECT_EQ(arm->getLocalZOrder(), -1);
    EXPECT_NE(body->getChildByName("head"), nullptr);
    // Drawing order follows z: the shadow (z -1) first.
    EXPECT_EQ(pip->getChildren().front()->getName(), "shadow");
    SkeletonTimeline* timeline = Skeleton::createTimeline("gallery/pip.csb");
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getEndFrame(), 60);
    EXPECT_TRUE(timeline->isLooping());
}

TEST_F(SkeletonTest, PlaysOnceAndHoldsTheLastPose) {
    SkeletonTimeline* timeline = nullptr;
    Node* tree = play(writeFile("wave.csb", kTimelineFile), timeline);
    ASSERT_NE(tree, nullptr);
    timeline->gotoFrameAndPlay(0, false);
    Node* arm = tree->getChildByName("arm");
    advance(0.5);  // frame 5
    EXPECT_NEAR(arm->getPositionX(), 50.f, 0.01f);
    EXPECT_NEAR(arm->getRotation(), 45.f, 0.01f);
    EXPECT_FLOAT_EQ(arm->getPositionY(), 5.f);  // no key sets y
    EXPECT_EQ(tree->getOpacity(), 205);
    advance(1.0);  // frame 15: rotation holds after its last key
    EXPECT_NEAR(arm->getPositionX(), 50.f, 0.01f);
    EXPECT_FLOAT_EQ(arm->getRotation(), 90.f);
    advance(1.0);  // past the end
    EXPECT_FLOAT_EQ(arm->getPositionX(), 0.f);
    EXPECT_EQ(tree->getOpacity(), 55);
    EXPECT_EQ(tree->getNumberOfRunningActions(), 0u);
}

TEST_F(SkeletonTest, LoopsBackToTheStartFrame) {
    SkeletonTimeline* timeline = nullptr;
    Node* tree = play(writeFile("wave.csb", kTimelineFile), timeline);
    ASSERT_NE(tree, nullptr);
    Node* arm = tree->getChildByName("arm");
    timeline->gotoFrameAndPlay(10, true);
    EXPECT_FLOAT_EQ(arm->getPositionX(), 100.f);  // shown at once
    advance(0.5);                                  // frame 15
    EXPECT_NEAR(arm->getPositionX(), 50.f, 0.01f);
    advance(0.8);  // frame 23 -> wraps to 13
    EXPECT_NEAR(arm->getPositionX(), 70.f, 0.05f);
    EXPECT_EQ(tree->getNumberOfRunningActions(), 1u);
    timeline->gotoFrameAndPause(0);
    advance(1.0);
    EXPECT_FLOAT_EQ(arm->getPositionX(), 0.f);
}

TEST_F(SkeletonTest, MalformedOrMissingFilesGiveNothing) {
    logs().clear();
    EXPECT_EQ(Skeleton::createNode(writeFile("bad.csb", "<skeleton><node name='a'>")), nullptr);
    EXPECT_EQ(Skeleton::createNode("gallery/no_such.csb"), nullptr);
    EXPECT_EQ(logs().lines().size(), 2u);
    // A tree without a timeline.
    std::string still = writeFile("still.csb", "<skeleton><node name='a' width='1' height='1'/></skeleton>");
    EXPECT_NE(Skeleton::createNode(still), nullptr);
    EXPECT_EQ(Skeleton::createTimeline(still), nullptr);
    // A timeline run on a tree that lacks its parts only logs.
    zw::Scene* scene = zw::Scene::create();
    Node* other = Node::create();
    scene->addChild(other);
    runScene(scene);
    SkeletonTimeline* timeline = Skeleton::createTimeline(writeFile("wave.csb", kTimelineFile));
    ASSERT_NE(timeline, nullptr);
    other->runAction(timeline);
    advance(0.5);
    EXPECT_TRUE(logs().contains("no part named 'arm'"));
}

}  // namespace
