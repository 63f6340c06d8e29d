// The message window at the bottom of the screen: types a list of texts one after
// another, letter by letter, waits for a tap after each, and reports each start
// and the end of the list to its delegate. It is named "Type". A tap anywhere,
// or Space or Enter in the window, goes on once the whole text shows.
#pragma once

#include <string>
#include <vector>

#include "TypeWriteDelegate.h"
#include "zw/Math.h"
#include "zw/Sprite.h"

namespace zw {
class Label;
}

class TypeWriteSprite : public zw::Sprite {
public:
    static constexpr const char* kName = "Type";

    // As wide as `width`; the texts are copied. Released by the engine when removed.
    static TypeWriteSprite* create(float width, const std::vector<std::string>& texts);

    virtual bool init(float width, const std::vector<std::string>& texts);
    // True while the whole current text shows and the box waits for a tap.
    virtual bool getEnable() const;
    // True shows the blinking "NEXT>"; false takes it away.
    virtual void setEnable(bool flag);

    // Not owned; may be null.
    void setDelegate(TypeWriteDelegate* receiver) { delegate = receiver; }
    TypeWriteDelegate* getDelegate() const { return delegate; }
    // Types the text at the current index: letter i shows i x interval seconds in.
    void startTypewrite();

    int getIndex() const { return index; }
    const std::vector<std::string>& getTexts() const { return texts; }
    float getInterval() const { return interval; }
    zw::Label* getTextLabel() const { return textLabel; }
    zw::Label* getNextLabel() const { return nextLabel; }

    const char* kindName() const override { return "TypeWriteSprite"; }

protected:
    TypeWriteSprite() = default;

private:
    // The tap or key that goes on: false while typing (it passes on to what is below).
    bool advance();
    void createNextLabel();
    void fitText();
    bool textFits() const;

    TypeWriteDelegate* delegate = nullptr;
    int index = 0;
    bool enable = false;
    std::vector<std::string> texts;
    zw::Label* textLabel = nullptr;  // child
    zw::Label* nextLabel = nullptr;  // child while enabled
    float interval = 0.05f;          // seconds between two letters
    zw::Rect nextInk;                // where NEXT>'s letters stand, in the box's space
};
