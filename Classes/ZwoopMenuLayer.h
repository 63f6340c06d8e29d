// The rules card shown before the championship jump: a veil darkens for 1 s after
// 0.3 s, then a white board with the rules slides in from the right with "Start"
// (close the card and begin the timing) and "Status" (push the status scene; its
// "Back" pops straight back to this card). Keys: Left and Right select "Start"
// or "Status", Enter or Space presses the selected one ("Start" before any arrow).
#pragma once

#include <array>

#include "zw/ColorLayer.h"

namespace zw {
class MenuItemLabel;
class Sprite;
enum class Key;
}  // namespace zw

// Told when the card was closed with "Start".
class ZwoopMenuDelegate {
public:
    virtual ~ZwoopMenuDelegate() = default;
    virtual void didCloseMenu() = 0;
};

class ZwoopMenuLayer : public zw::ColorLayer {
public:
    static constexpr int kStartIndex = 0;
    static constexpr int kStatusIndex = 1;
    static constexpr const char* kBoardName = "Board";

    static ZwoopMenuLayer* create();

    // Not owned; may be null (then "Start" only removes the card).
    void setDelegate(ZwoopMenuDelegate* receiver) { delegate = receiver; }
    ZwoopMenuDelegate* getDelegate() const { return delegate; }

    // Builds the board and slides it in; runs by itself once the veil has darkened.
    void createMenu();
    // The board, once built.
    zw::Sprite* getBoard() const { return board; }

    const char* kindName() const override { return "ZwoopMenuLayer"; }

protected:
    ZwoopMenuLayer() = default;
    bool init();

private:
    void createKeyListener();
    void tappedButton(int index);
    bool pressedKey(zw::Key key);
    void select(int index);

    ZwoopMenuDelegate* delegate = nullptr;
    zw::Sprite* board = nullptr;                      // child once built
    std::array<zw::MenuItemLabel*, 2> buttons{};  // on the board
    int selected = -1;                             // keyboard selection; -1 before any arrow
    bool closed = false;
};
