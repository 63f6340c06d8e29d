// A label drawn from a bitmap font: a ".fnt" description in the common text
// format with its PNG page(s) beside it. Letters are child sprites cut from the
// pages (none for spaces and line breaks), addressed by UTF-16 position as in
// Label. A malformed or missing font file logs one line and draws nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zw/Label.h"
#include "zw/Node.h"
#include "zw/Sprite.h"

namespace zw {

class BitmapLabel : public Node {
public:
    // `fntFile` is found through the search paths ("res/Push_Gold.fnt"). A width
    // of 0 never wraps; lines are aligned by `h` within the widest line or the width.
    static BitmapLabel* create(const std::string& text, const std::string& fntFile, float width = 0.f,
                               TextHAlignment h = TextHAlignment::LEFT);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    int getStringLength() const { return utf16Length_; }
    Sprite* getLetter(int utf16Index) const;

    void setWidth(float width);
    float getWidth() const { return width_; }
    void setAlignment(TextHAlignment h);
    TextHAlignment getAlignment() const { return hAlign_; }

    bool isFontLoaded() const { return font_ != nullptr; }
    // The font's line height in units (0 without a font).
    float getLineHeight() const;
    int getLineCount() const { return lineCount_; }

    const char* kindName() const override { return "BitmapLabel"; }
    std::string describe() const override { return text_; }

    struct Font;  // a parsed description with its page textures

protected:
    BitmapLabel();
    ~BitmapLabel() override;

private:
    void rebuildLetters();
    void placeLetters();

    std::string text_;
    std::string fntFile_;
    int utf16Length_ = 0;
    float width_ = 0.f;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    int lineCount_ = 0;
    std::shared_ptr<const Font> font_;
    std::u32string chars_;
    std::vector<int> positions_;               // UTF-16 position of each character
    std::vector<RefPtr<Sprite>> letters_;      // one slot per UTF-16 position
    std::vector<text::PhraseMark> phrases_;       // phrase marks (zw/TextPhrases.h); empty when unknown
    bool phrasesLooked_ = false;               // asked the provider for this text
};

}  // namespace zw
