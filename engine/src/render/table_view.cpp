// The vertical table view: row geometry from the data source, rows built as they
// come into view, drag scrolling, taps, and the clip to the view's rectangle.
#include <algorithm>
#include <cmath>

#include "core/NodeTree.h"
#include "zw/Director.h"
#include "zw/DrawList.h"
#include "zw/TableView.h"

namespace zw {

TableView::TableView() {
    ignoreAnchor_ = true;
    container_ = Node::create();
    addChild(container_);
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    // The handlers capture a bare `this`, so the listener must not call them after the view is
    // gone.
    listener_->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
    Director::instance().getEventDispatcher().addTouchListener(listener_.get(), this);
}

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize) {
    auto* view = new TableView();
    view->autorelease();
    view->source_ = source;
    view->setContentSize(viewSize);
    return view;
}

void TableView::onEnter() {
    // Registers again only when the listener has no owner, which avoids adding it twice after the
    // constructor did so.
    if (!listener_->getOwner()) Director::instance().getEventDispatcher().addTouchListener(listener_.get(), this);
    Node::onEnter();
    // Only the first entry loads; entering again keeps the rows and the scroll position.
    if (!loaded_) reloadData();
}

// Discards the built rows, asks the source for every height again and returns to the top without
// telling the delegate. Heights 40, 0 and 60 give tops 0, 40 and 40 and a content height of 100.
void TableView::reloadData() {
    loaded_ = true;
    for (auto& [index, row] : rows_) container_->removeChild(row, true);
    rows_.clear();
    heights_.clear();
    tops_.clear();
    contentHeight_ = 0.f;
    std::size_t count = source_ ? source_->numberOfCellsInTableView(this) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Negative heights and NaN become 0 here, positive infinity on the next line; otherwise
        // one bad row would spoil the top of each row after it.
        float h = std::max(0.f, source_->tableCellSizeForIndex(this, i).height);
        if (!std::isfinite(h)) h = 0.f;
        tops_.push_back(contentHeight_);
        heights_.push_back(h);
        contentHeight_ += h;
    }
    offset_ = 0.f;
    updateRows();
}

float TableView::getMaxScrollOffset() const { return std::max(0.f, contentHeight_ - contentSize_.height); }

void TableView::setScrollOffset(float offset) {
    float clamped = std::clamp(offset, 0.f, getMaxScrollOffset());
    // An unchanged offset, such as a drag pushing past either end, neither rebuilds rows nor calls
    // the delegate.
    if (clamped == offset_) return;
    offset_ = clamped;
    updateRows();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

// Gives the row in view coordinates, y up, with scrolling included. In a view 200 high, a row with
// top 40 and height 60 spans y 100 to 160 at offset 0, and 150 to 210 at offset 50. The index must
// be below the loaded count.
Rect TableView::rowRect(std::size_t index) const {
    float top = contentSize_.height - tops_[index] + offset_;
    return Rect(0.f, top - heights_[index], contentSize_.width, heights_[index]);
}

Node* TableView::cellAtIndex(std::size_t index) const {
    auto it = rows_.find(index);
    return it == rows_.end() ? nullptr : it->second;
}

// Rows live in the container at offset 0; the container moves up by the offset.
void TableView::updateRows() {
    container_->setPosition(0.f, offset_);
    for (auto it = rows_.begin(); it != rows_.end();) {
        Rect r = rowRect(it->first);
        // A row that merely touches an edge counts as outside. The build loop below uses the same
        // limits, so a row dropped here is not built again in the same pass.
        if (r.getMaxY() <= 0.f || r.getMinY() >= contentSize_.height) {
            container_->removeChild(it->second, true);
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    if (!source_) return;
    for (std::size_t i = 0; i < heights_.size(); ++i) {
        Rect r = rowRect(i);
        if (r.getMinY() >= contentSize_.height) continue;  // above the view
        if (r.getMaxY() <= 0.f) break;                      // this and the rest are below
        if (rows_.count(i) || heights_[i] <= 0.f) continue;
        Node* row = source_->tableCellAtIndex(this, i);
        // A null row is not recorded, so the source is asked for it again at the next update while
        // it is in view.
        if (!row) continue;
        Vec2 anchor = row->isIgnoreAnchorPointForPosition() ? Vec2() : row->getAnchorPointInPoints();
        // rowRect includes the offset and the container is already moved by it, so it is taken out
        // here. The row's place in the container then holds for later offsets too.
        row->setPosition(anchor.x, r.getMinY() - offset_ + anchor.y);
        container_->addChild(row);
        rows_[i] = row;
    }
}

bool TableView::containsWorldPoint(const Vec2& p) const {
    return Rect(Vec2(), contentSize_).containsPoint(convertToNodeSpace(p));
}

// Searches only the rows now built, so a visible row for which the source gave null counts as no
// row.
long TableView::rowAt(const Vec2& local) const {
    for (const auto& [index, row] : rows_) {
        if (rowRect(index).containsPoint(local)) return static_cast<long>(index);
    }
    return -1;
}

bool TableView::onTouchBegan(const Touch& t) {
    if (!detail::isShownInTree(this) || !containsWorldPoint(t.location)) return false;
    touchStart_ = t.location;
    offsetAtStart_ = offset_;
    dragging_ = false;
    return true;
}

// Both points are converted at the current transform, so the distance is in the view's own units.
// The offset is computed from the one at touch start rather than accumulated, and dragging_ stays
// set even if the finger returns.
void TableView::onTouchMoved(const Touch& t) {
    Vec2 startLocal = convertToNodeSpace(touchStart_);
    Vec2 nowLocal = convertToNodeSpace(t.location);
    if (!dragging_ && nowLocal.distance(startLocal) > kTapSlop) dragging_ = true;
    if (dragging_) setScrollOffset(offsetAtStart_ + (nowLocal.y - startLocal.y));
}

void TableView::onTouchEnded(const Touch& t) {
    // Catches a touch that ends far from its start without a move event having passed the slop, so
    // it does not count as a tap.
    if (!dragging_ && convertToNodeSpace(t.location).distance(convertToNodeSpace(touchStart_)) > kTapSlop)
        dragging_ = true;
    if (dragging_ || !delegate_) return;
    long index = rowAt(convertToNodeSpace(t.location));
    if (index < 0) return;
    RefPtr<TableView> keep(this);  // the delegate may leave the scene
    delegate_->tableCellTouched(this, cellAtIndex(static_cast<std::size_t>(index)), static_cast<std::size_t>(index));
}

void TableView::visit(DrawList& list, const Affine& parentToWorld) {
    if (!visible_) return;
    Affine toWorld = parentToWorld * getNodeToParentTransform();
    const Size& s = contentSize_;
    const Vec2 box[4] = {toWorld.apply({0.f, 0.f}), toWorld.apply({s.width, 0.f}), toWorld.apply({s.width, s.height}),
                         toWorld.apply({0.f, s.height})};
    // The four corners are transformed separately, so the clip follows a rotated view. Each push
    // needs its pop, which is why the hidden case returns before this point.
    list.pushClip(box, 4);
    Node::visit(list, parentToWorld);
    list.popClip();
}

}  // namespace zw
