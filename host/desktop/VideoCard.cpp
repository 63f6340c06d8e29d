/*
 * Plays a pretend reward video from moving shapes and a count-down. build lays out the screen once
 * and schedules update, which adds up the time and drives a small state machine. Counting ends in
 * Ended or Failed, whichever comes first; Failed leads to Closing after a short wait, while Ended
 * stays until someone closes the card. Results leave through the handlers, and the state is
 * changed before a handler is called, so a result is not reported twice.
 */
#include "VideoCard.h"

#include <cmath>
#include <string>

#include "CardKit.h"
#include "host/DesktopRewardVideo.h"
#include "zw/Action.h"
#include "zw/DrawNode.h"
#include "zw/ColorLayer.h"
#include "zw/Label.h"
#include "zw/Menu.h"

namespace host {
namespace {

const zw::Color4B kSky{18, 62, 120, 255};
const zw::Color4B kIce{150, 226, 255, 255};
const zw::Color4B kWhite{255, 255, 255, 255};
const zw::Color4B kGold{255, 214, 90, 255};

}  // namespace

VideoCard* VideoCard::create(const zw::Size& screen, int seconds, float failAfter, Handlers handlers) {
    // The constructor must run first, because build reads the corrected length and the handlers.
    auto* card = new VideoCard(seconds, failAfter, std::move(handlers));
    card->autorelease();
    card->build(screen);
    return card;
}

// A length of zero or less becomes one second, which also keeps the progress division in update
// from dividing by zero.
VideoCard::VideoCard(int seconds, float failAfter, Handlers handlers)
    : seconds_(seconds > 0 ? seconds : 1), failAfter_(failAfter), handlers_(std::move(handlers)) {}

void VideoCard::build(const zw::Size& screen) {
    setContentSize(screen);
    const float w = screen.width, h = screen.height;
    addChild(card::backdrop(screen, kSky));

    // A slow glow behind the product.
    zw::DrawNode* glow = card::disc(w * 0.42f, zw::Color4B(60, 140, 210, 255));
    glow->setPosition(w * 0.5f, h * 0.52f);
    // Both halves scale to absolute sizes, so the glow swings between 0.94 and 1.08 without
    // drifting over many rounds.
    glow->runAction(zw::repeatForever(zw::seq({zw::scaleTo(1.2f, 1.08f), zw::scaleTo(1.2f, 0.94f)})));
    addChild(glow);
    addBubbles(screen);
    addBottle(screen);

    zw::Label* brand = card::text("POLAR POP", h * 0.075f, 0.f, kWhite);
    brand->setPosition(w * 0.5f, h * 0.80f);
    brand->runAction(zw::repeatForever(zw::seq({zw::scaleTo(0.4f, 1.06f), zw::scaleTo(0.4f, 1.f)})));
    addChild(brand);
    zw::Label* tagline = card::text(card::localized("The fizz that jumps higher.", "もっと高く跳べる、はじける炭酸。"),
                                    h * 0.03f, w * 0.92f, kIce);
    tagline->setPosition(w * 0.5f, h * 0.26f);
    addChild(tagline);
    zw::Label* tag = card::text(card::localized("Ad - rewarded video", "広告・リワード動画"), h * 0.022f, 0.f,
                                zw::Color4B(200, 220, 240, 255));
    tag->setPosition(w * 0.5f, h * 0.955f);
    addChild(tag);

    // The count-down, top left.
    const float r = h * 0.05f;
    zw::DrawNode* dial = card::disc(r, zw::Color4B(0, 0, 0, 140));
    dial->setPosition(r * 1.4f, h - r * 1.4f);
    addChild(dial);
    dial_ = dial;
    count_ = card::text(std::to_string(seconds_), r * 1.2f, 0.f, kGold);
    count_->setName(DesktopRewardVideo::kCountName);
    count_->setPosition(dial->getPosition());
    addChild(count_);
    // Matches the number just written, so update leaves the label alone until the count changes.
    shown_ = seconds_;
    caption_ = card::text(card::localized("Reward in", "報酬まで"), h * 0.02f, 0.f, kWhite);
    caption_->setName(DesktopRewardVideo::kCaptionName);
    caption_->setPosition(r * 1.4f, h - r * 2.75f);
    addChild(caption_);

    // How much of the video has played, along the bottom.
    zw::ColorLayer* track = zw::ColorLayer::create(zw::Color4B(0, 0, 0, 120), w, h * 0.012f);
    addChild(track);
    zw::ColorLayer* bar = zw::ColorLayer::create(kGold, w, h * 0.012f);
    // Anchored at its left edge, the bar grows to the right as its horizontal scale goes from 0 to
    // 1.
    bar->setAnchorPoint(zw::Vec2(0.f, 0.5f));
    bar->setScaleX(0.f);
    addChild(bar);
    progress_ = bar;

    // The close handler can run from the first frame, before the reward is earned. The card does
    // not check this or change its state on a press, so the receiver has to know whether `ended`
    // came first.
    zw::MenuItem* close = card::closeButton(r * 0.7f, zw::Color4B(0, 0, 0, 160), kWhite, DesktopRewardVideo::kCloseName,
                                            handlers_.close);
    close->setPosition(w - r * 1.2f, h - r * 1.2f);
    addChild(card::menuOf(close));
    // No Enter handler is given: Escape closes the card, Enter does not.
    card::modalKeys(this, handlers_.close);
    // Without this, update would not be called each frame, and neither the count-down nor the
    // failure would happen.
    scheduleUpdate();
}

void VideoCard::addBubbles(const zw::Size& screen) {
    const float w = screen.width, h = screen.height;
    // The bubbles fade out before the brand's line, so they never cross the
    // texts and the count-down at the top.
    const float ceiling = h * kBubbleCeiling;
    // The remainders of `i` by 3, 4 and 5 vary size, starting height and speed separately, so the
    // twelve bubbles do not move in step.
    for (int i = 0; i < 12; ++i) {
        const float fi = static_cast<float>(i);
        const float radius = h * (0.008f + 0.004f * static_cast<float>(i % 3));
        // A box around the disc, so the bubble's extent is its content.
        zw::Node* b = zw::Node::create();
        b->setContentSize(zw::Size(radius * 2.f, radius * 2.f));
        b->setAnchorPoint(zw::Vec2(0.5f, 0.5f));
        // The fade acts on the box, and cascading carries it to the disc inside.
        b->setCascadeOpacityEnabled(true);
        zw::DrawNode* disc = card::disc(radius, zw::Color4B(220, 245, 255, 255));
        disc->setPosition(radius, radius);
        b->addChild(disc);
        b->setName(DesktopRewardVideo::kBubbleName);
        b->setOpacity(kBubbleOpacity);
        // The fraction of i * 0.618 scatters the bubbles between 0.08 and 0.92 of the width: 0
        // lands at 0.08, 1 at about 0.60 and 2 at about 0.28.
        const float x = w * (0.08f + 0.84f * std::fmod(fi * 0.618f, 1.f));
        const float start = h * (0.1f + 0.05f * static_cast<float>(i % 4));
        b->setPosition(x, start);
        // The position is the bubble's centre, so its radius is taken off to let the top edge stop
        // at the ceiling. Bubble 0 has radius 0.008 and start 0.1, which leaves a rise of 0.632
        // screen heights.
        const float rise = ceiling - radius - start;
        // Time is scaled with the distance, so a bubble that starts higher does not move slower
        // for it. Bubble 0 takes 2.2 * 0.632 / 0.75, about 1.85 seconds.
        const float secs = (2.2f + 0.35f * static_cast<float>(i % 5)) * rise / (h * 0.75f);
        // The fade fills the last 30 % of the rise. Two steps of zero length then put the bubble
        // back down and restore its opacity; without them the relative move would climb further on
        // each round, unseen.
        b->runAction(zw::repeatForever(zw::seq({
            zw::spawn({zw::moveBy(secs, zw::Vec2(0.f, rise)),
                       zw::seq({zw::delay(secs * 0.7f), zw::fadeTo(secs * 0.3f, 0)})}),
            zw::moveBy(0.f, zw::Vec2(0.f, -rise)),
            zw::fadeTo(0.f, kBubbleOpacity),
        })));
        addChild(b);
    }
}

void VideoCard::addBottle(const zw::Size& screen) {
    const float w = screen.width, h = screen.height;
    const float bw = w * 0.22f, bh = h * 0.36f;
    // The node's origin is the middle of the bottle, so the swing turns around it. Boxes grow from
    // their lower left corner, hence the shift by half their width.
    zw::Node* bottle = zw::Node::create();
    bottle->setPosition(w * 0.5f, h * 0.52f);
    zw::DrawNode* body = card::roundedBox(zw::Size(bw, bh * 0.72f), bw * 0.3f, kIce);
    body->setPosition(-bw / 2.f, -bh / 2.f);
    bottle->addChild(body);
    zw::DrawNode* neck = card::roundedBox(zw::Size(bw * 0.36f, bh * 0.34f), bw * 0.1f, kIce);
    // The neck starts at 0.64 of the bottle's height while the body reaches 0.72, so they overlap
    // and no gap shows; the cap overlaps the neck in the same way.
    neck->setPosition(-bw * 0.18f, -bh / 2.f + bh * 0.64f);
    bottle->addChild(neck);
    zw::DrawNode* cap = card::roundedBox(zw::Size(bw * 0.44f, bh * 0.06f), bw * 0.05f, kGold);
    cap->setPosition(-bw * 0.22f, -bh / 2.f + bh * 0.96f);
    bottle->addChild(cap);
    zw::DrawNode* band = card::roundedBox(zw::Size(bw, bh * 0.2f), 0.f, kWhite);
    band->setPosition(-bw / 2.f, -bh / 2.f + bh * 0.22f);
    bottle->addChild(band);
    zw::Label* mark = card::text("PP", bh * 0.12f, 0.f, kSky);
    // The middle of the band, which covers 0.22 to 0.42 of the bottle's height.
    mark->setPosition(0.f, -bh / 2.f + bh * 0.32f);
    bottle->addChild(mark);
    bottle->runAction(zw::repeatForever(zw::seq({zw::rotateTo(0.7f, 9.f), zw::rotateTo(0.7f, -9.f)})));
    addChild(bottle);
}

// Swaps the count-down for a closing line. The old nodes are hidden, not removed, so the member
// pointers stay valid. The text sits at 0.14 of the height, the middle of a shade running from
// 0.06 to 0.22.
void VideoCard::showEnd(const char* english, const char* japanese) {
    dial_->setVisible(false);
    count_->setVisible(false);
    caption_->setVisible(false);
    const zw::Size& s = getContentSize();
    zw::ColorLayer* shade = zw::ColorLayer::create(zw::Color4B(0, 0, 0, 150), s.width, s.height * 0.16f);
    shade->setPosition(0.f, s.height * 0.06f);
    addChild(shade);
    zw::Label* line = card::text(card::localized(english, japanese), s.height * 0.032f, s.width * 0.85f, kWhite);
    line->setName(DesktopRewardVideo::kEndTextName);
    line->setPosition(s.width * 0.5f, s.height * 0.14f);
    addChild(line);
}

// A handler may take the card off the screen: it stays alive until this returns.
void VideoCard::update(float dt) {
    zw::RefPtr<zw::Node> keep(this);
    elapsed_ += dt;
    // Summed frame times can fall a hair short of a whole second; the slack keeps that from
    // costing one more frame.
    constexpr double kSlack = 1e-6;
    if (state_ == State::Counting) {
        // Rounds up, so a 15 second video shows 15 at 0.5 s, changes to 14 at 1 s and reaches 0 at
        // 15 s.
        const int left = std::max(0, static_cast<int>(std::ceil(double(seconds_) - elapsed_ - kSlack)));
        if (left != shown_) {
            shown_ = left;
            count_->setString(std::to_string(left));
        }
        progress_->setScaleX(static_cast<float>(std::min(1.0, elapsed_ / seconds_)));
        // Failure is tested before the end, so a break set for exactly the last second counts as a
        // failure and `ended` does not run. Zero fails on the first update, a negative value not
        // at all.
        if (failAfter_ >= 0.f && elapsed_ + kSlack >= failAfter_) {
            state_ = State::Failed;
            failedAt_ = elapsed_;
            showEnd("This video could not be played.", "動画を再生できませんでした。");
            // The handler is called through a local copy, which stays whole even if the call
            // changes the card's handlers; an empty one is skipped.
            if (auto fn = handlers_.failed) fn();
        } else if (left == 0) {
            state_ = State::Ended;
            showEnd("Thanks for watching! Your reward is ready.", "ご視聴ありがとうございました！報酬を受け取れます。");
            if (auto fn = handlers_.ended) fn();
        }
        return;
    }
    // The failure text stays up for 1.5 seconds: a break at 3 s closes at 4.5 s. Moving to Closing
    // keeps later frames from asking again if the card is still on screen.
    if (state_ == State::Failed && elapsed_ + kSlack >= failedAt_ + kCloseAfterFailure) {
        state_ = State::Closing;
        if (auto fn = handlers_.close) fn();
    }
}

}  // namespace host
