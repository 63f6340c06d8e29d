// Text labels: the font chain (the label's font, then the fallback font for the
// glyphs it lacks), one sprite per letter (its glyph's rectangle of the face's
// atlas picture, so a label's letters draw as one batch), and the layout that
// places them.
#include <cmath>

#include "render/text_font.h"
#include "render/text_kinsoku.h"
#include "render/text_layout.h"
#include "render/text_phrases.h"
#include "render/text_utf8.h"
#include "zw/Director.h"
#include "zw/FileUtils.h"
#include "zw/Label.h"
#include "zw/Log.h"

namespace zw {

namespace {

constexpr const char* kFallbackFont = "fonts/fallback.ttc";

// These characters get no sprite and are not reported as uncovered; placeLetters decides
// separately how much room they take.
bool drawsNothing(char32_t c) { return c < 0x20 || c == 0x7F || text::isBreakingSpace(c); }

}  // namespace

// The faces one label draws with, both opened at the same pixel size. unit turns their raster
// measures into design units.
struct Label::Font {
    std::shared_ptr<text::FontFace> primary;
    std::string fallbackPath;  // empty: no fallback
    int pixels = 0;
    float unit = 1.f;  // design units per raster pixel

    // The fallback face is opened the first time a glyph needs it.
    const text::FontFace* fallback() const {
        if (!fallbackOpened_) {
            // Set before the attempt, so a fallback font that fails to open is not tried again for
            // each letter.
            fallbackOpened_ = true;
            if (!fallbackPath.empty()) fallback_ = text::openFontFace(fallbackPath, 0, pixels);
        }
        return fallback_.get();
    }

    bool covers(char32_t cp) const {
        if (primary->hasGlyph(cp)) return true;
        const text::FontFace* f = fallback();
        return f && f->hasGlyph(cp);
    }

    const text::FontFace& faceFor(char32_t cp) const {
        if (primary->hasGlyph(cp)) return *primary;
        const text::FontFace* f = fallback();
        return f && f->hasGlyph(cp) ? *f : *primary;
    }

private:
    mutable std::shared_ptr<text::FontFace> fallback_;
    mutable bool fallbackOpened_ = false;
};

Label::Label() {
    anchor_ = {0.5f, 0.5f};
    cascadeOpacity_ = true;
    cascadeColor_ = true;
}

Label::~Label() = default;

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment h, TextVAlignment v) {
    return createWithFace(text, fontFile, 0, fontSize, dimensions, h, v);
}

Label* Label::createWithFace(const std::string& text, const std::string& fontFile, int faceIndex, float fontSize,
                             const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto* label = new Label();
    label->autorelease();
    label->fontFile_ = fontFile;
    label->faceIndex_ = faceIndex;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlign_ = h;
    label->vAlign_ = v;
    label->openFont();
    label->setString(text);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    // A name that resolves to a file is opened as that file; any other name, an empty one
    // included, gets the fallback font.
    bool isFile = !fontName.empty() && !FileUtils::instance().fullPathForFilename(fontName).empty();
    return createWithFace(text, isFile ? fontName : kFallbackFont, 0, fontSize, dimensions, h, v);
}

// Leaves font_ null on failure. Existing sprites and ink rectangles still come from the old face
// afterwards, so callers must follow with a rebuild, as setFontFile and setFontSize do.
void Label::openFont() {
    font_.reset();
    std::string full = FileUtils::instance().fullPathForFilename(fontFile_);
    if (full.empty()) {
        log("Label: font '%s' not found; the label draws nothing", fontFile_.c_str());
        return;
    }
    float scale = Director::instance().getContentScale();
    // Written as a negation so that NaN is caught along with zero and negative scales, before the
    // division below.
    if (!(scale > 0.f)) scale = 1.f;
    // Letters are rasterised at screen resolution: size 20 at scale 1.5 opens the face at 30
    // pixels, and unit becomes 1/1.5, which brings the measures back to design size. Tiny or
    // negative sizes end at 1 pixel.
    int pixels = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
    auto primary = text::openFontFace(full, faceIndex_, pixels);
    if (!primary) return;
    auto font = std::make_shared<Font>();
    font->primary = primary;
    font->pixels = pixels;
    font->unit = 1.f / scale;
    std::string fallback = FileUtils::instance().fullPathForFilename(kFallbackFont);
    // The fallback is opened as face 0, so it is left out when the primary already is that very
    // face. Another face of the same file still gets it.
    if (fallback != full || faceIndex_ != 0) font->fallbackPath = fallback;
    font_ = font;
}

bool Label::isFontLoaded() const { return font_ != nullptr; }

float Label::getLineHeight() const { return font_ ? font_->primary->lineSkip() * font_->unit : 0.f; }

void Label::setString(const std::string& text) {
    text_ = text;
    rebuildLetters();
}

Sprite* Label::getLetter(int utf16Index) const {
    if (utf16Index < 0 || utf16Index >= static_cast<int>(letters_.size())) return nullptr;
    Sprite* s = letters_[utf16Index].get();
    return s && s->getParent() == this ? s : nullptr;
}

