// The picture sheets: every picture of one sheet as a thumbnail on a tile, its
// file name under it, grouped under captions.
#include <vector>

#include "gallery/asset_sheet_catalog.h"
#include "gallery/asset_sheet_kit.h"
#include "gallery/asset_sheet_pages.h"
#include "zw/Log.h"
#include "zw/Sprite.h"

namespace gallery {

namespace {

using sheet::PictureGroup;

struct Thumbnail {
    zw::Sprite* picture;  // made here, added to the page once placed
    zw::Label* name;
};

// A file whose sprite has no texture, or only the placeholder, still gets a thumbnail. The suffix
// marks it, and since the longer name is measured like the others it can widen its cell.
Thumbnail makeThumbnail(const std::string& file, float unit) {
    zw::Sprite* picture = zw::Sprite::create(file);
    const bool missing = !picture->getTexture() || picture->getTexture()->isPlaceholder();
    return {picture, sheet::makeFileName(missing ? file + " (missing)" : file, unit)};
}

}  // namespace

zw::Node* createPictureSheet(std::size_t index, const zw::Size& size) {
    zw::Node* page = zw::Node::create();
    page->setContentSize(size);
    // at() throws std::out_of_range for an index past the last sheet.
    const std::vector<PictureGroup>& groups = sheet::pictureSheets().at(index).groups;
    const float unit = sheet::unitFor(size);

    // The nodes kept here and the sizes in `cells` run in parallel. The layout keeps that order
    // too, so [g][i] means the same picture in all three.
    std::vector<std::vector<Thumbnail>> thumbs;
    std::vector<sheet::SheetGroup> cells;
    for (const PictureGroup& group : groups) {
        thumbs.emplace_back();
        cells.push_back({group.weight, {}});
        for (const std::string& file : group.files) {
            Thumbnail t = makeThumbnail(file, unit);
            cells.back().cells.push_back({t.picture->getContentSize(), t.name->getContentSize()});
            thumbs.back().push_back(t);
        }
    }

    const zw::Rect box = sheet::contentBox(size);
    const sheet::SheetLayout layout = sheet::layoutSheet(cells, box, sheet::spacingFor(unit));
    // Names keep their size while pictures shrink, so a crowded sheet can overflow at any scale.
    // The page is built all the same, and the log tells of it.
    if (!layout.fits) zw::log("gallery: picture sheet %zu does not fit %gx%g", index + 1,
                              static_cast<double>(size.width), static_cast<double>(size.height));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        sheet::addGroupCaption(page, groups[g].caption, {box.getMinX(), layout.captionTops[g]}, unit);
        for (std::size_t i = 0; i < thumbs[g].size(); ++i) {
            const sheet::PlacedCell& at = layout.cells[g][i];
            const Thumbnail& t = thumbs[g][i];
            // The size as drawn, since the tile is a sibling and does not inherit the picture's
            // scale: 400 x 200 at scale 0.25 gives 100 x 50, to which addTile adds its margin.
            const zw::Size shown(t.picture->getContentSize().width * at.scale,
                                 t.picture->getContentSize().height * at.scale);
            // The tile is added before the picture, which has to lie on top of it.
            sheet::addTile(page, at.picture, shown, groups[g].backing, unit);
            t.picture->setScale(at.scale);
            t.picture->setPosition(at.picture);
            page->addChild(t.picture);
            t.name->setPosition(at.labelTop);
            page->addChild(t.name);
        }
    }
    return page;
}

zw::Node* createBackgroundSheet(const zw::Size& size) { return createPictureSheet(0, size); }
zw::Node* createSkySheet(const zw::Size& size) { return createPictureSheet(1, size); }
zw::Node* createInterfaceSheet(const zw::Size& size) { return createPictureSheet(2, size); }
zw::Node* createIconSheet(const zw::Size& size) { return createPictureSheet(3, size); }

}  // namespace gallery
