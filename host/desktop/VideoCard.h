// The reward video as the desktop shows it: a full-screen advertisement of our
// own made-up soda, with moving shapes, a big count-down and a close button.
// It counts on the overlay's clock, so it keeps going while the game is paused.
#pragma once

#include <cstdint>
#include <functional>

#include "zw/Node.h"

namespace zw {
class Label;
}  // namespace zw

namespace host {

class VideoCard : public zw::Node {
public:
    struct Handlers {
        std::function<void()> ended;   // the count-down reached zero
        std::function<void()> failed;  // playback broke (fail mode)
        std::function<void()> close;   // the close button, or the automatic close after a failure
    };
    // `seconds` of video; with `failAfter` >= 0 playback breaks after that many.
    static VideoCard* create(const zw::Size& screen, int seconds, float failAfter, Handlers handlers);

    void update(float dt) override;
    const char* kindName() const override { return "VideoCard"; }

    static constexpr float kCloseAfterFailure = 1.5f;
    // In screen heights: the bubbles end below this, under the brand's line.
    static constexpr float kBubbleCeiling = 0.74f;
    static constexpr uint8_t kBubbleOpacity = 170;

protected:
    VideoCard(int seconds, float failAfter, Handlers handlers);

private:
    void build(const zw::Size& screen);
    void addBubbles(const zw::Size& screen);
    void addBottle(const zw::Size& screen);
    void showEnd(const char* english, const char* japanese);

    int seconds_;
    float failAfter_;
    Handlers handlers_;
    double elapsed_ = 0.0;
    int shown_ = -1;  // the number on screen
    enum class State { Counting, Ended, Failed, Closing } state_ = State::Counting;
    double failedAt_ = 0.0;
    zw::Node* dial_ = nullptr;      // child
    zw::Label* count_ = nullptr;    // child
    zw::Label* caption_ = nullptr;  // child
    zw::Node* progress_ = nullptr;  // child
};

}  // namespace host
