// The skeleton file reader and the key-frame sampling the timeline plays.
#include <gtest/gtest.h>

#include <string>

#include "render/skeleton_parser.h"
#include "text_variant.h"

namespace zw::skeleton {
namespace {

// Parses one well-formed skeleton text and checks the tree, the timeline and the values sampled
// from its tracks, then feeds the parser texts that must fail. The malformed cases are made by
// swapping a piece of this text, so a change here must keep the strings they search for. The keys
// of "head" stand in the order 20, 0, 40 on purpose, since a sorted list would not show that the
// parser orders them.
const char* const kGood = R"(<?xml version="1.0" encoding="UTF-8"?>
<skeleton version="1" fps="20">
  <node name="root" width="100" height="200">
    <node name="body" image="parts/body.png" x="50" y="80" ax="0.5" ay="0" z="2" opacity="128">
      <node name="head" image="parts/head.png" x="10" y="60" rot="-5"/>
    </node>
    <node name="shadow" x="50" y="0" sx="1.5" sy="0.5"/>
  </node>
  <timeline name="idle" frames="40" loop="false">
    <track node="head">
      <key frame="20" rot="10"/>
      <key frame="0" rot="-10" opacity="255"/>
      <key frame="40" rot="-10"/>
    </track>
    <track node="body">
      <key frame="10" y="80" sx="1"/>
      <key frame="30" y="60"/>
    </track>
  </timeline>
</skeleton>)";

// The text may be a temporary that is gone after the calling statement, as when kGood is passed,
// so the returned data must own its names and paths rather than point into the text.
std::optional<SkeletonData> parseText(const std::string& s, std::string* error = nullptr) {
    return parse(s.data(), s.size(), error);
}

TEST(SkeletonParser, ReadsTheTreeAndTheTimeline) {
    std::string error;
    auto data = parseText(kGood, &error);
    ASSERT_TRUE(data) << error;
    EXPECT_FLOAT_EQ(data->fps, 20.f);
    const PartDef& root = data->root;
    EXPECT_EQ(root.name, "root");
    EXPECT_FLOAT_EQ(root.width, 100.f);
    // The sizes are asserted, not just expected, because the lines below index into these vectors
    // and would read out of bounds if a child were lost.
    ASSERT_EQ(root.children.size(), 2u);
    const PartDef& body = root.children[0];
    EXPECT_EQ(body.image, "parts/body.png");
    EXPECT_FLOAT_EQ(body.ay, 0.f);
    EXPECT_EQ(body.z, 2);
    EXPECT_EQ(body.opacity, 128);
    ASSERT_EQ(body.children.size(), 1u);
    EXPECT_FLOAT_EQ(body.children[0].rot, -5.f);
    EXPECT_FLOAT_EQ(body.children[0].ax, 0.5f);  // default
    EXPECT_FLOAT_EQ(root.children[1].sx, 1.5f);
    EXPECT_TRUE(root.children[1].image.empty());

    ASSERT_TRUE(data->timeline);
    EXPECT_EQ(data->timeline->name, "idle");
    EXPECT_EQ(data->timeline->frames, 40);
    EXPECT_FALSE(data->timeline->loop);
    ASSERT_EQ(data->timeline->tracks.size(), 2u);
    const Track& head = data->timeline->tracks[0];
    ASSERT_EQ(head.keys.size(), 3u);
    EXPECT_EQ(head.keys[0].frame, 0);  // keys sorted by frame
    EXPECT_EQ(head.keys[2].frame, 40);
}

TEST(SkeletonParser, SamplesLinearlyAndHoldsOutsideTheKeys) {
    auto data = parseText(kGood);
    ASSERT_TRUE(data);
    const Track& head = data->timeline->tracks[0];
    const Track& body = data->timeline->tracks[1];
    struct Sample {
        const Track* track;
        int property;
        double frame;
        float value;
    };
    // Rotation of "head" runs -10, 10, -10 at frames 0, 20, 40, so frame 5 gives -10 + 20 * 5/20 =
    // -5 and frame 35 gives 10 - 20 * 15/20 = -5. Y of "body" has keys at 10 and 30, so frame 0
    // holds 80 and frame 40 holds 60. Opacity and SCALE_X are each set by a single key, and later
    // keys that leave them out do not end the hold.
    const Sample samples[] = {
        {&head, ROTATION, 0, -10.f},  {&head, ROTATION, 5, -5.f},  {&head, ROTATION, 20, 10.f},
        {&head, ROTATION, 35, -5.f},  {&head, OPACITY, 30, 255.f}, {&body, Y, 0, 80.f},
        {&body, Y, 25, 65.f},         {&body, Y, 40, 60.f},         {&body, SCALE_X, 35, 1.f},
    };
    for (const auto& s : samples) {
        auto v = sampleTrack(*s.track, s.property, s.frame);
        ASSERT_TRUE(v) << s.property << " @" << s.frame;
        EXPECT_NEAR(*v, s.value, 1e-4) << s.property << " @" << s.frame;
    }
    EXPECT_FALSE(sampleTrack(body, ROTATION, 10));  // no key sets it: left alone
}

TEST(SkeletonParser, TreeWithoutTimeline) {
    // The version and fps attributes are both left out: a missing version is accepted, and a
    // missing rate becomes 30.
    auto data = parseText(R"(<skeleton><node name="only" width="4" height="4"/></skeleton>)");
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->fps, 30.f);
    EXPECT_FALSE(data->timeline);
}

