// The championship result: a veil darkens, a white board (in the pop-ups' pink
// frame, with rules between its rows) slides in and reveals the height ("Record"),
// the prize title and the prize money one after the other with their sounds; "End"
// (Enter or Space in the window) gives way to the heroine's closing words. When they
// have been read, the prize money is paid and the rebirth performed as one grouped
// change, and the next generation's story opens (3 s via white). The best height is
// kept as soon as the height is shown.
#pragma once

#include <string>

#include "TypeWriteDelegate.h"
#include "zw/ColorLayer.h"

namespace zw {
class Sprite;
}

class EndLayer : public zw::ColorLayer, public TypeWriteDelegate {
public:
    static constexpr int kClosingWordsTag = 1;
    static constexpr const char* kBoardName = "Board";
    static constexpr const char* kEndName = "End";

    static EndLayer* create();

    void createMenu();
    void createScoreLabels();
    void createEndButton();
    void didEndAllTexts(int tag) override;

    // Pays `prizeMedal` into the medals and performs the rebirth, as one grouped change.
    static void payPrizeAndReborn(int prizeMedal);

    zw::Sprite* getBoard() const { return board; }
    int getPrizeMedalShown() const { return prizeMedal; }

    const char* kindName() const override { return "EndLayer"; }

protected:
    EndLayer() = default;
    bool init();

private:
    // The frame around the board and the rules between its rows (decoration only).
    void dressBoard();
    void tappedEnd();
    void createKeyListener();

    zw::Sprite* board = nullptr;  // child until "End"
    std::string serif;
    int prizeMedal = 0;  // read once, when the score labels are built
    bool endShown = false;
    bool endTapped = false;
    bool paid = false;
};
