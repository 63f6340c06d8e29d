// Menus driven by touches as the window sends them: press, release, cancel by
// moving off, disabled items and menus, front-most items, label zoom, toggles.
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Label.h"
#include "zw/Menu.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"

namespace {

using zw::Menu;
using zw::MenuItem;
using zw::MenuItemLabel;
using zw::MenuItemSprite;
using zw::MenuItemToggle;
using zw::Size;
using zw::Sprite;
using zw::Vec2;

// Each test starts with a scene that holds a listening node and an empty menu. It adds its items,
// runs the scene and then sends touches. taps_ keeps the names of the buttons that ran, in order,
// and touchesBelow_ counts the touches that the menu did not claim.
class MenuTest : public zwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = zw::Scene::create();
        // Whatever lies under the menu: counts the touches that reach it.
        below_ = zw::Node::create();
        scene_->addChild(below_);
        auto* l = zw::TouchListener::create();
        l->onTouchBegan = [this](const zw::Touch&) { ++touchesBelow_; return true; };
        zw::Director::instance().getEventDispatcher().addTouchListener(l, below_);
        // Added after below_ with the same z order, so the menu lies in front and gets the first
        // say on a touch.
        menu_ = Menu::create();
        scene_->addChild(menu_);
    }

    // A 100 x 50 item of two plain looks, centred at `at`, logging its taps.
    MenuItemSprite* addButton(const Vec2& at, const std::string& name) {
        auto* item = MenuItemSprite::create(Sprite::createPlain(Size(100, 50)), Sprite::createPlain(Size(100, 50)),
                                            [this, name](MenuItem*) { taps_.push_back(name); });
        item->setPosition(at);
        item->setName(name);
        menu_->addChild(item);
        return item;
    }

    // Both images are checked, since a pressed look drawn over a normal one that is still visible
    // would be wrong too.
    static bool pressedLook(const MenuItemSprite* item) {
        return item->getSelectedImage()->isVisible() && !item->getNormalImage()->isVisible();
    }

    zw::Scene* scene_ = nullptr;
    zw::Node* below_ = nullptr;
    Menu* menu_ = nullptr;
    std::vector<std::string> taps_;
    int touchesBelow_ = 0;
};

TEST_F(MenuTest, PressShowsThePressedLookAndReleaseRunsTheCallback) {
    MenuItemSprite* ok = addButton({200, 300}, "ok");
    runScene(scene_);
    touchDown({230, 310});
    EXPECT_TRUE(pressedLook(ok));
    EXPECT_TRUE(taps_.empty());
    touchUp({230, 310});
    EXPECT_EQ(taps_, std::vector<std::string>{"ok"});
    EXPECT_FALSE(pressedLook(ok));
    EXPECT_EQ(touchesBelow_, 0);  // the menu swallowed the touch
    // Edges count; a point just outside does not, and falls through.
    tapAt({150, 275});
    // Centred at (200, 300), the item spans x 150 to 250 and y 275 to 325. The tap before hit its
    // lower left corner; x = 149 is one unit off.
    tapAt({149, 300});
    EXPECT_EQ(taps_.size(), 2u);
    EXPECT_EQ(touchesBelow_, 1);
}

TEST_F(MenuTest, MovingOffUnpressesAndEndingOffCancels) {
    MenuItemSprite* ok = addButton({200, 300}, "ok");
    addButton({400, 300}, "other");
    runScene(scene_);
    touchDown({200, 300});
    // Above the top edge at y = 325. The touch stays with the item it began on, so coming back
    // presses it again.
    touchMove({200, 400});
    EXPECT_FALSE(pressedLook(ok));
    touchMove({210, 305});
    EXPECT_TRUE(pressedLook(ok));
    touchMove({400, 300});  // onto another item: neither is pressed nor runs
    EXPECT_FALSE(pressedLook(ok));
    touchUp({400, 300});
    EXPECT_TRUE(taps_.empty());
    // A cancelled touch un-presses too.
    touchDown({200, 300});
    zw::Director::instance().getEventDispatcher().touchCancelled();
    EXPECT_FALSE(pressedLook(ok));
    EXPECT_TRUE(taps_.empty());
}

TEST_F(MenuTest, DisabledItemsAndMenusClaimNothing) {
    MenuItemSprite* ok = addButton({200, 300}, "ok");
    runScene(scene_);
    ok->setEnabled(false);
    tapAt({200, 300});
    EXPECT_TRUE(taps_.empty());
    EXPECT_EQ(touchesBelow_, 1);
    ok->setEnabled(true);
    menu_->setEnabled(false);
    tapAt({200, 300});
    menu_->setEnabled(true);
    menu_->setVisible(false);
    tapAt({200, 300});
    EXPECT_TRUE(taps_.empty());
    // One touch for the disabled item, one for the disabled menu and one for the hidden menu: each
    // fell through to the node below.
    EXPECT_EQ(touchesBelow_, 3);
    // Disabled while held: ending on it runs nothing.
    menu_->setVisible(true);
    touchDown({200, 300});
    // The item was enabled when it claimed the touch, so this holds only if the state is looked at
    // again on release.
    ok->setEnabled(false);
    touchUp({200, 300});
    EXPECT_TRUE(taps_.empty());
}

