/*
 * Keeps one owning pointer and answers each pointer event with the touch event it causes, or with
 * nothing. Only `down` on a free tracker sets the owner; the owner's `up`, or `cancel`, frees it
 * again.
 */
#include "platform/PointerTracker.h"

namespace zw {

std::optional<PointerTracker::TouchEvent> PointerTracker::down(Pointer p, const Vec2& at) {
    if (owner_) return std::nullopt;
    owner_ = p;
    return TouchEvent{Phase::Began, at};
}

std::optional<PointerTracker::TouchEvent> PointerTracker::move(Pointer p, const Vec2& at) {
    // An empty owner compares unequal to every pointer, so a move with nothing pressed is dropped
    // too.
    if (owner_ != p) return std::nullopt;
    return TouchEvent{Phase::Moved, at};
}

std::optional<PointerTracker::TouchEvent> PointerTracker::up(Pointer p, const Vec2& at) {
    if (owner_ != p) return std::nullopt;
    owner_.reset();
    return TouchEvent{Phase::Ended, at};
}

std::optional<PointerTracker::TouchEvent> PointerTracker::cancel() {
    if (!owner_) return std::nullopt;
    owner_.reset();
    return TouchEvent{Phase::Cancelled, {}};
}

}  // namespace zw
