// The gallery's asset sheets: their lists hold every picture, character and
// sound in res/ (so a new file cannot be forgotten), their layout keeps every
// thumbnail inside the page and apart from the others at both screen sizes, and
// the sound sheet's buttons play what they name and mark the track that loops.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../app/gallery/asset_sheet_catalog.h"
#include "../../app/gallery/asset_sheet_layout.h"

namespace fs = std::filesystem;
using namespace gallery::sheet;

namespace {

const fs::path kRes = fs::path(ZWOOP_SOURCE_DIR) / "res";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The pages of the bitmap fonts ("page id=0 file=..." lines): pictures of glyphs, not of the game.
std::set<std::string> bitmapFontPages() {
    std::set<std::string> pages;
    const std::regex page(R"(page id=\d+ file="([^"]+)\")");
    for (const auto& entry : fs::directory_iterator(kRes)) {
        if (entry.path().extension() != ".fnt") continue;
        const std::string text = readFile(entry.path());
        for (std::sregex_iterator m(text.begin(), text.end(), page), end; m != end; ++m) pages.insert((*m)[1]);
    }
    return pages;
}

// Names of the files straight in res/ that `wanted` accepts.
template <class Pred>
std::multiset<std::string> filesInRes(Pred wanted) {
    std::multiset<std::string> names;
    for (const auto& entry : fs::directory_iterator(kRes))
        if (entry.is_regular_file() && wanted(entry.path().filename().string())) names.insert(entry.path().filename());
    return names;
}

// Each file on disk is listed exactly once, and nothing is listed that is not on disk.
void expectListedOnce(const std::multiset<std::string>& listed, const std::multiset<std::string>& onDisk) {
    for (const std::string& name : onDisk)
        EXPECT_EQ(listed.count(name), 1u) << "res/" << name << " is on no sheet (or on several)";
    for (const std::string& name : listed) EXPECT_EQ(onDisk.count(name), 1u) << name << " is listed but not in res/";
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(AssetSheetLists, EveryPictureOfResIsOnOneSheet) {
    const std::set<std::string> fontPages = bitmapFontPages();
    ASSERT_FALSE(fontPages.empty());
    std::multiset<std::string> listed;
    for (const PictureSheet& sheet : pictureSheets())
        for (const PictureGroup& group : sheet.groups) listed.insert(group.files.begin(), group.files.end());
    expectListedOnce(listed, filesInRes([&](const std::string& n) { return endsWith(n, ".png") && !fontPages.count(n); }));
}

TEST(AssetSheetLists, EveryCharacterAndSoundIsOnItsSheet) {
    std::multiset<std::string> characters;
    for (const CharacterGroup& group : characterGroups())
        for (const std::string& file : group.files) {
            ASSERT_EQ(file.rfind("res/", 0), 0u) << file << " is not named as the game names it";
            characters.insert(file.substr(4));
        }
    expectListedOnce(characters, filesInRes([](const std::string& n) {
                         return n.rfind("Skeleton_", 0) == 0 && endsWith(n, ".csb");
                     }));

    std::multiset<std::string> sounds;
    for (const auto* list : {&musicTracks(), &soundEffects()})
        for (const SoundEntry& s : *list) sounds.insert(s.file);
    expectListedOnce(sounds, filesInRes([](const std::string& n) { return endsWith(n, ".mp3"); }));
}

// ---- layout ------------------------------------------------------------------

zw::Rect pictureRect(const PlacedCell& p, const SheetCell& c) {
    const zw::Size s(c.picture.width * p.scale, c.picture.height * p.scale);
    return {p.picture.x - s.width / 2.f, p.picture.y - s.height / 2.f, s.width, s.height};
}

zw::Rect labelRect(const PlacedCell& p, const SheetCell& c) {
    return {p.labelTop.x - c.label.width / 2.f, p.labelTop.y - c.label.height, c.label.width, c.label.height};
}

bool inside(const zw::Rect& r, const zw::Rect& box) {
    constexpr float e = 0.01f;
    return r.getMinX() >= box.getMinX() - e && r.getMaxX() <= box.getMaxX() + e && r.getMinY() >= box.getMinY() - e &&
           r.getMaxY() <= box.getMaxY() + e;
}

bool apart(const zw::Rect& a, const zw::Rect& b) {
    constexpr float e = 0.01f;
    return a.getMaxX() <= b.getMinX() + e || b.getMaxX() <= a.getMinX() + e || a.getMaxY() <= b.getMinY() + e ||
           b.getMaxY() <= a.getMinY() + e;
}

// Every picture and name inside `box`, none over another, captions above their cells.
void expectInsideAndApart(const SheetLayout& layout, const std::vector<SheetGroup>& groups, const zw::Rect& box,
                          const SheetSpacing& sp) {
    std::vector<zw::Rect> drawn;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        drawn.push_back({box.getMinX(), layout.captionTops[g] - sp.caption, box.size.width, sp.caption});
        for (std::size_t i = 0; i < groups[g].cells.size(); ++i) {
            drawn.push_back(pictureRect(layout.cells[g][i], groups[g].cells[i]));
            drawn.push_back(labelRect(layout.cells[g][i], groups[g].cells[i]));
        }
    }
    for (std::size_t a = 0; a < drawn.size(); ++a) {
        EXPECT_TRUE(inside(drawn[a], box)) << "rectangle " << a << " leaves the box";
        for (std::size_t b = a + 1; b < drawn.size(); ++b)
            EXPECT_TRUE(apart(drawn[a], drawn[b])) << "rectangles " << a << " and " << b << " overlap";
    }
}

TEST(AssetSheetLayout, CellsWrapInsideTheBoxAndLongNamesWidenTheirCells) {
    const SheetSpacing sp{30.f, 10.f, 4.f};
    const zw::Rect box(0.f, 0.f, 250.f, 500.f);
    // Four squares fit at full size only two to a row; a name wider than its
    // picture needs a wider cell.
    const std::vector<SheetGroup> groups = {
        {1.f, {{{100, 100}, {40, 15}}, {{100, 100}, {40, 15}}, {{100, 100}, {40, 15}}, {{100, 100}, {40, 15}}}},
        {0.5f, {{{100, 200}, {40, 15}}, {{20, 20}, {180, 15}}}},
    };
    const SheetLayout layout = layoutSheet(groups, box, sp);
    ASSERT_TRUE(layout.fits);
    EXPECT_FLOAT_EQ(layout.scale, 1.f);
    EXPECT_FLOAT_EQ(layout.cells[0][1].picture.y, layout.cells[0][0].picture.y);
    EXPECT_LT(layout.cells[0][2].picture.y, layout.cells[0][0].picture.y);
    expectInsideAndApart(layout, groups, box, sp);
    // Each name sits right under its own picture.
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t i = 0; i < groups[g].cells.size(); ++i) {
            const PlacedCell& p = layout.cells[g][i];
            EXPECT_FLOAT_EQ(p.labelTop.x, p.picture.x);
            EXPECT_FLOAT_EQ(pictureRect(p, groups[g].cells[i]).getMinY() - sp.labelGap, p.labelTop.y);
        }

    // Names that are wider than the box can never fit: said, not hidden.
    const SheetLayout hopeless = layoutSheet({{1.f, {{{10, 10}, {400, 15}}}}}, box, sp);
    EXPECT_FALSE(hopeless.fits);
}

// The width and height stored in a PNG's header.
zw::Size pngSize(const fs::path& file) {
    const std::string bytes = readFile(file);
    auto be32 = [&](std::size_t at) {
        return static_cast<float>((static_cast<unsigned char>(bytes[at]) << 24) |
                                  (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                                  (static_cast<unsigned char>(bytes[at + 2]) << 8) |
                                  static_cast<unsigned char>(bytes[at + 3]));
    };
    return bytes.size() > 24 ? zw::Size(be32(16), be32(20)) : zw::Size();
}

// The real pictures at both sizes, with names as wide as the body font draws them
// at most (0.62 em a letter): every sheet fits, and no picture gets tiny.
TEST(AssetSheetLayout, EveryPictureSheetFitsBothScreenSizes) {
    for (const zw::Size page : {zw::Size(640, 1136), zw::Size(1080, 1920)}) {
        const float unit = std::min(page.width / 640.f, page.height / 1136.f);
        const SheetSpacing sp{34.f * unit, 14.f * unit, 6.f * unit};
        const zw::Rect box(20.f * unit, 90.f, page.width - 40.f * unit, page.height - 194.f);
        for (std::size_t s = 0; s < pictureSheets().size(); ++s) {
            SCOPED_TRACE("sheet " + std::to_string(s + 1) + " at " + std::to_string(int(page.width)));
            std::vector<SheetGroup> groups;
            for (const PictureGroup& group : pictureSheets()[s].groups) {
                groups.push_back({group.weight, {}});
                for (const std::string& file : group.files) {
                    const float nameWidth = 0.62f * 13.f * unit * static_cast<float>(file.size());
                    groups.back().cells.push_back({pngSize(kRes / file), {nameWidth, 19.f * unit}});
                }
            }
            const SheetLayout layout = layoutSheet(groups, box, sp);
            EXPECT_TRUE(layout.fits);
            EXPECT_GT(layout.scale, 0.08f);
            expectInsideAndApart(layout, groups, box, sp);
        }
    }
}

// ---- the sound sheet, played by the program -------------------------------------

struct Output {
    std::string out, err;
};

class SoundSheet : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zwoop-sheet-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);  // kept for a look when it failed
    }

