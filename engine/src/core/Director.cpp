// The scene stack and the frame. Scene changes are requests: they are applied
// in stepFrame after the actions and before the release pool drains, in the
// order they were made, never while the tree is being walked. Requests made
// while a fade runs wait until it has finished. (visitFrame lives with the
// renderer.)
#include "zw/Director.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "ActionManager.h"
#include "DirectorState.h"
#include "Scheduler.h"
#include "zw/Event.h"
#include "zw/Log.h"
#include "zw/Scene.h"

namespace zw {

namespace {
const Scene* gFinishedScene = nullptr;
// Float frame times may sum to a hair under a fade's half or end.
constexpr double kFadeSlack = 1e-7;
}  // namespace

bool detail::hasFinishedEntering(const Scene* scene) { return scene && scene == gFinishedScene; }

struct Director::Impl {
    enum class Change { Replace, Fade, Push, Pop };
    struct Request {
        Change kind;
        RefPtr<Scene> scene;
        float duration = 0.f;
        Color3B color;
    };
    // A fade shows the outgoing scene under a rising veil, swaps scenes at half
    // time, then shows the incoming one under a falling veil.
    struct Fade {
        bool active = false;
        bool swapped = false;
        RefPtr<Scene> incoming;
        double elapsed = 0.0;
        float duration = 0.f;
        Color3B color;
    };

    std::vector<RefPtr<Scene>> stack;
    std::deque<Request> pending;
    Fade fade;
    EventDispatcher* dispatcher = nullptr;  // never destroyed, like the director
    std::mutex hostMutex;
    std::vector<std::function<void()>> hostWork;
    RefPtr<Node> overlay;

    Scene* top() const { return stack.empty() ? nullptr : stack.back().get(); }
    void enter(Scene* s);
    void leave(Scene* s, bool cleanup);
    void apply(Request& r, float dt);
    void startFade(Request& r, float dt);
    void advanceFade(double dt);
    void applySceneChanges(float dt);
    void runHostWork();
    void dropOverlay();
};

Director& Director::instance() {
    static auto* d = new Director();
    return *d;
}

Director::Director() : impl_(new Impl()) { impl_->dispatcher = new EventDispatcher(); }

void Director::setDesignSize(const Size& s) { designSize_ = s; }

EventDispatcher& Director::getEventDispatcher() { return *impl_->dispatcher; }

// ---- scene changes ----------------------------------------------------------------

void Director::Impl::enter(Scene* s) {
    s->onEnter();
    if (top() != s) return;  // its own onEnter already asked for something else
    gFinishedScene = s;
    detail::deliverEnterFinished(s);
}

void Director::Impl::leave(Scene* s, bool cleanup) {
    if (gFinishedScene == s) gFinishedScene = nullptr;
    if (s->isRunning()) s->onExit();
    if (cleanup) s->cleanup();
}

// `dt` is the frame's time: a fade begins at the start of the frame that applies it.
void Director::Impl::apply(Request& r, float dt) {
    Scene* scene = r.scene.get();
    if (r.kind != Change::Pop) {
        for (const auto& s : stack) {
            if (s.get() == scene) {
                log("Director: scene is already on the stack; change ignored");
                return;
            }
        }
    }
    dispatcher->touchCancelled();
    switch (r.kind) {
        case Change::Replace:
            if (Scene* old = top()) {
                leave(old, true);
                stack.back() = r.scene;  // the old scene dies here
            } else {
                stack.push_back(r.scene);
            }
            enter(scene);
            break;
        case Change::Fade:
            startFade(r, dt);
            break;
        case Change::Push:
            if (Scene* old = top()) leave(old, false);
            stack.push_back(r.scene);
            enter(scene);
            break;
        case Change::Pop:
            if (stack.size() < 2) {
                log("Director: popScene with no scene below; ignored");
                return;
            }
            leave(top(), true);
            stack.pop_back();
            enter(top());
            break;
    }
}

void Director::Impl::startFade(Request& r, float dt) {
    if (!top()) {  // nothing to fade from
        stack.push_back(r.scene);
        enter(r.scene.get());
        return;
    }
    fade = Fade{true, false, r.scene, 0.0, r.duration > 0.f ? r.duration : 0.f, r.color};
    advanceFade(dt);  // a zero-length fade completes at once
}

void Director::Impl::advanceFade(double dt) {
    fade.elapsed += dt;
    const double half = fade.duration * 0.5;
    if (!fade.swapped && fade.elapsed + kFadeSlack >= half) {
        fade.swapped = true;
        leave(top(), true);
        stack.back() = fade.incoming;  // the outgoing scene dies here
        fade.incoming->onEnter();
    }
    if (fade.swapped && fade.elapsed + kFadeSlack >= fade.duration) {
        RefPtr<Scene> in = fade.incoming;
        fade = Fade{};
        if (top() == in.get()) {
            gFinishedScene = in.get();
            detail::deliverEnterFinished(in.get());
        }
    }
}

void Director::Impl::applySceneChanges(float dt) {
    if (fade.active) advanceFade(dt);
    if (pending.empty()) return;  // (most frames: and an empty deque still allocates)
    // Requests made while these are applied (by onEnter, say) wait for the next frame.
    std::deque<Request> batch;
    batch.swap(pending);
    while (!batch.empty() && !fade.active) {
        Request r = std::move(batch.front());
        batch.pop_front();
        apply(r, dt);
    }
    // A fade started from the batch holds the rest back until it has finished.
    pending.insert(pending.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: null scene ignored");
        return;
    }
    if (impl_->top() || impl_->fade.active || !impl_->pending.empty()) {
        replaceScene(scene);
        return;
    }
    impl_->stack.emplace_back(scene);
    impl_->enter(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene ignored");
        return;
    }
    impl_->pending.push_back({Impl::Change::Replace, scene, 0.f, {}});
}

void Director::replaceScene(Scene* scene, float duration, const Color3B& color) {
    if (!scene) {
        log("Director::replaceScene: null scene ignored");
        return;
    }
    impl_->pending.push_back({Impl::Change::Fade, scene, duration, color});
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene: null scene ignored");
        return;
    }
    impl_->pending.push_back({Impl::Change::Push, scene, 0.f, {}});
}

