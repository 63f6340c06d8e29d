// The gallery's scene: the page on show, its title, and the "< Prev" / "Next >"
// items that switch pages (at the bottom corners, so scripts can tap them).
#pragma once

#include "zw/Label.h"
#include "zw/Scene.h"

namespace gallery {

class GalleryScene : public zw::Scene {
public:
    static constexpr int kPageCount = 11;
    // `page` is 0-based; out of range starts at the first.
    static GalleryScene* create(int page);

    void showPage(int page);
    int getPage() const { return page_; }

protected:
    GalleryScene() = default;

private:
    void build();

    zw::Node* current_ = nullptr;
    zw::Label* title_ = nullptr;
    int page_ = 0;
};

}  // namespace gallery
