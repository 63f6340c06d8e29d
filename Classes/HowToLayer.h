// The how-to pages: a pop-up over the settings scene showing one page of
// "howto.plist" at a time in a white panel (title, picture, text), with "<-" and
// "->" to turn the pages and "×" to close. The layer swallows every touch under it
// and, in the window, every key: Left/Right turn the pages, Escape closes.
// Pictures are "howto_jp_%d.png" on a Japanese device, else "howto_en_%d.png".
#pragma once

#include <string>

#include "zw/ColorLayer.h"
#include "zw/Event.h"
#include "zw/Value.h"

namespace zw {
class Label;
class MenuItemLabel;
class Sprite;
}  // namespace zw

class HowToLayer : public zw::ColorLayer {
public:
    static constexpr const char* kPagesFile = "howto.plist";
    static constexpr uint8_t kDimmedOpacity = 125;

    // A ready layer for the settings scene to add as a child; the panel appears once
    // the layer has faded in (0.1 s). Released by the engine when removed.
    static HowToLayer* create();

    virtual bool init();
    // Builds the panel; runs once, after the fade-in.
    void createMain();

    int getPage() const { return page; }
    // Shows page `page` (clamped to the pages there are) and dims the arrows at the ends.
    void setPage(int page);
    int getPageCount() const { return static_cast<int>(pages.size()); }

    // The panel's pieces once createMain has run, else nullptr (children).
    zw::Label* getTitleLabel() const { return titleLabel; }
    zw::Sprite* getPageImage() const { return pageImage; }
    zw::Label* getDetailLabel() const { return detailLabel; }
    zw::MenuItemLabel* getNextItem() const { return nextItem; }
    zw::MenuItemLabel* getPreviousItem() const { return previousItem; }

    // "×": "cancel.mp3", then the layer leaves its parent.
    void close();

    const char* kindName() const override { return "HowToLayer"; }

protected:
    HowToLayer() = default;

private:
    void readPages();
    void turnPage(int step);
    bool onKey(zw::Key key);
    std::string pageText(const char* key) const;

    int page = 0;
    zw::ValueVector pages;
    zw::Label* titleLabel = nullptr;
    zw::Sprite* pageImage = nullptr;
    zw::Label* detailLabel = nullptr;
    zw::MenuItemLabel* nextItem = nullptr;
    zw::MenuItemLabel* previousItem = nullptr;
    // Every page picture is drawn inside the box the first picture takes.
    float pictureWidth = 0.f;
    float pictureHeight = 0.f;
    // Texts too long for the panel are drawn smaller: the title clear of "×", the
    // text clear of the arrows.
    float titleFontSize = 0.f, titleRoom = 0.f;
    float detailFontSize = 0.f, detailRoom = 0.f;
    bool closing = false;
};
