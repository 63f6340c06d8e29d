// Bitmap-font labels: loading a description and its pages (checked against the
// pages' real sizes), then letters cut from the pages and placed by the shared
// text layout.
#include <map>

#include "render/bmfont_parser.h"
#include "render/text_kinsoku.h"
#include "render/text_layout.h"
#include "render/text_phrases.h"
#include "render/text_utf8.h"
#include "zw/BitmapLabel.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Texture.h"

namespace zw {

// A description with its page textures. Both page lists share one index, so a glyph's page number
// picks directly from pages, and the RefPtr entries keep the textures alive as long as the font.
struct BitmapLabel::Font {
    bmfont::Font desc;
    std::vector<RefPtr<Texture>> pages;
};

namespace {

// Keeps the trailing slash, so a page name can be appended directly: "fonts/a.fnt" gives "fonts/",
// and a bare "a.fnt" gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Parsed fonts by full path; a font stays loaded for the rest of the run.
std::map<std::string, std::shared_ptr<const BitmapLabel::Font>>& loadedFonts() {
    // Allocated once and not deleted, so no destructor releases the page textures during static
    // teardown at exit.
    static auto* fonts = new std::map<std::string, std::shared_ptr<const BitmapLabel::Font>>();
    return *fonts;
}

// Finds, parses and checks a font, or logs the reason and returns null. Only a complete font
// enters the cache; a failure is not remembered, so the next label with that name tries, and logs,
// again.
std::shared_ptr<const BitmapLabel::Font> loadFont(const std::string& name) {
    const FileUtils& files = FileUtils::instance();
    std::string full = files.fullPathForFilename(name);
    if (full.empty()) {
        log("BitmapLabel: font '%s' not found; the label draws nothing", name.c_str());
        return nullptr;
    }
    auto& cache = loadedFonts();
    // The key is the resolved path, so different names that lead to the same file share one font.
    if (auto it = cache.find(full); it != cache.end()) return it->second;
    auto bytes = files.getDataFromFile(full);
    if (!bytes || bytes->size() > bmfont::kMaxFileSize) {
        log("BitmapLabel: cannot read '%s'; the label draws nothing", full.c_str());
        return nullptr;
    }
    std::string error;
    auto desc = bmfont::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &error);
    if (!desc) {
        log("BitmapLabel: '%s' is malformed (%s); the label draws nothing", full.c_str(), error.c_str());
        return nullptr;
    }
    auto font = std::make_shared<BitmapLabel::Font>();
    for (std::size_t p = 0; p < desc->pages.size(); ++p) {
        std::string pagePath = folderOf(full) + desc->pages[p];
        Texture* tex = files.isFileExist(pagePath) ? TextureCache::instance().addImage(pagePath) : nullptr;
        if (!tex || tex->isPlaceholder()) {
            log("BitmapLabel: page '%s' of '%s' cannot be loaded; the label draws nothing", desc->pages[p].c_str(),
                full.c_str());
            return nullptr;
        }
        // The check uses the size of the loaded texture, not the scaleW and scaleH that the file
        // declares, because letters are cut from the real picture.
        if (!bmfont::glyphsFitPage(*desc, static_cast<int>(p), static_cast<int>(tex->getContentSize().width),
                                    static_cast<int>(tex->getContentSize().height), &error)) {
            log("BitmapLabel: '%s' is malformed (%s); the label draws nothing", full.c_str(), error.c_str());
            return nullptr;
        }
        font->pages.emplace_back(tex);
    }
    // Moved only after the loop, which still reads the page names and glyphs from desc.
    font->desc = std::move(*desc);
    cache.emplace(full, font);
    return font;
}

// A glyph without area, as a space often is, gets no sprite but still moves the pen by its
// xadvance.
bool drawsNothing(const bmfont::Glyph& g) { return g.width == 0 || g.height == 0; }

}  // namespace

BitmapLabel::BitmapLabel() {
    anchor_ = {0.5f, 0.5f};
    cascadeOpacity_ = true;
    cascadeColor_ = true;
}

BitmapLabel::~BitmapLabel() = default;

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile, float width, TextHAlignment h) {
    auto* label = new BitmapLabel();
    label->autorelease();
    label->fntFile_ = fntFile;
    label->width_ = width > 0.f ? width : 0.f;
    label->hAlign_ = h;
    // The font has to be set before setString, which builds the letters from it. If it is null the
    // label still exists, without letters.
    label->font_ = loadFont(fntFile);
    label->setString(text);
    return label;
}

float BitmapLabel::getLineHeight() const {
    return font_ ? static_cast<float>(font_->desc.lineHeight) : 0.f;
}

