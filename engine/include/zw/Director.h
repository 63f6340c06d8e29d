// The director owns the scene stack and the frame. Only the platform loop reads a
// clock: it (or a test) calls stepFrame(dt), which runs, in order,
// the work handed over from the host, the timers and per-frame updates, the
// actions, pending scene changes and the fade, and finally drains the release pool.
// While paused only host work and the release pool run: updates, actions and
// drawing stop (the last frame stays on screen), except for the host overlay's
// own nodes (see setOverlay).
#pragma once

#include <functional>
#include <vector>

#include "zw/Math.h"
#include "zw/Ref.h"

namespace zw {

class DrawList;
class Node;
class Scene;
class EventDispatcher;

class Director {
public:
    static Director& instance();

    // Design size in units; the visible area is exactly this size, origin (0, 0).
    void setDesignSize(const Size& s);
    const Size& getWinSize() const { return designSize_; }
    const Size& getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {}; }

    // Screen pixels per design unit, set by the platform (1 headless).
    void setContentScale(float s) { contentScale_ = s; }
    float getContentScale() const { return contentScale_; }

    static constexpr float kFrameInterval = 1.f / 60.f;
    float getAnimationInterval() const { return kFrameInterval; }

    // ---- scenes ---------------------------------------------------------
    void runWithScene(Scene* scene);
    // Immediate replacement (no fade): the old scene exits and is destroyed at the
    // end of the frame.
    void replaceScene(Scene* scene);
    // A fade of `duration` seconds through `color`: the old scene fades out to the
    // colour during the first half, the new one fades in during the second. The old
    // scene exits at the half-way point and is destroyed; the new one enters then
    // and gets onEnterTransitionDidFinish when the fade ends. Touches are ignored
    // while a fade runs.
    void replaceScene(Scene* scene, float duration, const Color3B& color = Color3B::BLACK);
    // The running scene stays alive underneath (it exits, keeping its state).
    void pushScene(Scene* scene);
    // Back to the scene below, unchanged; the popped scene is destroyed.
    void popScene();
    Scene* getRunningScene() const;
    std::size_t getSceneStackSize() const;
    bool isInTransition() const;

    // ---- the frame -------------------------------------------------------
    void stepFrame(float dt);
    // Frames stepped so far and the virtual time they add up to.
    unsigned long long getFrameCount() const { return frames_; }
    double getTotalTime() const { return totalTime_; }

    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // The frame loop's own switch, apart from pause(): while stopped a frame does
    // nothing at all (no host work, timers, actions or scene changes, the host
    // overlay's included) and is not counted. The trip to the background uses it,
    // so it never mixes with a pause asked for by the game.
    void stopAnimation() { animationStopped_ = true; }
    void startAnimation() { animationStopped_ = false; }
    bool isAnimating() const { return !animationStopped_; }

    // Work "from the host": runs once at the start of the next frame, on the
    // frame thread, even while paused. Safe to call from any thread.
    void runOnNextFrame(std::function<void()> fn);

    // Builds this frame's triangles: the running scene, or during a fade the
    // scene being shown plus the colour veil, then the host overlay. (Lives with
    // the renderer, in the render library.)
    void visitFrame(DrawList& list);

    // ---- the host overlay -------------------------------------------------
    // One node for the host's own screens (advertisements, the banner), set by the
    // host layer, never by the game. It is drawn after the running scene and the
    // fade veil; it lives across scene changes; its touch listeners are visited
    // before the scene's, and fades do not hold its touches back; its actions and
    // timers keep running while the director is paused (and the frame is still
    // drawn then, the scene as it stopped). The director retains it and it enters
    // at once; replacing it or nullptr makes the old one exit, cleans it up and
    // releases it. A node that has a parent is refused. reset() removes it too.
    void setOverlay(Node* overlay);
    Node* getOverlay() const;

    // Fade state for renderers and tests.
    struct FadeInfo {
        bool active = false;
        Color3B color;
        float veilOpacity = 0.f;  // 0..1 over the scene being shown
        Scene* shown = nullptr;   // the scene drawn this frame (old, then new)
    };
    FadeInfo getFadeInfo() const;

    EventDispatcher& getEventDispatcher();

    // Asks the program to end after this frame (the window loop and the headless
    // runner both honour it).
    void requestQuit() { quitRequested_ = true; }
    bool isQuitRequested() const { return quitRequested_; }

    // Drops every scene, timer, action, listener and pooled object; tests call it
    // between cases.
    void reset();

private:
    Director();
    Size designSize_{640.f, 1136.f};
    float contentScale_ = 1.f;
    bool paused_ = false;
    bool animationStopped_ = false;
    bool quitRequested_ = false;
    unsigned long long frames_ = 0;
    double totalTime_ = 0.0;
    struct Impl;
    Impl* impl_;
};

}  // namespace zw
