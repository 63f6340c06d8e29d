// The modal alert: its width and button layouts on narrow and wide screens, the
// touches it blocks, the two reports of a press and none when it leaves without
// one, and the null-ended list of button titles.
#include <string>
#include <vector>

#include "CustomAlert.h"
#include "component_fixture.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Menu.h"
#include "zw/Sprite.h"

namespace {

// Writes both callbacks into one list of strings, so a single comparison covers their kind, order,
// number and values. "clicked 3 1" means tag 3 and the button at index 1.
struct Reports : CustomAlertDelegate {
    std::vector<std::string> lines;
    void clickedButtonAtIndex(int tag, int index) override {
        lines.push_back("clicked " + std::to_string(tag) + " " + std::to_string(index));
    }
    void didDismissWithButtonIndex(int tag, int index) override {
        lines.push_back("dismissed " + std::to_string(tag) + " " + std::to_string(index));
    }
};

// Shows alerts that report to a recorder owned by the fixture. The alert returned by showAlert
// leaves the scene after a press or a dismissal, so tests read from it before letting that time
// pass and look for its text afterwards.
class AlertTest : public ComponentTest {
protected:
    CustomAlert* showAlert(std::vector<std::string> titles, int tag = 3) {
        CustomAlert* alert = CustomAlert::create("Title", "Message", tag, &reports, titles);
        alert->show();
        advance(0.2);  // the box has popped in
        return alert;
    }
    Reports reports;
};

// ---- layout on two screen widths -------------------------------------------

class AlertLayout : public AlertTest, public ::testing::WithParamInterface<float> {
protected:
    // The height follows the width at the same proportions, so 1280 gives 2272 and the two runs
    // differ in size but not in shape.
    zw::Size designSize() const override { return {GetParam(), GetParam() * 1136.f / 640.f}; }
};

TEST_P(AlertLayout, WidthAndButtonRowsAndColumns) {
    const float screen = GetParam();
    // 512 is 0.8 of the narrow screen. The same share of 1280 would be 1024, so the 800 expected
    // there shows that the box does not keep growing with the screen.
    const float width = screen == 640.f ? 512.f : 800.f;
    struct Case {
        std::vector<std::string> titles;
        float buttonWidth;
        bool column;
    };
    // At width 512, one button is 256 wide and two are about 170.7 each. Three of that size with
    // two gaps of 10 would need 532, more than the box, and three titles are expected in a column
    // 358.4 wide.
    const Case cases[] = {
        {{"OK"}, width / 2.f, false},
        {{"Yes", "No"}, width / 3.f, false},
        {{"Review", "Later", "Never"}, width * 0.7f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titles.size());
        CustomAlert* alert = showAlert(c.titles);
        EXPECT_FLOAT_EQ(alert->getWidth(), width);
        zw::Node* frame = alert->getFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_FLOAT_EQ(frame->getContentSize().width, width);
        const zw::Vec2 centre = centreOf(*frame);
        EXPECT_NEAR(centre.x, screen / 2.f, 0.01f);
        EXPECT_NEAR(centre.y, designSize().height / 2.f, 0.01f);

        auto* menu = dynamic_cast<zw::Menu*>(frame->getChildByTag(CustomAlert::kMenuTag));
        ASSERT_NE(menu, nullptr);
        const auto& items = menu->getChildren();
        ASSERT_EQ(items.size(), c.titles.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The tag is the position in the title list, so the order of the titles must match the
            // order of the items.
            EXPECT_EQ(items[i]->getTag(), static_cast<int>(i));
            EXPECT_FLOAT_EQ(items[i]->getContentSize().width, c.buttonWidth);
            EXPECT_FLOAT_EQ(items[i]->getContentSize().height, width / 10.f);
            if (i == 0) continue;
            const zw::Vec2 a = items[i - 1]->getPosition(), b = items[i]->getPosition();
            if (c.column) {
                EXPECT_FLOAT_EQ(a.x, b.x);
                // Each button is a tenth of the box high with a gap of 10, so at width 512
                // neighbours are 51.2 + 10 = 61.2 apart. The difference is positive because y
                // grows upwards and the earlier button is higher.
                EXPECT_NEAR(a.y - b.y, width / 10.f + 10.f, 0.01f) << "stacked, the first on top";
            } else {
                EXPECT_FLOAT_EQ(a.y, b.y);
                EXPECT_NEAR(b.x - a.x, c.buttonWidth + 10.f, 0.01f) << "side by side, in order";
            }
        }
        // Title, message and buttons with 50 above, between and below them.
        const zw::Size menuSize = alert->calculateMenuHeight(menu);
        // The sum begins with the gaps below and above the menu, and the loop adds each other
        // child with one gap. With a title and a message that makes four gaps, 200 in all, plus
        // the heights.
        float expected = 50.f + menuSize.height + 50.f;
        for (zw::Node* node : frame->getChildren())
            if (node != menu) expected += node->getBoundingBox().size.height + 50.f;
        EXPECT_NEAR(frame->getContentSize().height, expected, 0.01f);
        // The menu's position is its centre, so half its height is taken off to reach the lower
        // edge.
        EXPECT_NEAR(menu->getPositionY() - menuSize.height / 2.f, 50.f, 0.01f);

        alert->removeFromParent();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, AlertLayout, ::testing::Values(640.f, 1280.f));

// ---- touches and reports ---------------------------------------------------

TEST_F(AlertTest, TouchesOutsideItsButtonsReachNothingBelow) {
    int pressedBelow = 0;
    zw::Sprite* look = zw::Sprite::createPlain({200.f, 80.f});
    zw::MenuItemSprite* below = zw::MenuItemSprite::create(look, nullptr, [&](zw::MenuItem*) { ++pressedBelow; });
    below->setPosition(320.f, 150.f);
    layer->addChild(zw::Menu::create({below}));
    tapAt({320.f, 150.f});
    // This press before the alert proves that the button below works and sits where it is tapped;
    // otherwise an unchanged count later would prove nothing.
    ASSERT_EQ(pressedBelow, 1);

    showAlert({"Yes", "No"});
    // The three points are on the covered button, near a corner outside the box, and at the middle
    // of the screen inside the box but away from its buttons.
    for (zw::Vec2 p : {zw::Vec2(320.f, 150.f), zw::Vec2(20.f, 20.f), zw::Vec2(320.f, 568.f)}) tapAt(p);
    EXPECT_EQ(pressedBelow, 1);
    EXPECT_TRUE(reports.lines.empty());
}

TEST_F(AlertTest, APressIsReportedAtOnceAndAgainWhenTheAlertHasGone) {
    CustomAlert* alert = showAlert({"Yes", "No"}, 3);
    ASSERT_TRUE(tapText("No"));
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"clicked 3 1"}));
    // A second press while it fades is no second answer.
    tapText("Yes");
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"clicked 3 1"}));
    // Read while the alert is still fading, because after the next advance the pointer may no
    // longer lead to a live alert.
    EXPECT_EQ(alert->getButtonIndex(), 1);

    advance(0.1);
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"clicked 3 1", "dismissed 3 1"}));
    EXPECT_EQ(findByText("Message"), nullptr);
}