void Label::setTextColor(const Color4B& color) {
    // Stored as well as applied, because rebuildLetters colours new sprites from it. The colour
    // sits on the letters, leaving the label's own colour and opacity free to cascade over them.
    textColor_ = color;
    for (const auto& letter : letters_) {
        if (!letter) continue;
        letter->setColor(Color3B(color.r, color.g, color.b));
        letter->setOpacity(color.a);
    }
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.f, width), std::max(0.f, height));
    placeLetters();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    placeLetters();
}

void Label::setFontFile(const std::string& fontFile, int faceIndex) {
    fontFile_ = fontFile;
    faceIndex_ = faceIndex;
    openFont();
    rebuildLetters();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    openFont();
    rebuildLetters();
}

// A letter that was moved to another parent is left there; the label merely drops its reference.
void Label::clearLetters() {
    for (const auto& letter : letters_) {
        if (letter && letter->getParent() == this) removeChild(letter.get(), true);
    }
    letters_.clear();
}

// Builds one sprite per inked character. ink_ runs parallel to chars_, while letters_ is indexed
// by UTF-16 unit through positions_, so the two must not be indexed alike.
void Label::rebuildLetters() {
    clearLetters();
    utf16Length_ = text::splitLetters(text_, chars_, positions_);
    phrasesLooked_ = false;
    letters_.assign(static_cast<std::size_t>(utf16Length_), RefPtr<Sprite>());
    ink_.assign(chars_.size(), Rect());
    if (font_) {
        char32_t uncovered = 0;
        for (std::size_t i = 0; i < chars_.size(); ++i) {
            char32_t cp = chars_[i];
            if (drawsNothing(cp)) continue;
            // Only the first uncovered character is noted for the log; its letter is still built,
            // from the primary face.
            if (!uncovered && !font_->covers(cp)) uncovered = cp;
            const text::Glyph* glyph = font_->faceFor(cp).glyph(cp);
            // The slot stays null, but the character keeps its advance in the layout.
            if (!glyph) continue;  // a glyph without ink
            ink_[i] = glyph->ink;
            Sprite* letter = Sprite::createWithTexture(glyph->texture, glyph->rect);
            // The glyph's rectangle is in raster pixels, so the sprite is scaled back: 30 pixels
            // at unit 0.5 show as 15 design units.
            letter->setScale(font_->unit);
            letter->setColor(Color3B(textColor_.r, textColor_.g, textColor_.b));
            letter->setOpacity(textColor_.a);
            letters_[positions_[i]] = letter;
            addChild(letter);
        }
        if (uncovered)
            log("Label: neither '%s' nor the fallback font has U+%04X (and maybe others); it shows as a box",
                fontFile_.c_str(), static_cast<unsigned>(uncovered));
    }
    placeLetters();
}

// Measures, wraps and positions the current letters without rebuilding them. Without a font the
// label takes the requested dimensions and counts no lines.
void Label::placeLetters() {
    if (!font_) {
        lineCount_ = 0;
        setContentSize(dimensions_);
        return;
    }
    const Font& font = *font_;
    text::GlyphMeasure measure;
    // Control characters (a "\r" before "\n", say) take no room; a tab is a space.
    measure.advance = [&font](char32_t c) {
        if (c == U'\t') c = U' ';
        if (c < 0x20 || c == 0x7F) return 0.f;
        return font.faceFor(c).advance(c) * font.unit;
    };
    measure.kerning = [&font](char32_t a, char32_t b) {
        const text::FontFace& fa = font.faceFor(a);
        // Kerning is defined within one face, so the addresses are compared; a pair split between
        // primary and fallback gets none.
        return &fa == &font.faceFor(b) ? fa.kerning(a, b) * font.unit : 0.f;
    };
    // Only a label that wraps needs the phrases, asked for once per text.
    if (dimensions_.width > 0.f && !phrasesLooked_) {
        phrases_ = text::phraseMarksOf(text_, chars_);
        phrasesLooked_ = true;
    }
    text::TextLayout layout = text::layoutText(chars_, dimensions_.width, measure, phrases_);
    text::TextFrame frame = text::placeText(layout, getLineHeight(), dimensions_, hAlign_, vAlign_);
    lineCount_ = static_cast<int>(layout.lines.size());
    setContentSize(frame.contentSize);

    // The primary's ascent serves letters from the fallback too, which puts mixed text on one
    // baseline.
    float ascent = font.primary->ascent() * font.unit;
    for (std::size_t i = 0; i < chars_.size(); ++i) {
        Sprite* letter = letters_[positions_[i]].get();
        if (layout.lineOf[i] < 0 || !letter) continue;
        const Vec2 pen = frame.penAt(layout, i);
        float baseline = pen.y - ascent;
        const Rect& ink = ink_[i];
        // Ink is measured from the pen and the baseline, y up, and the sprite is placed by its
        // centre. With unit 0.5, pen x 100 and ink from 2 with width 10, x is 100 + (2 + 5) * 0.5
        // = 103.5; ink starting 4 below a baseline at 50 with height 20 gives y 53.
        letter->setPosition(pen.x + (ink.origin.x + ink.size.width * 0.5f) * font.unit,
                            baseline + (ink.origin.y + ink.size.height * 0.5f) * font.unit);
    }
}

}  // namespace zw
