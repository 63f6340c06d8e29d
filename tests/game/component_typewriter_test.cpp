// The typewriter box: letter timing, when it becomes ready, taps passing through
// while it types, its sounds and reports in order, and the end of its list.
#include <string>
#include <vector>

#include "TypeWriteSprite.h"
#include "component_fixture.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Label.h"
#include "zw/Sprite.h"

namespace {

// Writes every report as text; can remove the box when the list ends, as scenes do.
struct Reports : TypeWriteDelegate {
    std::vector<std::string> lines;
    // While null, the box stays in place after its last text.
    zw::Node* removeFrom = nullptr;
    void didStartTypingText(int index, int tag) override {
        lines.push_back("start " + std::to_string(index) + " tag " + std::to_string(tag));
    }
    void didEndAllTexts(int tag) override {
        lines.push_back("end tag " + std::to_string(tag));
        // This runs inside the box's own report, so the box has to survive being taken out of its
        // parent in the middle of that call.
        if (removeFrom) removeFrom->removeChildByName("Type");
    }
};

class TypewriterTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        // Counts the taps that reach the room under the box.
        zw::TouchListener* below = zw::TouchListener::create();
        // Returning true claims the tap. The count therefore rises only for taps that the box in
        // front has let through.
        below->onTouchBegan = [this](const zw::Touch&) {
            ++tapsBelow;
            return true;
        };
        zw::Director::instance().getEventDispatcher().addTouchListener(below, layer);
    }

    // Tag and delegate are set before startTypewrite, because the report for text 0 is made during
    // that call. With either set later, the first line would be missing or carry the wrong tag.
    TypeWriteSprite* start(const std::vector<std::string>& texts, int tag = 0) {
        TypeWriteSprite* box = TypeWriteSprite::create(layer->getContentSize().width, texts);
        box->setTag(tag);
        box->setDelegate(&reports);
        box->setPosition(layer->getContentSize().width / 2.f, box->getBoundingBox().size.height / 2.f);
        layer->addChild(box);
        box->startTypewrite();
        return box;
    }
    void tap() { tapAt({320.f, 600.f}); }
    static bool shows(const TypeWriteSprite* box, int i) {
        const zw::Sprite* letter = box->getTextLabel()->getLetter(i);
        // A missing letter sprite counts as not shown, and so does one that is only partly faded
        // in.
        return letter && letter->getDisplayedOpacity() == 255;
    }

    Reports reports;
    int tapsBelow = 0;
};

// Each letter is looked at 5 ms before and 5 ms after it is due, so letter 1 must be hidden at
// 0.045 s and visible at 0.055 s. The box must stay unready until just before letter 4, the last,
// due at 0.2 s.
TEST_F(TypewriterTest, LetterIShowsIIntervalsInAndTheBoxIsReadyAtTheLast) {
    TypeWriteSprite* box = start({"Hello"});
    EXPECT_EQ(box->getName(), "Type");
    EXPECT_FLOAT_EQ(box->getBoundingBox().size.width, 640.f);

    double now = 0.0;
    for (int i = 0; i < 5; ++i) {
        const double due = 0.05 * i;
        // Letter 0 is due at once, so there is no earlier moment to check.
        if (i > 0) {
            // advance takes a step, not a point in time, so `now` keeps the time reached and the
            // difference is passed.
            advance(due - 0.005 - now);
            now = due - 0.005;
            EXPECT_FALSE(shows(box, i)) << "letter " << i << " early";
            EXPECT_FALSE(box->getEnable());
        }
        advance(due + 0.005 - now);
        now = due + 0.005;
        EXPECT_TRUE(shows(box, i)) << "letter " << i << " late";
        EXPECT_EQ(box->getTextLabel()->getLetter(i)->getDisplayedColor(), zw::Color3B::BLACK);
    }
    EXPECT_TRUE(box->getEnable());
    ASSERT_NE(box->getNextLabel(), nullptr);
    EXPECT_EQ(box->getNextLabel()->getString(), "NEXT>");
}

TEST_F(TypewriterTest, TapsPassThroughWhileTyping) {
    TypeWriteSprite* box = start({"Hello", "World"});
    // The last of five letters is due at 0.2 s, so at 0.1 s the box is still typing; the further
    // 0.2 s below takes it past that point.
    advance(0.1);
    tap();
    EXPECT_EQ(tapsBelow, 1);
    EXPECT_EQ(box->getIndex(), 0);
    EXPECT_TRUE(effects().empty());

    advance(0.2);
    tap();
    EXPECT_EQ(tapsBelow, 1) << "a ready box claims the tap";
    EXPECT_EQ(box->getIndex(), 1);
}

