// Page 1: text labels. Latin wrapping by word in each horizontal alignment,
// Japanese wrapping by character with the line rules, the three vertical
// alignments, the title font and glyphs drawn from the fallback font.
#include "gallery/GalleryKit.h"
#include "gallery/GalleryPages.h"

namespace gallery {

using zw::Size;
using zw::TextHAlignment;
using zw::TextVAlignment;
using zw::Vec2;

zw::Node* createTextPage(const Size& size) {
    zw::Node* page = zw::Node::create();
    page->setContentSize(size);
    const float W = size.width, margin = 40.f, boxW = W - 2 * margin;
    // y is the top of the next free strip and moves down as rows are added. It starts 120 below
    // the page's top, clear of the scene's heading and title.
    float y = size.height - 120.f;

    addCaption(page, "English wraps by word: left, centre, right", {margin, y});
    y -= 38.f;
    const char* english = "The quick brown fox jumps over the lazy dog, twice as fast as yesterday.";
    for (TextHAlignment h : {TextHAlignment::LEFT, TextHAlignment::CENTER, TextHAlignment::RIGHT}) {
        // Boxes are placed by their centre, so y - 40 puts the top of an 80-high box at y; the
        // step of 90 then leaves a gap of 10.
        addTextBox(page, english, {W / 2, y - 40.f}, Size(boxW, 80.f), 25.f, h, TextVAlignment::CENTER);
        y -= 90.f;
    }

    y -= 10.f;
    addCaption(page, "日本語は文字単位で折り返し、行頭・行末の禁則を守る", {margin, y});
    y -= 38.f;
    addTextBox(page,
               "今日はもう帰ろうかな。「また来てね〜♪」と店主が言った。ドキドキ！ムキムキ！"
               "肉体改造、する？（危険度：★★☆）ちょっとだけよ。",
               {W / 2, y - 85.f}, Size(boxW, 170.f), 27.f, TextHAlignment::LEFT, TextVAlignment::TOP);
    y -= 180.f;

    y -= 10.f;
    addCaption(page, "Vertical alignment: top, centre, bottom", {margin, y});
    y -= 38.f;
    // Three cells share the width less two gaps of 10. With boxW at 640 each is about 206.7 wide,
    // and the third ends exactly at the right margin.
    const float cell = (boxW - 20.f) / 3.f;
    const char* names[] = {"Top\n上揃え", "Centre\n中央", "Bottom\n下揃え"};
    TextVAlignment vs[] = {TextVAlignment::TOP, TextVAlignment::CENTER, TextVAlignment::BOTTOM};
    // The captions and alignments are matched by index, so both arrays must keep the same order.
    for (int i = 0; i < 3; ++i) {
        float x = margin + cell / 2 + static_cast<float>(i) * (cell + 10.f);
        addTextBox(page, names[i], {x, y - 70.f}, Size(cell, 140.f), 26.f, TextHAlignment::CENTER, vs[i]);
    }
    y -= 150.f;

    y -= 10.f;
    addCaption(page, "Title font, fallback glyphs, a character outside the BMP", {margin, y});
    y -= 38.f;
    zw::Label* title = zw::Label::create("〜55雑貨〜 Zwoop!", kTitleFont, 48.f);
    title->setTextColor(zw::Color4B(255, 210, 80, 255));
    title->setPosition(W / 2, y - 32.f);
    page->addChild(title);
    y -= 72.f;
    // The character after the note takes four bytes in UTF-8 and two units in UTF-16, so it shows
    // whether text is split by whole characters.
    zw::Label* glyphs = zw::Label::create("★☆♡♪ 𠀋 ×120 Lv2 「いらっしゃいませ♪」", kBodyFont, 26.f);
    glyphs->setPosition(W / 2, y - 20.f);
    page->addChild(glyphs);
    return page;
}

}  // namespace gallery