// The index counts UTF-16 units, not code points. Null comes back for an index out of range, for a
// slot without a sprite (line break, space, missing glyph) and for a letter that has since been
// taken out of this label.
Sprite* BitmapLabel::getLetter(int utf16Index) const {
    if (utf16Index < 0 || utf16Index >= static_cast<int>(letters_.size())) return nullptr;
    Sprite* s = letters_[utf16Index].get();
    return s && s->getParent() == this ? s : nullptr;
}

void BitmapLabel::setString(const std::string& text) {
    text_ = text;
    rebuildLetters();
}

void BitmapLabel::setWidth(float width) {
    width_ = width > 0.f ? width : 0.f;
    placeLetters();
}

void BitmapLabel::setAlignment(TextHAlignment h) {
    hAlign_ = h;
    placeLetters();
}

// Replaces all letter sprites after a text change. chars_ and positions_ run per code point,
// letters_ per UTF-16 unit, and positions_ links them: a text of "A", an emoji outside the basic
// plane and "B" has three code points but four slots, one of which stays empty.
void BitmapLabel::rebuildLetters() {
    for (const auto& letter : letters_)
        if (letter && letter->getParent() == this) removeChild(letter.get(), true);
    utf16Length_ = text::splitLetters(text_, chars_, positions_);
    // The phrase marks belong to the old text; placeLetters fetches new ones if the label wraps.
    phrasesLooked_ = false;
    letters_.assign(static_cast<std::size_t>(utf16Length_), RefPtr<Sprite>());
    if (font_) {
        char32_t missing = 0;
        for (std::size_t i = 0; i < chars_.size(); ++i) {
            char32_t cp = chars_[i];
            if (cp == U'\n') continue;
            const bmfont::Glyph* g = font_->desc.find(cp);
            if (!g) {
                // Just the first missing character is kept, so a text in the wrong script logs one
                // line rather than one per letter. Missing spaces are not reported.
                if (!missing && !text::isBreakingSpace(cp)) missing = cp;
                continue;
            }
            if (drawsNothing(*g)) continue;
            Rect rect(static_cast<float>(g->x), static_cast<float>(g->y), static_cast<float>(g->width),
                      static_cast<float>(g->height));
            Sprite* letter = Sprite::createWithTexture(font_->pages[g->page].get(), rect);
            letters_[positions_[i]] = letter;
            addChild(letter);
        }
        if (missing)
            log("BitmapLabel: '%s' has no glyph for U+%04X (and maybe others); they are left out", fntFile_.c_str(),
                static_cast<unsigned>(missing));
    }
    placeLetters();
}

// Lays the existing sprites out again without creating any, which is why width and alignment
// changes call it directly.
void BitmapLabel::placeLetters() {
    if (!font_) {
        lineCount_ = 0;
        setContentSize(Size(width_, 0.f));
        return;
    }
    const bmfont::Font& desc = font_->desc;
    text::GlyphMeasure measure;
    measure.advance = [&desc](char32_t c) {
        const bmfont::Glyph* g = desc.find(c);
        // A character without a glyph has no advance, so leaving it out opens no gap.
        return g ? static_cast<float>(g->xadvance) : 0.f;
    };
    measure.kerning = [&desc](char32_t a, char32_t b) { return static_cast<float>(desc.kerning(a, b)); };
    // Phrases matter only when lines wrap. They are looked up once per text and kept through later
    // width changes.
    if (width_ > 0.f && !phrasesLooked_) {
        phrases_ = text::phraseMarksOf(text_, chars_);
        phrasesLooked_ = true;
    }
    text::TextLayout layout = text::layoutText(chars_, width_, measure, phrases_);
    text::TextFrame frame = text::placeText(layout, getLineHeight(), Size(width_, 0.f), hAlign_, TextVAlignment::TOP);
    lineCount_ = static_cast<int>(layout.lines.size());
    setContentSize(frame.contentSize);
    for (std::size_t i = 0; i < chars_.size(); ++i) {
        Sprite* letter = letters_[positions_[i]].get();
        if (layout.lineOf[i] < 0 || !letter) continue;
        // find cannot return null here, because a letter sprite exists only where rebuildLetters
        // found the glyph.
        const bmfont::Glyph& g = *desc.find(chars_[i]);
        const Vec2 pen = frame.penAt(layout, i);
        // yoffset points down while the label's y points up, hence the subtraction. The position
        // is the glyph's centre, as sprites are anchored there: pen (10, 40), offsets 2 and 5 and
        // a 12x16 glyph give left 12, top 35 and position (18, 27).
        float top = pen.y - static_cast<float>(g.yoffset);
        float left = pen.x + static_cast<float>(g.xoffset);
        letter->setPosition(left + static_cast<float>(g.width) * 0.5f, top - static_cast<float>(g.height) * 0.5f);
    }
}

}  // namespace zw