using rendertest::BadCase;

class SkeletonMalformed : public ::testing::TestWithParam<BadCase> {};

// A rejected file must also leave a reason in the error string, and the case name is printed
// because the parsed result says nothing about which edit slipped through.
TEST_P(SkeletonMalformed, RejectsTheFile) {
    const BadCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(parseText(rendertest::replaced(kGood, c.from, c.to), &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
}

// Each edit breaks one rule and leaves the rest of the text as it was. Renaming "shadow" to "head"
// clashes with a node under "body", so names must be unique across the whole tree, not just among
// siblings. Frame 41 is one past the 40 declared.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonMalformed,
    ::testing::Values(
        BadCase{"not XML", "</skeleton>", "</skeletn>"},
        BadCase{"no root node", "<node name=\"root\"", "<nod name=\"root\""},
        BadCase{"unknown version", "version=\"1\"", "version=\"2\""},
        BadCase{"zero frame rate", "fps=\"20\"", "fps=\"0\""},
        BadCase{"nameless node", "name=\"shadow\"", ""},
        BadCase{"duplicate name", "name=\"shadow\"", "name=\"head\""},
        BadCase{"garbage number", "x=\"50\" y=\"80\"", "x=\"5O\" y=\"80\""},
        BadCase{"infinite number", "sx=\"1.5\"", "sx=\"inf\""},
        BadCase{"opacity out of range", "opacity=\"128\"", "opacity=\"300\""},
        BadCase{"fractional z", "z=\"2\"", "z=\"2.5\""},
        BadCase{"image climbs out", "parts/head.png", "../../secret.png"},
        BadCase{"track on unknown node", "track node=\"body\"", "track node=\"bodyx\""},
        BadCase{"key without frame", "<key frame=\"30\" y=\"60\"/>", "<key y=\"60\"/>"},
        BadCase{"key after the last frame", "frame=\"30\"", "frame=\"41\""},
        BadCase{"negative frame count", "frames=\"40\"", "frames=\"-1\""},
        BadCase{"bad loop flag", "loop=\"false\"", "loop=\"maybe\""},
        BadCase{"second root", "</skeleton>", "<node name=\"other\"/></skeleton>"}));

TEST(SkeletonParser, RejectsDeepNestingAndEmptyInput) {
    std::string deep = "<skeleton>";
    // Distinct names and matching end tags keep the duplicate-name and XML checks from rejecting
    // the text first, so that depth is what fails.
    for (int i = 0; i < kMaxDepth + 2; ++i) deep += "<node name=\"n" + std::to_string(i) + "\">";
    for (int i = 0; i < kMaxDepth + 2; ++i) deep += "</node>";
    deep += "</skeleton>";
    std::string error;
    EXPECT_FALSE(parseText(deep, &error));
    // Looking for the word "deep" ties the failure to the nesting limit, as a bare rejection could
    // have come from another rule.
    EXPECT_NE(error.find("deep"), std::string::npos);
    EXPECT_FALSE(parse(nullptr, 0, &error));
}

}  // namespace
}  // namespace zw::skeleton