TEST_F(MenuTest, FrontMostVisibleItemWins) {
    addButton({200, 300}, "back");
    MenuItemSprite* front = addButton({220, 300}, "front");
    runScene(scene_);
    // x = 210 lies in both items: "back" spans 150 to 250 and "front" 170 to 270. The later one is
    // in front at equal z order.
    tapAt({210, 300});
    front->setVisible(false);
    tapAt({210, 300});
    front->setVisible(true);
    front->setLocalZOrder(-1);  // now behind "back"
    tapAt({210, 300});
    EXPECT_EQ(taps_, (std::vector<std::string>{"front", "back", "back"}));
    // The menu's position moves its items.
    menu_->setPosition(100, 0);
    // With the menu shifted by 100, "back" spans 250 to 350 and "front" 270 to 370. The point is
    // inside both, and "front" is still behind.
    tapAt({300, 300});
    EXPECT_EQ(taps_.back(), "back");
    EXPECT_EQ(taps_.size(), 4u);
}

TEST_F(MenuTest, LabelItemsZoomWhileHeldAndFollowTheirText) {
    auto* label = zw::Label::create("Back", "fonts/body.otf", 30);
    MenuItem* tapped = nullptr;
    MenuItemLabel* item = MenuItemLabel::create(label, [&](MenuItem* m) { tapped = m; });
    item->setPosition(320, 200);
    menu_->addChild(item);
    runScene(scene_);
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    EXPECT_EQ(item->describe(), "Back");
    EXPECT_TRUE(tapText("Back"));
    EXPECT_EQ(tapped, item);
    EXPECT_FLOAT_EQ(item->getScale(), 1.f);  // back to size at once when it runs
    touchDown({320, 200});
    // Long enough for the zoom to reach its full 1.2; the same time below brings the item back to
    // 1 after the finger has moved off.
    advance(0.2);
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
    touchMove({320, 600});
    advance(0.2);
    EXPECT_FLOAT_EQ(item->getScale(), 1.f);
    touchUp({320, 600});
    item->setString("A much longer text");
    // The width is compared with the label's height: a text of this length must be more than twice
    // as wide as its line is high, which a size left over from before would be unlikely to meet.
    EXPECT_GT(item->getContentSize().width, 2 * label->getContentSize().height);
    item->setEnabled(false);
    // Disabling greys the label itself, and enabling must give its colour back.
    EXPECT_EQ(label->getColor(), zw::Color3B(126, 126, 126));
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), zw::Color3B::WHITE);
}

TEST_F(MenuTest, ToggleMovesToTheNextItemThenCallsBack) {
    std::vector<int> seen;
    auto* on = MenuItemSprite::create(Sprite::createPlain(Size(120, 60)));
    auto* off = MenuItemSprite::create(Sprite::createPlain(Size(120, 60)));
    MenuItemToggle* toggle = MenuItemToggle::create(
        [&](MenuItem* m) { seen.push_back(static_cast<MenuItemToggle*>(m)->getSelectedIndex()); }, {on, off});
    toggle->setPosition(300, 300);
    menu_->addChild(toggle);
    // Lets a stored setting be shown without being reported as a change made by the player.
    toggle->setSelectedIndex(1);  // as stored: no call-back
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(off->getParent(), toggle);
    // Only the selected item hangs in the tree; the other is detached until its turn comes.
    EXPECT_EQ(on->getParent(), nullptr);
    EXPECT_EQ(toggle->getContentSize(), Size(120, 60));
    runScene(scene_);
    tapAt({300, 300});
    tapAt({300, 300});
    // From index 1 the first tap wraps round to 0 and the second goes to 1. The callback reads the
    // new index, so the toggle must move on before it calls.
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    // There are two items, so 0 and 1 are the valid indices.
    toggle->setSelectedIndex(5);  // ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1);
    toggle->setEnabled(false);
    tapAt({300, 300});
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(MenuTest, CallbackMayRemoveTheWholeMenu) {
    // The callback takes the menu out of the scene while that menu is still handling the release,
    // so menu and item must outlive the call. The test does not use menu_ afterwards, as the scene
    // may have held its last reference.
    auto* item = MenuItemSprite::create(Sprite::createPlain(Size(100, 50)), nullptr,
                                        [this](MenuItem*) { menu_->removeFromParent(); });
    item->setPosition(200, 300);
    menu_->addChild(item);
    runScene(scene_);
    tapAt({200, 300});
    stepFrame();
    // What remains is below_. The first tap was claimed by the menu, so the count of 1 comes from
    // the second tap alone.
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    tapAt({200, 300});
    EXPECT_EQ(touchesBelow_, 1);
}

}  // namespace