TEST_F(TypewriterTest, SpaceAndEnterGoOnLikeATapAndOnlyWhenReady) {
    int keysBelow = 0;
    zw::KeyListener* below = zw::KeyListener::create();
    // The result is true for every key, so each one that gets past the box is counted and claimed.
    below->onKeyPressed = [&](zw::Key) { return ++keysBelow > 0; };
    zw::EventDispatcher& events = zw::Director::instance().getEventDispatcher();
    events.addKeyListener(below, layer);
    TypeWriteSprite* box = start({"Ab", "Cd", "Ef"}, 2);
    events.keyPressed(zw::Key::Space);  // still typing: the key goes on below
    EXPECT_EQ(box->getIndex(), 0);
    EXPECT_EQ(keysBelow, 1);
    // A two-letter text has its last letter at 0.05 s, so 0.1 s is enough to make the box ready.
    advance(0.1);
    events.keyPressed(zw::Key::Digit1);  // not one of its keys
    EXPECT_EQ(box->getIndex(), 0);
    events.keyPressed(zw::Key::Space);
    EXPECT_EQ(box->getIndex(), 1);
    advance(0.1);
    events.keyPressed(zw::Key::Enter);
    advance(0.1);
    events.keyPressed(zw::Key::Enter);
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"start 0 tag 2", "start 1 tag 2", "start 2 tag 2", "end tag 2"}));
    // One p.mp3 for each step to another text, and cancel.mp3 for the key that ends the list.
    EXPECT_EQ(effects(), (std::vector<std::string>{"p.mp3", "p.mp3", "cancel.mp3"}));
    // The Space pressed while typing and the Digit1; the other three keys were claimed by the box.
    EXPECT_EQ(keysBelow, 2);
}

TEST_F(TypewriterTest, TextEndingInALineBreakIsReadyAtThatPosition) {
    TypeWriteSprite* box = start({"Hi\n"});  // the break is position 2
    // The break shows no letter but still takes its interval: position 2 is due at 2 x 0.05 = 0.1
    // s, checked at 0.095 s and 0.105 s.
    advance(0.095);
    EXPECT_FALSE(box->getEnable());
    advance(0.01);
    EXPECT_TRUE(box->getEnable());
}

TEST_F(TypewriterTest, SoundsAndReportsComeInOrderAndAFinishedBoxCanBeReenabled) {
    TypeWriteSprite* box = start({"Ab", "Cd"}, 7);
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"start 0 tag 7"}));
    advance(0.1);
    tap();
    EXPECT_EQ(effects(), (std::vector<std::string>{"p.mp3"}));
    EXPECT_EQ(reports.lines.back(), "start 1 tag 7");
    // Going on to the next text takes back both the readiness and the NEXT label until that text
    // is typed out.
    EXPECT_FALSE(box->getEnable());
    EXPECT_EQ(box->getNextLabel(), nullptr);

    advance(0.1);
    tap();
    EXPECT_EQ(effects(), (std::vector<std::string>{"p.mp3", "cancel.mp3"}));
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"start 0 tag 7", "start 1 tag 7", "end tag 7"}));

    // Finished: taps go on below until the owner enables the box again.
    tap();
    EXPECT_EQ(tapsBelow, 1);
    // Disabling twice must not add up: the single enable that follows is enough to make the box
    // take taps again.
    box->setEnable(false);
    box->setEnable(false);
    box->setEnable(true);
    tap();
    // The index goes on past the end of a two-text list, and the extra tap reports the end a
    // second time. That makes four lines: two starts and two ends.
    EXPECT_EQ(box->getIndex(), 3);
    EXPECT_EQ(reports.lines.back(), "end tag 7");
    EXPECT_EQ(reports.lines.size(), 4u);
}

TEST_F(TypewriterTest, NothingToTypeIsReadyAtOnceAndEndsOnTheNextTap) {
    struct Case {
        const char* what;
        std::vector<std::string> texts;
        std::vector<std::string> sounds;
    };
    // The sound tells which way the tap went: cancel.mp3 when no text is left, p.mp3 when the
    // empty first text gives way to "Next".
    const Case cases[] = {
        {"one text only", {"Ok"}, {"cancel.mp3"}},
        {"an empty text", {""}, {"cancel.mp3"}},
        {"an empty text before another", {"", "Next"}, {"p.mp3"}},
        {"no text at all", {}, {"cancel.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio().clear();
        reports = Reports();
        // Where the tap ends the list, the box is removed during its own tap handling.
        reports.removeFrom = layer;
        TypeWriteSprite* box = start(c.texts, 2);
        stepFrame();
        // The empty list is tested first, so texts[0] is read only when there is one. Only "Ok"
        // needs typing time; the other cases must be ready after the single frame above.
        if (!c.texts.empty() && !c.texts[0].empty()) advance(0.1);
        ASSERT_TRUE(box->getEnable());
        tap();
        EXPECT_EQ(effects(), c.sounds);
        // Needed for the case that went on to "Next", whose box is still on the layer; in the
        // others the end report has already removed it.
        layer->removeChildByName("Type");
    }
    // Every tap was claimed by a box, even those during which the box was removed.
    EXPECT_EQ(tapsBelow, 0);
}

}  // namespace
