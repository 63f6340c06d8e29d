// The character sheet: the ten skeletons in rows, each playing its own looping
// timeline from the first frame, its file name under it. A file that does not
// load keeps its place with a "cannot load" tile (the loader logs why).
#include <vector>

#include "gallery/asset_sheet_catalog.h"
#include "gallery/asset_sheet_kit.h"
#include "gallery/asset_sheet_pages.h"
#include "zw/Skeleton.h"

namespace gallery {

namespace {

// The box every character file declares (300 x 440 units); a file that does not
// load takes this much room too.
const zw::Size kCharacterBox{300.f, 440.f};
// Arms and heads swing out of the box as they move: each tile leaves them this
// much room (times the box) so that a pose never runs into the next tile.
constexpr float kRoomX = 1.12f, kRoomY = 1.04f;

struct Character {
    zw::Node* node;  // nullptr when the file did not load
    zw::Label* name;
};

Character makeCharacter(const std::string& file, float unit) {
    zw::Node* node = zw::Skeleton::createNode(file);
    if (node) {
        if (zw::SkeletonTimeline* timeline = zw::Skeleton::createTimeline(file)) {
            node->runAction(timeline);
            timeline->gotoFrameAndPlay(0, true);
        }
    }
    const std::string name = sheet::baseName(file);
    return {node, sheet::makeFileName(node ? name : name + " (cannot load)", unit)};
}

}  // namespace

zw::Node* createCharacterSheet(const zw::Size& size) {
    zw::Node* page = zw::Node::create();
    page->setContentSize(size);
    const auto& groups = sheet::characterGroups();
    const float unit = sheet::unitFor(size);

    std::vector<std::vector<Character>> characters;
    std::vector<sheet::SheetGroup> cells;
    for (const sheet::CharacterGroup& group : groups) {
        characters.emplace_back();
        cells.push_back({1.f, {}});
        for (const std::string& file : group.files) {
            Character c = makeCharacter(file, unit);
            const zw::Size box = c.node ? c.node->getContentSize() : kCharacterBox;
            cells.back().cells.push_back({{box.width * kRoomX, box.height * kRoomY}, c.name->getContentSize()});
            characters.back().push_back(c);
        }
    }

    const zw::Rect area = sheet::contentBox(size);
    const sheet::SheetLayout layout = sheet::layoutSheet(cells, area, sheet::spacingFor(unit));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        sheet::addGroupCaption(page, groups[g].caption, {area.getMinX(), layout.captionTops[g]}, unit);
        for (std::size_t i = 0; i < characters[g].size(); ++i) {
            const sheet::PlacedCell& at = layout.cells[g][i];
            const Character& c = characters[g][i];
            const zw::Size box = cells[g].cells[i].picture;
            sheet::addTile(page, at.picture, {box.width * at.scale, box.height * at.scale}, sheet::kDarkTile, unit);
            if (c.node) {
                c.node->setScale(at.scale);
                c.node->setPosition(at.picture);
                page->addChild(c.node);
            }
            c.name->setPosition(at.labelTop);
            page->addChild(c.name);
        }
    }
    return page;
}

}  // namespace gallery
