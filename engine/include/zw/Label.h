// A text label drawn from a TrueType or OpenType font. The label lays out its
// glyphs itself, one child sprite per letter (none for spaces and line breaks),
// so letters can be recoloured and faded one by one. Positions in the text are
// UTF-16 units: a character outside the BMP takes two, its sprite at the first.
// Text written without spaces wraps between its phrases where the installed
// phrase provider knows them (zw/TextPhrases.h), else between any two characters.
// A glyph the font lacks comes from the fallback font (fonts/fallback.ttc, face 0)
// at the same size. A missing font file logs one line and the label draws nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zw/Math.h"
#include "zw/Node.h"
#include "zw/Ref.h"
#include "zw/Sprite.h"

namespace zw {

namespace text {
enum class PhraseMark : unsigned char;  // the layout's (render/text_layout.h)
}

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // `fontFile` is found through the search paths ("fonts/body.otf"); `fontSize`
    // is the em size in units. `dimensions` is the box: a width of 0 never wraps,
    // a height of 0 follows the text.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::LEFT,
                         TextVAlignment v = TextVAlignment::TOP);
    // Face `faceIndex` of a font collection (.ttc).
    static Label* createWithFace(const std::string& text, const std::string& fontFile, int faceIndex,
                                 float fontSize, const Size& dimensions = Size(),
                                 TextHAlignment h = TextHAlignment::LEFT, TextVAlignment v = TextVAlignment::TOP);
    // A font asked for by name rather than by file: the file when the name is one,
    // else the engine's own sans-serif (the fallback font).
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::LEFT,
                                       TextVAlignment v = TextVAlignment::TOP);

    // Rebuilds the letters (always, even for the same text).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Length in UTF-16 units.
    int getStringLength() const { return utf16Length_; }
    // The sprite of UTF-16 position i; nullptr for spaces, line breaks, the second
    // half of a surrogate pair, positions out of range and letters removed by others.
    Sprite* getLetter(int utf16Index) const;

    // The letters' colour; the alpha is their opacity.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    // The wrapping width alone; the height keeps following the text.
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    float getWidth() const { return dimensions_.width; }

    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    void setFontFile(const std::string& fontFile, int faceIndex = 0);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // False when the font file could not be opened (the label then draws nothing).
    bool isFontLoaded() const;

    // Distance between two baselines, in units (0 without a font).
    float getLineHeight() const;
    int getLineCount() const { return lineCount_; }

    const char* kindName() const override { return "Label"; }
    std::string describe() const override { return text_; }

protected:
    Label();
    ~Label() override;

private:
    struct Font;  // the opened font chain
    void openFont();
    void rebuildLetters();
    void placeLetters();
    void clearLetters();

    std::string text_;
    int utf16Length_ = 0;
    std::string fontFile_;
    int faceIndex_ = 0;
    float fontSize_ = 12.f;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
    int lineCount_ = 0;

    std::shared_ptr<Font> font_;
    std::u32string chars_;
    std::vector<int> positions_;  // UTF-16 position of each character
    // One slot per UTF-16 position; letters are retained so that a caller who
    // removes them from the label cannot leave dangling pointers here.
    std::vector<RefPtr<Sprite>> letters_;
    // Per character: the ink box of its glyph relative to the pen on the baseline.
    std::vector<Rect> ink_;
    // Per character: where a phrase begins or may be cut (zw/TextPhrases.h); empty when unknown.
    std::vector<text::PhraseMark> phrases_;
    bool phrasesLooked_ = false;  // asked the provider for this text
};

}  // namespace zw
