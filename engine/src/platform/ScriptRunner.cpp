/*
 * Plays a list of script commands against the running program, one call to beginFrame per frame.
 * Each call releases a pending tap, serves out a wait, then runs commands until one holds the
 * frame, the script ends or a check fails. All effects and lookups go through hooks, which fall
 * back to the Director, the scene texts and the screenshot and dump functions. Once finished, the
 * runner ignores further calls.
 */
#include "zw/ScriptRunner.h"

#include <cstdio>

#include "zw/Director.h"
#include "zw/Event.h"
#include "zw/Headless.h"
#include "zw/Log.h"
#include "zw/Node.h"
#include "zw/NodeDump.h"
#include "zw/Printable.h"
#include "zw/SceneText.h"

namespace zw {
namespace {

// A script's text as a failure quotes it: at most 80 characters, control bytes escaped.
std::string shown(const std::string& text) {
    std::string q(1, '"');
    q += printable(text);
    q += '"';
    return q;
}

// Fills only the hooks the caller left empty, so the runner can call each of them without
// checking. The dispatcher is fetched at each event, not stored.
ScriptRunner::Hooks withDefaults(ScriptRunner::Hooks h) {
    auto events = []() -> EventDispatcher& { return Director::instance().getEventDispatcher(); };
    if (!h.touchBegan) h.touchBegan = [events](const Vec2& p) { events().touchBegan(p); };
    if (!h.touchMoved) h.touchMoved = [events](const Vec2& p) { events().touchMoved(p); };
    if (!h.touchEnded) h.touchEnded = [events](const Vec2& p) { events().touchEnded(p); };
    if (!h.keyPressed) h.keyPressed = [events](Key k) { events().keyPressed(k); };
    if (!h.findText) {
        h.findText = [](const std::string& text) -> std::optional<Vec2> {
            Node* node = findShownText(text);
            if (!node) return std::nullopt;
            const Size& s = node->getContentSize();
            // The tap lands on the middle of the node: a 100 by 40 content box gives the local
            // point (50, 20), then mapped to world space.
            return node->convertToWorldSpace({s.width / 2.f, s.height / 2.f});
        };
    }
    if (!h.screenTexts) h.screenTexts = [] { return describeShownTexts(); };
    if (!h.shot) h.shot = [](const std::string& path) { return saveScreenshot(path); };
    if (!h.dump) {
        h.dump = [] {
            std::fputs(dumpRunningScene().c_str(), stdout);
            std::fflush(stdout);
        };
    }
    return h;
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, const Size& design, Hooks hooks)
    : commands_(std::move(commands)), design_(design), hooks_(withDefaults(std::move(hooks))) {}

bool ScriptRunner::beginFrame() {
    if (finished_) return false;
    // The release comes before the hold check, so a tap followed by a wait is still down for one
    // frame only. A tap as the last command also gets its release, because the script ends no
    // earlier than the next call.
    if (tapPending_) {
        tapPending_ = false;
        hooks_.touchEnded(tapPoint_);
    }
    if (holdFrames_ > 0) {
        --holdFrames_;
        return true;
    }
    while (next_ < commands_.size()) {
        if (runNext()) return true;
        if (finished_) return false;
    }
    finished_ = true;
    return false;
}

void ScriptRunner::fail(const ScriptCommand& cmd, const std::string& what) {
    failed_ = true;
    finished_ = true;
    log("script line %d: %s; on screen:\n%s", cmd.line, what.c_str(), hooks_.screenTexts().c_str());
}

// Runs one command; true when it holds the current frame.
bool ScriptRunner::runNext() {
    // The index moves on before the command runs, so WaitUntil has to step it back to be run
    // again.
    const ScriptCommand& cmd = commands_[next_++];
    using K = ScriptCommand::Kind;
    switch (cmd.kind) {
        case K::TapText: {
            auto at = hooks_.findText(cmd.text);
            if (!at) {
                fail(cmd, "no shown text " + shown(cmd.text) + " to tap");
                return false;
            }
            tapPoint_ = *at;
            tapPending_ = true;
            hooks_.touchBegan(tapPoint_);
            return true;
        }
        case K::Expect:
            // A failed check still returns false; beginFrame notices the failure through
            // finished_, which fail sets.
            if (!hooks_.findText(cmd.text)) fail(cmd, "expected " + shown(cmd.text) + " on screen");
            return false;
        case K::ExpectNot:
            if (hooks_.findText(cmd.text)) fail(cmd, "did not expect " + shown(cmd.text) + " on screen");
            return false;
        case K::WaitUntil:
            if (hooks_.findText(cmd.text)) {
                waitedFrames_ = 0;
                return false;
            }
            // With a limit of 3 frames, three looks fail and hold their frame, and the fourth
            // reports the failure. The counter is reset on both ways out so that the next
            // WaitUntil starts from zero.
            if (waitedFrames_++ >= scriptWaitFrames(cmd.seconds)) {
                waitedFrames_ = 0;
                char secs[32];
                std::snprintf(secs, sizeof secs, "%g", cmd.seconds);
                fail(cmd, shown(cmd.text) + " was not shown within " + secs + " s");
                return false;
            }
            --next_;  // look again next frame
            return true;
        case K::Wait: {
            long long frames = scriptWaitFrames(cmd.seconds);
            if (frames == 0) return false;
            // The current frame counts as the first: a wait of 3 frames leaves 2 to hold.
            holdFrames_ = frames - 1;
            return true;
        }
        case K::Tap:
            tapPoint_ = cmd.point(design_);
            tapPending_ = true;
            hooks_.touchBegan(tapPoint_);
            return true;
        // Separate touch commands do not hold the frame, so down, move and up in a row all happen
        // in one frame unless a wait stands between them.
        case K::TouchDown: hooks_.touchBegan(cmd.point(design_)); return false;
        case K::TouchMove: hooks_.touchMoved(cmd.point(design_)); return false;
        case K::TouchUp: hooks_.touchEnded(cmd.point(design_)); return false;
        case K::Key: hooks_.keyPressed(cmd.key); return true;
        case K::Shot:
            // A screenshot that could not be written is counted and logged, but the script goes on
            // and failed_ stays as it was.
            if (!hooks_.shot(cmd.file)) {
                ++failedShots_;
                log("script line %d: the screenshot %s was not written", cmd.line, printable(cmd.file).c_str());
            }
            return false;
        case K::Dump: hooks_.dump(); return false;
        case K::Quit: finished_ = true; return false;
    }
    return false;
}

}  // namespace zw
