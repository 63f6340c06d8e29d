// Replays the committed seeds of every fuzz target through the same entries the
// fuzzers run, so the sanitizer build checks them on every test run. Seeds named
// good_* must be accepted and bad_* refused; others (inputs a fuzzer once found)
// only have to keep the promises. Skeleton and bitmap-font seeds are also loaded
// as files, the way the game loads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "EngineTest.h"
#include "FuzzTargets.h"
#include "zw/BitmapLabel.h"
#include "zw/Scene.h"
#include "zw/Skeleton.h"

namespace fs = std::filesystem;

// Under the address sanitizer an allocation beyond the largest picture the engine
// makes (16384 x 16384 x 4 bytes) fails the run, so a seed that makes a decoder
// reserve gigabytes is caught even when the decoder gives up afterwards.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=1100"; }

namespace {

std::vector<fs::path> seedsOf(const std::string& target) {
    std::vector<fs::path> seeds;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(ZWOOP_FUZZ_CORPUS) / target, ec))
        if (e.is_regular_file()) seeds.push_back(e.path());
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

std::vector<uint8_t> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

zwfuzz::FuzzEntry entryOf(const std::string& target) {
    for (const zwfuzz::FuzzTarget& t : zwfuzz::fuzzTargets())
        if (t.name == target) return t.entry;
    return nullptr;
}

std::vector<std::string> targetNames() {
    std::vector<std::string> names;
    for (const zwfuzz::FuzzTarget& t : zwfuzz::fuzzTargets()) names.push_back(t.name);
    return names;
}

class SeedReplay : public zwtest::EngineTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(SeedReplay, EverySeedKeepsThePromisesOfItsParser) {
    auto seeds = seedsOf(GetParam());
    ASSERT_FALSE(seeds.empty()) << "no seeds in corpus/" << GetParam();
    bool sawGood = false, sawBad = false;
    for (const fs::path& seed : seeds) {
        std::vector<uint8_t> bytes = bytesOf(seed);
        zwfuzz::FuzzResult r = entryOf(GetParam())(bytes.data(), bytes.size());
        std::string name = seed.filename().string();
        EXPECT_EQ(r.fault, "") << name;
        if (name.starts_with("good_")) {
            EXPECT_TRUE(r.accepted) << name << " was refused";
        } else if (name.starts_with("bad_")) {
            EXPECT_FALSE(r.accepted) << name << " was accepted";
        }
        sawGood = sawGood || name.starts_with("good_");
        sawBad = sawBad || name.starts_with("bad_");
    }
    EXPECT_TRUE(sawGood && sawBad) << "corpus/" << GetParam() << " needs good_ and bad_ seeds";
}

INSTANTIATE_TEST_SUITE_P(Targets, SeedReplay, ::testing::ValuesIn(targetNames()),
                         [](const auto& param) { return param.param; });

class SeedFiles : public zwtest::EngineTest {};

// A skeleton seed the parser takes builds a tree whose timeline plays; one it
// refuses builds nothing and says so in one line.
TEST_F(SeedFiles, SkeletonSeedsLoadAndPlayOrAreRefusedInOneLine) {
    for (const fs::path& seed : seedsOf("skeleton")) {
        std::vector<uint8_t> bytes = bytesOf(seed);
        bool accepted = zwfuzz::fuzzSkeleton(bytes.data(), bytes.size()).accepted;
        logs().clear();
        zw::Node* tree = zw::Skeleton::createNode(seed.string());
        std::string name = seed.filename().string();
        if (!accepted) {
            EXPECT_EQ(tree, nullptr) << name;
            EXPECT_EQ(logs().lines().size(), 1u) << name;
            continue;
        }
        ASSERT_NE(tree, nullptr) << name;
        zw::Scene* scene = zw::Scene::create();
        scene->addChild(tree);
        runScene(scene);
        if (zw::SkeletonTimeline* timeline = zw::Skeleton::createTimeline(seed.string())) {
            tree->runAction(timeline);
            advance(1.5);
        }
    }
}

// Seeds sit alone, without page pictures: every one loads as nothing, in one line.
TEST_F(SeedFiles, BitmapFontSeedsWithoutPagesDrawNothingAndSaySoOnce) {
    for (const fs::path& seed : seedsOf("bmfont")) {
        logs().clear();
        zw::BitmapLabel* label = zw::BitmapLabel::create("PUSH!", seed.string());
        EXPECT_FALSE(label->isFontLoaded()) << seed.filename();
        EXPECT_EQ(label->getChildrenCount(), 0u) << seed.filename();
        EXPECT_EQ(logs().lines().size(), 1u) << seed.filename();
    }
}

}  // namespace
