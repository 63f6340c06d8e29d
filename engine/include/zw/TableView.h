// A vertical list of rows inside a clipped view. The data source gives the row
// count, each row's size and a new row node for an index; rows are built only
// when they come into view and dropped when they leave it (a row that comes back
// is asked for again). Row 0 is at the top. Dragging scrolls (clamped to the
// rows, no inertia); a touch that begins and ends without moving more than a few
// units is a tap on the row under it, told to the delegate. The view's position
// is its lower-left corner.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "zw/Event.h"
#include "zw/Node.h"
#include "zw/Ref.h"

namespace zw {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual std::size_t numberOfCellsInTableView(TableView* table) = 0;
    // Only the height is used; rows span the view's width.
    virtual Size tableCellSizeForIndex(TableView* table, std::size_t index) = 0;
    // A new row node (autoreleased, as factories make them); the view adopts it and
    // places its content box on the row's rectangle.
    virtual Node* tableCellAtIndex(TableView* table, std::size_t index) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* table, Node* cell, std::size_t index) {
        (void)table, (void)cell, (void)index;
    }
    // After every change of the scroll offset.
    virtual void scrollViewDidScroll(TableView* table) { (void)table; }
};

class TableView : public Node {
public:
    static constexpr float kTapSlop = 10.f;  // units a tap may move

    // Neither pointer is owned; both must outlive the view (or be cleared).
    static TableView* create(TableViewDataSource* source, const Size& viewSize);

    void setDataSource(TableViewDataSource* source) { source_ = source; }
    TableViewDataSource* getDataSource() const { return source_; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    TableViewDelegate* getDelegate() const { return delegate_; }

    // Asks the data source again for everything and scrolls back to the top.
    // Also done on entering the scene when it has never been done.
    void reloadData();

    // Units the rows have scrolled up: 0 shows row 0 at the top.
    float getScrollOffset() const { return offset_; }
    // Clamped to 0 .. getMaxScrollOffset().
    void setScrollOffset(float offset);
    float getMaxScrollOffset() const;
    float getContentHeight() const { return contentHeight_; }
    std::size_t numberOfCells() const { return heights_.size(); }
    // The row node of `index` while it is built (in view), else nullptr.
    Node* cellAtIndex(std::size_t index) const;
    // True when world point `p` lies inside the view's rectangle.
    bool containsWorldPoint(const Vec2& p) const;

    void onEnter() override;
    void visit(DrawList& list, const Affine& parentToWorld) override;
    const char* kindName() const override { return "TableView"; }

protected:
    TableView();

private:
    void updateRows();
    Rect rowRect(std::size_t index) const;  // in the view's space, at the current offset
    long rowAt(const Vec2& local) const;
    bool onTouchBegan(const Touch& t);
    void onTouchMoved(const Touch& t);
    void onTouchEnded(const Touch& t);

    TableViewDataSource* source_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    Node* container_ = nullptr;  // child holding the rows
    std::vector<float> heights_, tops_;
    float contentHeight_ = 0.f;
    float offset_ = 0.f;
    bool loaded_ = false;
    std::map<std::size_t, Node*> rows_;  // built rows, children of container_

    RefPtr<TouchListener> listener_;
    Vec2 touchStart_;
    float offsetAtStart_ = 0.f;
    bool dragging_ = false;
};

}  // namespace zw
