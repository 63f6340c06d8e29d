// The settings: a scrolling list of seven rows under the top bar (the sound
// switch, the rebirth count, the best height, the leaderboard, the how-to pages,
// the review page and the maker's other games) and "Back" to the room. Only the
// sound switch changes the game's state ("StopSound").
// Keys in the window: Escape is "Back", Space flips the sound switch, Up/Down
// pick a row and Enter acts on it as a tap would.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "zw/ColorLayer.h"
#include "zw/Event.h"
#include "zw/TableView.h"

namespace zw {
class MenuItemToggle;
class Scene;
}  // namespace zw

class TopBarSprite;

class SettingScene : public zw::ColorLayer, public zw::TableViewDataSource, public zw::TableViewDelegate {
public:
    enum Row { RowSound = 0, RowReborn, RowBestScore, RowRanking, RowHowTo, RowReview, RowMoreApp, RowCount };

    // A new scene named "Setting" holding one settings layer.
    static zw::Scene* createScene();
    static SettingScene* create();

    virtual bool init();

    void createData();
    void createTopBar();
    void createBackMenu();
    void createTable();

    // The table's data source: one row per title, each cellSize high, built anew each time.
    std::size_t numberOfCellsInTableView(zw::TableView* table) override;
    zw::Size tableCellSizeForIndex(zw::TableView* table, std::size_t index) override;
    zw::Node* tableCellAtIndex(zw::TableView* table, std::size_t index) override;
    // The table's delegate: the leaderboard, how-to, review and more-apps rows act.
    void tableCellTouched(zw::TableView* table, zw::Node* cell, std::size_t index) override;
    void scrollViewDidScroll(zw::TableView* table) override { (void)table; }

    // What a tap on `row` does (nothing for the switch and record rows).
    void didSelectRow(std::size_t row);
    // Flips "StopSound" and starts or silences the room music at once; the switch
    // in row 0 follows.
    void switchSound();
    // "cancel.mp3", then a new home scene on the same day (0.3 s via black).
    void back();

    zw::TableView* getTableView() const { return tableView; }
    const std::vector<std::string>& getRowTitles() const { return rowTitles; }
    // The row picked with Up/Down, or -1 before any.
    int getKeyboardRow() const { return keyboardRow; }
    // The texts of the two record rows; a best height that is not a number shows as 0.0m.
    static std::string rebornText();
    static std::string bestScoreText();

    const char* kindName() const override { return "SettingScene"; }

protected:
    SettingScene() = default;
    ~SettingScene() override;

private:
    // The switch's call-back, after it has moved to `index`.
    void didSwitchSound(int index);
    zw::MenuItemToggle* findSoundSwitch() const;
    bool onKey(zw::Key key);
    void moveKeyboardRow(int step);
    void markKeyboardRow(zw::Node* cell, bool marked) const;

    float topBarHeight = 0.f;
    float backButtonHeight = 0.f;
    float tableHeight = 0.f;
    zw::TableView* tableView = nullptr;  // child
    zw::Size cellSize;
    TopBarSprite* topBar = nullptr;  // child
    std::vector<std::string> rowTitles;

    int keyboardRow = -1;
    bool leaving = false;
};
