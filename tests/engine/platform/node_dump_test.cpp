/*
 * Checks the text dumps of nodes: a tree built by hand, a single line full of characters that need
 * escaping, and the director's running scene. Talker overrides describe(), which gives its line a
 * text field that plain nodes go without. The first two tests compare the complete output, so a
 * change of field order, number format or spacing fails them. The third works on the shared
 * Director and resets it before and after.
 */
#include <gtest/gtest.h>

#include "zw/Director.h"
#include "zw/Node.h"
#include "zw/NodeDump.h"
#include "zw/Ref.h"
#include "zw/Scene.h"

namespace {

// A node with something to say, as a label would.
class Talker : public zw::Node {
public:
    static Talker* create(std::string text) {
        auto* t = new Talker(std::move(text));
        t->autorelease();
        return t;
    }
    const char* kindName() const override { return "Talker"; }
    std::string describe() const override { return text_; }

private:
    explicit Talker(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

TEST(NodeDump, OneLinePerNodeIndentedInDrawingOrder) {
    zw::RefPtr<zw::Node> root = zw::Node::create();
    root->setName("root");
    root->setContentSize({640, 1136});

    zw::Node* back = zw::Node::create();
    back->setName("back");
    back->setPosition(12.5f, -0.001f);  // rounds to "-0": shown as 0
    back->setOpacity(128);
    back->setVisible(false);
    zw::Node* front = Talker::create("Day 3");
    front->setName("front");
    front->setTag(7);
    // 1/3 comes out as 0.33 while 12.5 above stays 12.5: two decimals at most, with no trailing
    // zeros.
    front->setPosition(1.0f / 3.0f, 100.f);
    front->setContentSize({200.25f, 40.f});
    // Added first but with the higher z order, so the dump must sort by z order rather than by
    // order of adding.
    root->addChild(front, 2);
    root->addChild(back, -1);  // added later, drawn first
    back->addChild(zw::Node::create());

    EXPECT_EQ(zw::dumpNodeTree(*root),
              "Node name=\"root\" tag=-1 pos=(0,0) size=(640,1136) opacity=255 visible=yes\n"
              "  Node name=\"back\" tag=-1 pos=(12.5,0) size=(0,0) opacity=128 visible=no\n"
              "    Node name=\"\" tag=-1 pos=(0,0) size=(0,0) opacity=255 visible=yes\n"
              "  Talker name=\"front\" tag=7 pos=(0.33,100) size=(200.25,40) opacity=255 visible=yes "
              "text=\"Day 3\"\n");
}

TEST(NodeDump, TextsAndNamesStayOnOneLine) {
    zw::RefPtr<Talker> t = Talker::create("line one\nsaid \"hi\"\t\\ \x01 心技体");
    t->setName("a\"b");
    EXPECT_EQ(zw::dumpNodeLine(*t),
              "Talker name=\"a\\\"b\" tag=-1 pos=(0,0) size=(0,0) opacity=255 visible=yes "
              "text=\"line one\\nsaid \\\"hi\\\"\\t\\\\ \\x01 心技体\"");
}

TEST(NodeDump, RunningSceneOrNone) {
    zw::Director& d = zw::Director::instance();
    d.reset();
    EXPECT_EQ(zw::dumpRunningScene(), "(no running scene)\n");
    zw::Scene* scene = zw::Scene::create();
    scene->addChild(Talker::create("hello"));
    d.runWithScene(scene);
    d.stepFrame(1.f / 60.f);
    std::string dump = zw::dumpRunningScene();
    // rfind with position 0 can match only at the very start, which makes this a starts-with
    // check.
    EXPECT_EQ(dump.rfind("Scene ", 0), 0u) << dump;
    EXPECT_NE(dump.find("\n  Talker name=\"\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=\"hello\""), std::string::npos) << dump;
    d.reset();
}

}  // namespace
