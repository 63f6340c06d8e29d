// Every shipped file in res/ loads the way the game loads it, with no log line:
// pictures through the texture cache, sounds through the mixer (and are heard),
// skeletons through the skeleton loader (tree, part pictures and timeline), bitmap
// fonts through bitmap labels (with the glyphs of the texts they draw), and the
// content property lists through the property-list reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "EngineTest.h"
#include "SourceScan.h"
#include "base/PropertyList.h"
#include "render/skeleton_parser.h"
#include "render/text_utf8.h"
#include "zw/AssetCheck.h"
#include "zw/BitmapLabel.h"
#include "zw/FileUtils.h"
#include "zw/Scene.h"
#include "zw/Skeleton.h"
#include "zw/Sprite.h"
#include "zw/Texture.h"

namespace zwtest {
namespace {

// Quieter than this (about -40 dB of full scale) a sound is taken as silent.
constexpr float kSilentPeak = 0.01f;

// The texts each bitmap font draws; a font missing here fails, so its texts get listed.
const std::map<std::string, std::vector<std::string>> kBitmapFontTexts = {
    {"Push_Gold.fnt", {"PUSH!", "押せ!"}},
    {"Push_Red.fnt", {"PUSH!", "押せ!"}},
    {"myfonts.fnt", {"Tap the screen", "画面タップで", "Stop the bar!", "バーをとめろ！"}},
    {"gallery/gallery_font.fnt", {"PUSH!", "AVATAR 0123456789", "IT WRAPS AT ITS WIDTH, CENTRED"}},
};

const char* const kKnownKinds[] = {".png", ".mp3", ".csb", ".fnt", ".plist"};

std::string resDir() { return sourceDir() + "res/"; }

class AssetFiles : public EngineTest {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // decoding needs a mixer, not speakers
        EngineTest::SetUp();
    }

    // Runs `check` on every file of `kind` in res/; it returns what is wrong ("" when
    // nothing). A check that logs has found something wrong too.
    void checkEvery(const std::string& kind, const std::function<std::string(const std::string&)>& check) {
        std::vector<std::string> files = filesUnder(resDir(), kind);
        EXPECT_FALSE(files.empty()) << "no " << kind << " file in res/";
        std::string problems;
        for (const std::string& rel : files) {
            logs().clear();
            std::string wrong = check(resDir() + rel);
            if (wrong.empty() && !logs().lines().empty()) wrong = "logged \"" + logs().lines().front() + "\"";
            if (!wrong.empty()) problems += "  res/" + rel + ": " + wrong + "\n";
        }
        EXPECT_TRUE(problems.empty()) << kind << " files that do not load as the game needs:\n" << problems;
    }
};

std::string checkPicture(const std::string& path) {
    zw::Texture* tex = zw::TextureCache::instance().addImage(path);
    if (!tex || !zw::TextureCache::instance().decode(tex) || tex->isPlaceholder()) return "does not decode";
    if (tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0) return "has no pixels";
    return {};
}

TEST_F(AssetFiles, EveryPictureDecodes) { checkEvery(".png", checkPicture); }

TEST_F(AssetFiles, EverySoundDecodesAndIsHeard) {
    checkEvery(".mp3", [](const std::string& path) -> std::string {
        zw::SoundReport r = zw::analyseSound(path);
        if (!r.decoded) return r.error;
        if (!r.streams) return "decodes as an effect but does not open as music";
        if (!(r.seconds > 0.0)) return "lasts no time";
        if (r.peak <= kSilentPeak) return zw::format("is silent (peak %.4f of full scale)", r.peak);
        return {};
    });
}

// Sprites of the tree that show a placeholder instead of their picture.
void placeholderParts(zw::Node* node, std::string& out) {
    if (auto* sprite = dynamic_cast<zw::Sprite*>(node))
        if (sprite->getTexture() && sprite->getTexture()->isPlaceholder()) out += " " + node->getName();
    for (zw::Node* child : node->getChildren()) placeholderParts(child, out);
}

TEST_F(AssetFiles, EverySkeletonBuildsItsTreeAndPlaysItsTimeline) {
    checkEvery(".csb", [this](const std::string& path) -> std::string {
        auto bytes = zw::FileUtils::instance().getDataFromFile(path);
        std::string why;
        auto data = bytes ? zw::skeleton::parse(reinterpret_cast<const char*>(bytes->data()), bytes->size(), &why)
                          : std::nullopt;
        if (!data) return "is malformed: " + why;
        zw::Node* tree = zw::Skeleton::createNode(path);
        if (!tree) return "builds no tree";
        std::string missing;
        placeholderParts(tree, missing);
        if (!missing.empty()) return "parts without their picture:" + missing;
        if (!data->timeline) return {};
        zw::Scene* scene = zw::Scene::create();
        scene->addChild(tree);
        runScene(scene);
        zw::SkeletonTimeline* timeline = zw::Skeleton::createTimeline(path);
        if (!timeline) return "has a timeline that does not load";
        tree->runAction(timeline);
        advance((timeline->getEndFrame() + 1.0) / timeline->getFrameRate());  // once through, tracks resolved
        return {};
    });
}

TEST_F(AssetFiles, EveryBitmapFontLoadsWithTheGlyphsOfItsTexts) {
    checkEvery(".fnt", [](const std::string& path) -> std::string {
        auto texts = kBitmapFontTexts.find(path.substr(resDir().size()));
        if (texts == kBitmapFontTexts.end()) return "not in kBitmapFontTexts: list the texts it draws";
        std::string missing;
        for (const std::string& text : texts->second) {
            zw::BitmapLabel* label = zw::BitmapLabel::create(text, path);
            if (!label->isFontLoaded()) return "does not load";
            for (const zw::text::DecodedChar& c : zw::text::decodeUtf8(text))
                if (c.cp != U' ' && c.cp != U'\n' && !label->getLetter(c.utf16)) {
                    missing += ' ';
                    missing += zw::text::toUtf8(c.cp);
                }
        }
        return missing.empty() ? "" : "draws nothing for" + missing;
    });
}

TEST_F(AssetFiles, EveryContentFileIsAPropertyList) {
    checkEvery(".plist", [](const std::string& path) -> std::string {
        auto bytes = zw::FileUtils::instance().getDataFromFile(path);
        zw::Value root;
        std::string why;
        if (!bytes || !zw::plist::parse(reinterpret_cast<const char*>(bytes->data()), bytes->size(), root, why))
            return "is not a property list: " + why;
        const zw::Value& read = root;  // the non-const accessors would convert it
        bool empty = read.asValueMap().empty() && read.asValueVector().empty();
        return empty ? "is empty" : "";
    });
}

TEST_F(AssetFiles, NothingInResIsOfAKindTheChecksSkip) {
    std::string unknown;
    for (const std::string& rel : filesUnder(resDir())) {
        bool known = false;
        for (const char* kind : kKnownKinds) known = known || rel.ends_with(kind);
        if (!known) unknown += "  res/" + rel + "\n";
    }
    EXPECT_TRUE(unknown.empty()) << "files no check loads (add a check for their kind, or move them out):\n"
                                 << unknown;
}

}  // namespace
}  // namespace zwtest