void Director::popScene() { impl_->pending.push_back({Impl::Change::Pop, nullptr, 0.f, {}}); }

Scene* Director::getRunningScene() const { return impl_->top(); }
std::size_t Director::getSceneStackSize() const { return impl_->stack.size(); }

// Also true while a change waits for the frame to apply it, so a second tap
// cannot ask for a second change.
bool Director::isInTransition() const { return impl_->fade.active || !impl_->pending.empty(); }

Director::FadeInfo Director::getFadeInfo() const {
    FadeInfo info;
    info.shown = impl_->top();
    const Impl::Fade& f = impl_->fade;
    if (!f.active) return info;
    info.active = true;
    info.color = f.color;
    const double half = f.duration * 0.5;
    double veil = 1.0;
    if (half > 0.0) veil = f.swapped ? (f.duration - f.elapsed) / half : f.elapsed / half;
    info.veilOpacity = float(std::clamp(veil, 0.0, 1.0));
    return info;
}

// ---- the frame ------------------------------------------------------------------------

void Director::Impl::runHostWork() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(hostMutex);
        work.swap(hostWork);
    }
    for (auto& fn : work)
        if (fn) fn();
}

void Director::stepFrame(float dt) {
    if (!(dt >= 0.f)) dt = 0.f;  // negative or NaN from a broken clock
    if (animationStopped_) {
        ReleasePool::instance().drain();
        return;
    }
    impl_->runHostWork();
    if (!paused_) {
        Scheduler::instance().update(dt);
        ActionManager::instance().update(dt);
        impl_->applySceneChanges(dt);
    } else if (impl_->overlay) {
        // A paused game still lets the host's screens count down and animate.
        RefPtr<Node> overlay = impl_->overlay;
        Scheduler::instance().update(dt, overlay.get());
        ActionManager::instance().update(dt, overlay.get());
    }
    ReleasePool::instance().drain();
    ++frames_;
    totalTime_ += dt;
}

// ---- the host overlay -----------------------------------------------------------

void Director::Impl::dropOverlay() {
    RefPtr<Node> old;
    old.swap(overlay);
    if (!old) return;
    if (old->isRunning()) old->onExit();
    old->cleanup();
}

void Director::setOverlay(Node* node) {
    if (node == impl_->overlay.get()) return;
    if (node && node->getParent()) {
        log("Director::setOverlay: the node has a parent; refused");
        return;
    }
    impl_->dropOverlay();
    if (!node) return;
    impl_->overlay = node;
    node->onEnter();
    if (impl_->overlay.get() == node) detail::deliverEnterFinished(node);
}

Node* Director::getOverlay() const { return impl_->overlay.get(); }

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::runOnNextFrame(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(impl_->hostMutex);
    impl_->hostWork.push_back(std::move(fn));
}

void Director::reset() {
    Impl& im = *impl_;
    im.dispatcher->clear();  // no handler runs: a test's captures may be gone by now
    im.pending.clear();
    im.fade = Impl::Fade{};
    while (!im.stack.empty()) {
        RefPtr<Scene> s = im.stack.back();
        im.stack.pop_back();
        im.leave(s.get(), true);
    }
    im.dropOverlay();
    gFinishedScene = nullptr;
    {
        std::lock_guard<std::mutex> lock(im.hostMutex);
        im.hostWork.clear();
    }
    Scheduler::instance().clear();
    ActionManager::instance().clear();
    im.dispatcher->clear();
    // Releasing pooled objects can pool more (destructors building things).
    for (int round = 0; round < 16 && ReleasePool::instance().size() > 0; ++round) ReleasePool::instance().drain();
    paused_ = false;
    animationStopped_ = false;
    quitRequested_ = false;
    frames_ = 0;
    totalTime_ = 0.0;
}

}  // namespace zw
