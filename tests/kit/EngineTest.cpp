/*
 * Gives each test a freshly set up engine and lets it drive the game by hand, with frames,
 * touches, tree searches and input scripts all going through the one director. SetUp installs the
 * data folder, settings, random source, recording audio and headless screen; TearDown undoes them,
 * because these services are shared by the whole process. Game time moves by stepFrame, which
 * tests call directly or through advance, runScene, tapAt and runScript. The draw list is
 * collected after each such step and again before a touch goes down.
 */
#include "EngineTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>

#include "zw/Director.h"
#include "zw/Device.h"
#include "zw/Event.h"
#include "zw/FileUtils.h"
#include "zw/Headless.h"
#include "zw/InputScript.h"
#include "zw/Node.h"
#include "zw/NodeDump.h"
#include "zw/Scene.h"
#include "zw/ScriptRunner.h"
#include "zw/Settings.h"

namespace zwtest {
namespace {

std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zwoop-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in the string's own buffer. On failure the result
    // is empty, which SetUp checks; otherwise it ends in a slash, so file names can simply be
    // appended.
    if (!mkdtemp(pattern.data())) return {};
    return pattern + "/";
}

void walk(zw::Node* node, const std::function<bool(zw::Node*)>& visit) {
    // A visitor that returns false keeps the walk out of that node's children; its siblings are
    // still visited.
    if (!node || !visit(node)) return;
    for (zw::Node* child : node->getChildren()) walk(child, visit);
}

zw::Node* firstMatch(const std::function<bool(const zw::Node&)>& pred) {
    zw::Node* found = nullptr;
    walk(zw::Director::instance().getRunningScene(), [&](zw::Node* n) {
        if (!found && pred(*n)) found = n;
        // Once there is a match, the remaining siblings are still called but not entered, and the
        // `!found` test keeps them from replacing it. Parents come before children, so the
        // outermost match wins on a branch.
        return !found;
    });
    return found;
}

zw::EventDispatcher& events() { return zw::Director::instance().getEventDispatcher(); }

}  // namespace

void EngineTest::SetUp() {
    logs_.emplace(true);
    dataDir_ = makeTempDir();
    ASSERT_FALSE(dataDir_.empty()) << "no temporary folder";
    zw::FileUtils::instance().setWritablePath(dataDir_);
    // GoogleTest still runs TearDown after a failed assertion here, so TearDown has to cope with a
    // set-up that stopped halfway.
    ASSERT_TRUE(zw::Settings::instance().open(dataDir_ + "settings.sqlite"));
    seedRandom(kSeed);
    zw::Audio::instance().setBackend(std::make_unique<zw::RecordingAudio>());
    setLanguage("en");

    zw::Director& director = zw::Director::instance();
    director.reset();
    director.setDesignSize(designSize());
    director.setContentScale(1.f);
    ASSERT_TRUE(zw::startHeadlessVideo(designSize()));
}

void EngineTest::TearDown() {
    // The scene goes first, while the screen, settings and audio its nodes may use are still
    // there.
    zw::Director::instance().reset();
    zw::stopHeadlessVideo();
    zw::Settings::instance().close();
    zw::setRandomSource(nullptr);
    zw::Audio::instance().setBackend(std::make_unique<zw::RecordingAudio>());
    zw::setLanguageOverride("");
    if (HasFailure() && logs_ && !logs_->lines().empty()) {
        std::cerr << "---- log lines of the failed test\n";
        for (const std::string& line : logs_->lines()) std::cerr << line << '\n';
    }
    logs_.reset();
    if (!dataDir_.empty()) {
        std::error_code ec;
        // The error_code form does not throw, so a folder that cannot be removed does not fail the
        // test.
        std::filesystem::remove_all(dataDir_, ec);
    }
}

zw::RecordingAudio& EngineTest::audio() {
    zw::RecordingAudio* rec = zw::Audio::instance().recording();
    if (!rec) {
        // A recorder installed here starts empty: sounds played before this call are not in it.
        zw::Audio::instance().setBackend(std::make_unique<zw::RecordingAudio>());
        rec = zw::Audio::instance().recording();
    }
    return *rec;
}

void EngineTest::seedRandom(uint32_t seed) { zw::setRandomSource(zw::makeSeededSource(seed)); }

zw::ScriptedSource& EngineTest::scriptRandom(std::vector<int> values) {
    auto source = std::make_unique<zw::ScriptedSource>(std::move(values));
    // Moving the unique_ptr hands over ownership but leaves the object where it is, so the
    // reference stays good until another random source is installed.
    zw::ScriptedSource& ref = *source;
    zw::setRandomSource(std::move(source));
    return ref;
}

void EngineTest::setLanguage(const std::string& code) { zw::setLanguageOverride(code); }

void EngineTest::runScene(zw::Scene* scene) {
    zw::Director::instance().runWithScene(scene);
    stepFrame();
}

void EngineTest::stepFrame(float dt) {
    zw::Director::instance().stepFrame(dt);
    refreshDrawOrder();
}