TEST_F(AlertTest, EnterIsTheFirstButtonEscapeTheLastAndNoKeyPassesBelow) {
    int keysBelow = 0;
    zw::KeyListener* below = zw::KeyListener::create();
    // The expression counts the key and returns true in one go, since the count is above zero
    // after the increment.
    below->onKeyPressed = [&](zw::Key) { return ++keysBelow > 0; };
    zw::EventDispatcher& events = zw::Director::instance().getEventDispatcher();
    events.addKeyListener(below, layer);
    struct Case {
        std::vector<std::string> titles;
        zw::Key key;
        int button;
    };
    // Escape stands for the last title, so its index is the number of titles less one: 1, 2 and 0
    // here. With a single button, Enter and Escape choose the same one.
    const Case cases[] = {
        {{"Yes", "No"}, zw::Key::Enter, 0},
        {{"Yes", "No"}, zw::Key::Escape, 1},
        {{"Yes", "Don't ask again", "Maybe later"}, zw::Key::Escape, 2},
        {{"OK"}, zw::Key::Escape, 0},
    };
    for (const Case& c : cases) {
        reports.lines.clear();
        showAlert(c.titles);
        for (zw::Key other : {zw::Key::Space, zw::Key::Digit1, zw::Key::Left}) events.keyPressed(other);
        // Keys without a meaning for the alert must neither answer it nor, as the count after the
        // loop shows, reach the listener below.
        EXPECT_TRUE(reports.lines.empty());
        events.keyPressed(c.key);
        events.keyPressed(zw::Key::Enter);  // while it fades: no second answer
        advance(0.2);
        const std::string button = std::to_string(c.button);
        EXPECT_EQ(reports.lines, (std::vector<std::string>{"clicked 3 " + button, "dismissed 3 " + button}));
    }
    EXPECT_EQ(keysBelow, 0);
    // The listener has to be shown working at the end, or the zero above could come from one that
    // never receives anything.
    events.keyPressed(zw::Key::Enter);
    EXPECT_EQ(keysBelow, 1) << "with the alert gone, keys reach the scene again";
}

TEST_F(AlertTest, LeavingWithoutAPressReportsNothing) {
    showAlert({"Yes", "No"}, 5);
    zw::Director::instance().replaceScene(zw::Scene::create());
    // The scene change needs a frame to take effect, and the first alert goes with the old scene.
    stepFrame();
    EXPECT_TRUE(reports.lines.empty()) << "torn down with its scene";

    showAlert({"Yes", "No"}, 6)->dismiss();
    // A press is reported as dismissed within 0.1 seconds in the test above, so 0.3 leaves enough
    // time for an unwanted report to arrive.
    advance(0.3);
    EXPECT_TRUE(reports.lines.empty()) << "closed by code";
}

TEST_F(AlertTest, ANoticeWithoutDelegateShowsAndCloses) {
    // The first null is the missing delegate and the last one ends the titles. A press must work
    // with nobody to report to.
    CustomAlert::create("Notice", "Done.", 0, nullptr, "OK", nullptr)->show();
    advance(0.2);
    ASSERT_TRUE(tapText("OK"));
    advance(0.1);
    EXPECT_EQ(findByText("Done."), nullptr);
}

TEST_F(AlertTest, ButtonTitlesEndAtTheFirstNull) {
    const std::string no = "No";
    // A null held in a character pointer has a different type from the nullptr literal, and it too
    // must end the list before it is turned into a string.
    const char* missing = nullptr;
    struct Case {
        CustomAlert* alert;
        std::vector<std::string> titles;
    };
    // The rows mix literals, a std::string and both forms of null. Titles after the first null are
    // dropped, and a list without a null ends with its last argument.
    const Case cases[] = {
        {CustomAlert::create("", "", 0, nullptr, "OK", nullptr), {"OK"}},
        {CustomAlert::create("", "", 0, nullptr, "Yes", no, nullptr, "after the end"), {"Yes", "No"}},
        {CustomAlert::create("", "", 0, nullptr, "A", "B", "C"), {"A", "B", "C"}},
        {CustomAlert::create("", "", 0, nullptr, "A", missing, "B"), {"A"}},
        // Nothing at all would leave an alert nobody could close.
        {CustomAlert::create("", "", 0, nullptr, std::vector<std::string>{}), {"OK"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.alert->getButtonTitles(), c.titles);
}

}  // namespace
