// Turns the window's pointers (the mouse and every finger of every touch device)
// into the game's single touch: the first pointer that goes down owns the touch
// until it goes up; every other pointer is ignored meanwhile.
#pragma once

#include <cstdint>
#include <optional>

#include "zw/Math.h"

namespace zw {

class PointerTracker {
public:
    struct Pointer {
        int64_t device = 0;
        int64_t finger = 0;
        static constexpr Pointer mouse() { return {INT64_MIN, 0}; }
        constexpr bool operator==(const Pointer&) const = default;
    };
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct TouchEvent {
        Phase phase;
        Vec2 location;  // design units; unused for Cancelled
    };

    std::optional<TouchEvent> down(Pointer p, const Vec2& at);
    std::optional<TouchEvent> move(Pointer p, const Vec2& at);
    std::optional<TouchEvent> up(Pointer p, const Vec2& at);
    // The window lost the pointer (focus lost, minimised): ends the touch, if any.
    std::optional<TouchEvent> cancel();
    bool isActive() const { return owner_.has_value(); }

private:
    std::optional<Pointer> owner_;
};

// Logical window coordinates (origin top left, y down, in design units) to the
// game's coordinates (origin bottom left, y up).
inline Vec2 windowToDesign(float x, float y, const Size& design) { return {x, design.height - y}; }

}  // namespace zw