    // Runs the gallery headless on the sound sheet with `script`.
    Output play(const std::string& script) {
        std::ofstream(dir_ / "script.txt") << script;
        const std::string cmd = "cd '" + dir_.string() +
                                "' && ZWOOP_GALLERY_PAGE=11 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '" +
                                ZWOOP_BINARY_DIR + "/app/zwoop' --gallery --headless --lang en --data-dir data" +
                                " --script script.txt > out.txt 2> err.txt";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return {readFile(dir_ / "out.txt"), readFile(dir_ / "err.txt")};
    }

    fs::path dir_;
};

// Button name -> its centre, from a node-tree dump (the page and its menu sit at the origin).
std::map<std::string, std::string> buttonCentres(const std::string& dump) {
    std::map<std::string, std::string> at;
    const std::regex item(R"re(MenuItemSprite name="([^"]+)" tag=-?\d+ pos=\(([-\d.]+),([-\d.]+)\))re");
    for (std::sregex_iterator m(dump.begin(), dump.end(), item), end; m != end; ++m)
        at[(*m)[1]] = std::string((*m)[2]) + " " + std::string((*m)[3]);
    return at;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST_F(SoundSheet, TracksLoopWithOneMarkEffectsPlayAndStopEndsTheMusic) {
    const auto at = buttonCentres(play("wait 0.1\ndump\nquit\n").out);
    ASSERT_EQ(at.size(), musicTracks().size() + soundEffects().size() + 1);
    const auto tap = [&](const std::string& button) { return "tap " + at.at(button) + "\nwait 0.1\n"; };

    const Output run = play(tap("sound:room_bgm.mp3") + tap("sound:shop_bgm.mp3") + "dump\n" + tap("sound:coin.mp3") +
                         tap("stopMusic") + "dump\nquit\n");
    const std::string shown = run.out.substr(0, run.out.find("\nScene name="));
    const std::string stopped = run.out.substr(shown.size());

    // The second track takes the mark from the first.
    EXPECT_EQ(count(shown, "text=\"playing, looped\""), 1);
    EXPECT_EQ(count(shown, "text=\"Music: shop_bgm.mp3, looped\""), 1);
    EXPECT_EQ(count(shown, "text=\"the heroine's room\""), 2);  // room_bgm's idle and pressed faces again
    EXPECT_EQ(count(stopped, "text=\"playing, looped\""), 0);
    EXPECT_EQ(count(stopped, "text=\"Music: off\""), 1);
    EXPECT_EQ(count(stopped, "text=\"Effect: coin.mp3\""), 1);

    const auto played = [&](const std::string& line) { return run.err.find("gallery: " + line + "\n"); };
    ASSERT_NE(played("music room_bgm.mp3, looped"), std::string::npos) << run.err;
    EXPECT_LT(played("music room_bgm.mp3, looped"), played("music shop_bgm.mp3, looped"));
    EXPECT_LT(played("music shop_bgm.mp3, looped"), played("effect coin.mp3"));
    EXPECT_LT(played("effect coin.mp3"), played("music stopped"));
    EXPECT_EQ(run.err.find("could not"), std::string::npos) << run.err;
}

}  // namespace
