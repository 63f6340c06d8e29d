// The table view: rows built only when they come into view, drag scrolling
// clamped to the rows, taps on rows after a scroll, and clipping of what lies
// outside the view (drawn and touched).
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "zw/Headless.h"
#include "zw/Menu.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"
#include "zw/TableView.h"

namespace {

using zw::Size;
using zw::TableView;
using zw::Vec2;

// Ten red rows of 640 x 100 in a 640 x 300 view whose lower-left corner is (0, 100):
// the view spans y 100..400 on screen.
class TableTest : public zwtest::EngineTest, public zw::TableViewDataSource, public zw::TableViewDelegate {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = zw::Scene::create();
        table_ = TableView::create(this, Size(640, 300));
        table_->setDelegate(this);
        table_->setPosition(0, 100);
        scene_->addChild(table_);
    }

    std::size_t numberOfCellsInTableView(TableView*) override { return rows_; }
    Size tableCellSizeForIndex(TableView*, std::size_t) override { return {640, 100}; }
    zw::Node* tableCellAtIndex(TableView*, std::size_t index) override {
        asked_.push_back(index);
        auto* row = zw::Sprite::createPlain(Size(640, 100));
        row->setColor(zw::Color3B::RED);
        if (index == 0) {
            // Row 0 has a button at its top edge (y 360..400 on screen at rest).
            auto* menu = zw::Menu::create();
            auto* button = zw::MenuItemSprite::create(zw::Sprite::createPlain(Size(100, 40)), nullptr,
                                                      [this](zw::MenuItem*) { ++buttonTaps_; });
            button->setPosition(320, 80);
            menu->addChild(button);
            row->addChild(menu);
        }
        return row;
    }
    void tableCellTouched(TableView*, zw::Node* cell, std::size_t index) override {
        EXPECT_EQ(cell, table_->cellAtIndex(index));
        touched_.push_back(index);
    }

    void drag(const Vec2& from, const Vec2& to) {
        touchDown(from);
        touchMove((from + to) / 2);
        touchMove(to);
        touchUp(to);
    }

    zw::Scene* scene_ = nullptr;
    TableView* table_ = nullptr;
    std::size_t rows_ = 10;
    std::vector<std::size_t> asked_, touched_;
    int buttonTaps_ = 0;
};

TEST_F(TableTest, BuildsOnlyTheRowsInViewFromTheTop) {
    runScene(scene_);
    EXPECT_EQ(asked_, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(table_->getContentHeight(), 1000.f);
    EXPECT_EQ(table_->cellAtIndex(3), nullptr);
    // Row 0's box lies on the view's top 100 units.
    zw::Rect r0 = table_->cellAtIndex(0)->getBoundingBox();
    EXPECT_EQ(table_->cellAtIndex(0)->convertToWorldSpace(Vec2(0, 0)), Vec2(0, 300));
    EXPECT_EQ(r0.size, Size(640, 100));
}

TEST_F(TableTest, DraggingScrollsBuildsNewRowsAndTapsHitTheRowUnderTheFinger) {
    runScene(scene_);
    drag({50, 200}, {50, 350});  // the rows move up by 150
    EXPECT_FLOAT_EQ(table_->getScrollOffset(), 150.f);
    EXPECT_EQ(asked_, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(table_->cellAtIndex(0), nullptr);  // scrolled out and dropped
    EXPECT_TRUE(touched_.empty());               // a drag is no tap
    tapAt({50, 220});                            // 120 above the view's bottom: row 3
    EXPECT_EQ(touched_, std::vector<std::size_t>{3});
    // A small wobble is still a tap; a touch outside the view is not the table's.
    touchDown({50, 380});
    touchMove({55, 384});
    touchUp({52, 382});
    tapAt({50, 450});
    EXPECT_EQ(touched_, (std::vector<std::size_t>{3, 1}));
    // Scrolling back asks for row 0 again.
    drag({50, 200}, {50, 50});
    EXPECT_FLOAT_EQ(table_->getScrollOffset(), 0.f);
    EXPECT_EQ(asked_.back(), 0u);
}

TEST_F(TableTest, ScrollIsClampedToTheRows) {
    runScene(scene_);
    drag({50, 110}, {50, 399});
    drag({50, 110}, {50, 399});
    drag({50, 110}, {50, 399});
    EXPECT_FLOAT_EQ(table_->getScrollOffset(), 700.f);  // 1000 of rows - 300 of view
    EXPECT_NE(table_->cellAtIndex(9), nullptr);
    table_->setScrollOffset(-50.f);
    EXPECT_FLOAT_EQ(table_->getScrollOffset(), 0.f);
    // Fewer rows than the view holds do not scroll.
    rows_ = 2;
    table_->reloadData();
    drag({50, 200}, {50, 350});
    EXPECT_FLOAT_EQ(table_->getScrollOffset(), 0.f);
    EXPECT_EQ(table_->numberOfCells(), 2u);
}

TEST_F(TableTest, ClipsDrawingAndTouchesToTheView) {
    runScene(scene_);
    table_->setScrollOffset(30.f);  // row 0's button now pokes 30 above the view (y 390..430)
    ASSERT_TRUE(zw::renderFrame());
    EXPECT_EQ(zw::readHeadlessPixel({320, 395}).r, 255);   // inside the view
    EXPECT_EQ(zw::readHeadlessPixel({10, 405}).r, 0);      // the row above the view is cut
    EXPECT_EQ(zw::readHeadlessPixel({320, 420}).r, 0);     // and so is the button's top
    tapAt({320, 420});
    EXPECT_EQ(buttonTaps_, 0);
    tapAt({320, 395});
    EXPECT_EQ(buttonTaps_, 1);
    EXPECT_TRUE(touched_.empty());  // the button swallowed it
}

}  // namespace
