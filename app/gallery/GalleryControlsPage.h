// Page 4: controls. A menu with a toggle, a counting button and a disabled item,
// and a table view of rows (one holding a switch) whose taps are reported in a
// status line. The page is the table's data source and delegate.
#pragma once

#include <string>

#include "zw/Label.h"
#include "zw/Menu.h"
#include "zw/Node.h"
#include "zw/TableView.h"

namespace gallery {

class ControlsPage : public zw::Node, public zw::TableViewDataSource, public zw::TableViewDelegate {
public:
    static ControlsPage* create(const zw::Size& size);

    std::size_t numberOfCellsInTableView(zw::TableView* table) override;
    zw::Size tableCellSizeForIndex(zw::TableView* table, std::size_t index) override;
    zw::Node* tableCellAtIndex(zw::TableView* table, std::size_t index) override;
    void tableCellTouched(zw::TableView* table, zw::Node* cell, std::size_t index) override;

protected:
    ControlsPage() = default;

private:
    void build(const zw::Size& size);
    void createMenu(float top);
    void createTable(float top);
    void report(const std::string& text);

    zw::Label* status_ = nullptr;
    zw::TableView* table_ = nullptr;
    zw::Size rowSize_;
    int taps_ = 0;
    bool switchOn_ = true;
};

}  // namespace gallery
