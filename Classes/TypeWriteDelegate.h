// What a typewriter box tells its owner. Both reports do nothing by default; an
// owner overrides the ones it needs and tells its boxes apart by their tags.
#pragma once

class TypeWriteDelegate {
public:
    virtual ~TypeWriteDelegate() = default;

    // Text number `index` (from 0) of the box tagged `tag` has just begun to type.
    virtual void didStartTypingText(int /*index*/, int /*tag*/) {}
    // The player tapped after the last text of the box tagged `tag`.
    virtual void didEndAllTexts(int /*tag*/) {}
};