void EngineTest::advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0.0)) return;
    constexpr double step = 1.0 / 60.0;
    constexpr double slack = 1e-6;  // 0.1 s is 6 frames, not 5 and a sliver
    auto frames = static_cast<long long>(std::floor(seconds / step + slack));
    for (long long i = 0; i < frames; ++i) stepFrame();
    double rest = seconds - static_cast<double>(frames) * step;
    // A time of 0.025 s gives one whole frame and a short one of about 0.0083 s. The slack can
    // also make `rest` slightly negative, and this test drops that too.
    if (rest > slack) stepFrame(static_cast<float>(rest));
}

void EngineTest::refreshDrawOrder() {
    drawList_.clear();
    zw::Director::instance().visitFrame(drawList_);
}

void EngineTest::tapAt(const zw::Vec2& p) {
    touchDown(p);
    // A tap therefore costs one frame of game time. What the release sets off is visible to the
    // caller without a further frame.
    stepFrame();
    touchUp(p);
}

void EngineTest::touchDown(const zw::Vec2& p) {
    // Nodes may have been added or moved since the last frame, so the order is brought up to date
    // before the touch is dispatched.
    refreshDrawOrder();
    events().touchBegan(p);
}

void EngineTest::touchMove(const zw::Vec2& p) { events().touchMoved(p); }

void EngineTest::touchUp(const zw::Vec2& p) { events().touchEnded(p); }

bool EngineTest::tapNode(const std::string& name) {
    zw::Node* node = findByName(name);
    if (!node) {
        ADD_FAILURE() << "no node named \"" << name << "\" in the running scene:\n" << dumpTree();
        return false;
    }
    tapAt(centreOf(*node));
    return true;
}

bool EngineTest::tapText(const std::string& text) {
    for (zw::Node* node : findAllByText(text)) {
        // The same text may also sit in a hidden menu earlier in the tree, where findByText would
        // stop.
        if (!isShown(*node)) continue;
        tapAt(centreOf(*node));
        return true;
    }
    ADD_FAILURE() << "no visible node shows \"" << text << "\" in the running scene:\n" << dumpTree();
    return false;
}

zw::Node* EngineTest::findByName(const std::string& name) const {
    return firstMatch([&](const zw::Node& n) { return n.getName() == name; });
}

zw::Node* EngineTest::findByText(const std::string& text) const {
    return firstMatch([&](const zw::Node& n) { return n.describe() == text; });
}

std::vector<zw::Node*> EngineTest::findAllByText(const std::string& text) const {
    std::vector<zw::Node*> found;
    walk(zw::Director::instance().getRunningScene(), [&](zw::Node* n) {
        if (n->describe() == text) found.push_back(n);
        // Goes on into matching nodes too, so a match inside another match is listed as well.
        return true;
    });
    return found;
}

std::string EngineTest::dumpTree() const { return zw::dumpRunningScene(); }

zw::Vec2 EngineTest::centreOf(const zw::Node& node) {
    const zw::Size& s = node.getContentSize();
    return node.convertToWorldSpace({s.width / 2.f, s.height / 2.f});
}

zw::Rect EngineTest::worldBox(const zw::Node& node) {
    const zw::Size& s = node.getContentSize();
    float left = 0.f, right = 0.f, bottom = 0.f, top = 0.f;
    // The first corner sets all four edges. Starting from the zeros instead would stretch the box
    // to the world's origin. Taking all corners covers rotation: a 100 by 40 node turned by 90
    // degrees gives a box 40 wide and 100 high.
    bool first = true;
    for (const zw::Vec2& corner : {zw::Vec2(0.f, 0.f), zw::Vec2(s.width, 0.f), zw::Vec2(0.f, s.height),
                                   zw::Vec2(s.width, s.height)}) {
        const zw::Vec2 p = node.convertToWorldSpace(corner);
        left = first ? p.x : std::min(left, p.x);
        right = first ? p.x : std::max(right, p.x);
        bottom = first ? p.y : std::min(bottom, p.y);
        top = first ? p.y : std::max(top, p.y);
        first = false;
    }
    return zw::Rect(left, bottom, right - left, top - bottom);
}

bool EngineTest::isShown(const zw::Node& node) {
    // A node's own flag is not enough, since a hidden ancestor hides it too. Opacity and being off
    // screen are not looked at.
    for (const zw::Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

std::string EngineTest::runScript(std::string_view text) {
    zw::ParsedScript script = zw::parseInputScript(text);
    // A script that does not parse is not run at all, not even up to the bad line.
    if (script.error) {
        ADD_FAILURE() << "script line " << script.error->line << ": " << script.error->message;
        return {};
    }
    std::string dumps;
    zw::ScriptRunner::Hooks hooks;
    // Goes through touchDown and not straight to the dispatcher, so scripted touches get the fresh
    // draw order as well.
    hooks.touchBegan = [this](const zw::Vec2& p) { touchDown(p); };
    hooks.dump = [&dumps] { dumps += zw::dumpRunningScene(); };
    zw::ScriptRunner runner(std::move(script.commands), zw::Director::instance().getWinSize(), hooks);
    while (runner.beginFrame()) stepFrame();
    // These are non-fatal, so the dumps gathered up to a failure are still returned.
    EXPECT_EQ(runner.failedShots(), 0) << "a screenshot of the script was not written";
    EXPECT_FALSE(runner.hasFailed()) << "the script failed: see its log line";
    return dumps;
}

}  // namespace zwtest
