// The skeleton timeline action: a frame counter at the file's frame rate and the
// pose it gives every animated part.
#include <algorithm>
#include <cmath>

#include "render/skeleton_data.h"
#include "zw/Log.h"
#include "zw/Skeleton.h"

namespace zw {

using skeleton::Property;

// `data` must be non-null with a timeline in it, since the first line reads through it. The file's
// loop flag is only the starting value: gotoFrameAndPlay and clone replace loop_.
SkeletonTimeline::SkeletonTimeline(std::shared_ptr<const skeleton::SkeletonData> data) : data_(std::move(data)) {
    loopInFile_ = loop_ = data_->timeline->loop;
}

SkeletonTimeline::~SkeletonTimeline() = default;

int SkeletonTimeline::getEndFrame() const { return data_->timeline->frames; }
float SkeletonTimeline::getFrameRate() const { return data_->fps; }
const std::string& SkeletonTimeline::getName() const { return data_->timeline->name; }

// The clamped frame also becomes startFrame_, the point a loop wraps back to and the frame a clone
// starts from. Clearing done_ lets a finished timeline run again.
void SkeletonTimeline::gotoFrameAndPlay(int frame, bool loop) {
    startFrame_ = std::clamp(frame, 0, getEndFrame());
    frame_ = startFrame_;
    loop_ = loop;
    playing_ = true;
    done_ = false;
    applyPose();
}

void SkeletonTimeline::gotoFrameAndPause(int frame) {
    startFrame_ = std::clamp(frame, 0, getEndFrame());
    frame_ = startFrame_;
    playing_ = false;
    applyPose();
}

// The base call comes first because the two calls after it depend on target_. frame_ is not
// rewound, so a seek made beforehand decides the first pose.
void SkeletonTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    resolveParts();
    applyPose();
}

void SkeletonTimeline::stop() {
    parts_.clear();
    partIsTarget_.clear();
    Action::stop();
}

// Keeps parts_ and partIsTarget_ parallel to the track list: a track whose part is not found still
// adds a null entry, so applyPose can use one index for all three.
void SkeletonTimeline::resolveParts() {
    parts_.clear();
    partIsTarget_.clear();
    for (const skeleton::Track& track : data_->timeline->tracks) {
        Node* part = nullptr;
        bool isTarget = target_ && target_->getName() == track.node;
        if (isTarget) {
            part = nullptr;  // applyPose uses target_
        } else if (target_) {
            part = target_->findDescendantByName(track.node);
            if (!part) log("SkeletonTimeline: no part named '%s' in the tree it runs on", track.node.c_str());
        }
        parts_.emplace_back(part);
        partIsTarget_.push_back(isTarget);
    }
}

// Returns the time left unused: all of dt once done, 0 while paused or running, and the overshoot
// on the finishing step. At 30 fps with end 60, frame 59 and dt 0.1 reach 62, so 2/30 s is
// returned.
float SkeletonTimeline::step(float dt) {
    if (done_) return dt;
    if (!target_ || !playing_) return 0.f;
    const double end = getEndFrame();
    frame_ += static_cast<double>(std::max(dt, 0.f)) * data_->fps;
    float leftover = 0.f;
    if (frame_ >= end) {
        // A loop repeats from startFrame_, not from 0: with start 10 and end 40, frame 45 becomes
        // 10 + fmod(35, 30) = 15. The end > startFrame_ test keeps the divisor of fmod from being
        // zero.
        if (loop_ && end > startFrame_) {
            frame_ = startFrame_ + std::fmod(frame_ - startFrame_, end - startFrame_);
        } else if (!loop_) {
            leftover = static_cast<float>((frame_ - end) / data_->fps);
            frame_ = end;
            done_ = true;
            playing_ = false;
        } else {
            frame_ = end;  // a looped timeline of a single frame holds it
        }
    }
    applyPose();
    return leftover;
}

float SkeletonTimeline::getDuration() const {
    if (loop_) return -1.f;
    return static_cast<float>((getEndFrame() - frame_) / data_->fps);
}

// The copy shares the skeleton data but not the progress: it begins at startFrame_ and plays even
// if this one is paused.
Action* SkeletonTimeline::clone() const {
    auto* copy = new SkeletonTimeline(data_);
    copy->autorelease();
    copy->frame_ = copy->startFrame_ = startFrame_;
    copy->loop_ = loop_;
    copy->playing_ = true;
    return copy;
}

void SkeletonTimeline::applyPose() {
    if (!target_) return;
    const auto& tracks = data_->timeline->tracks;
    // parts_ is empty before resolveParts and after stop, so the second bound makes a seek at
    // those times pose nothing.
    for (std::size_t i = 0; i < tracks.size() && i < parts_.size(); ++i) {
        Node* part = partIsTarget_[i] ? target_ : parts_[i].get();
        if (!part) continue;
        const skeleton::Track& track = tracks[i];
        auto value = [&](int p) { return skeleton::sampleTrack(track, p, frame_); };
        auto x = value(Property::X), y = value(Property::Y);
        // Position is set as a pair, so an axis without a value keeps what the node has now.
        if (x || y) part->setPosition(x.value_or(part->getPositionX()), y.value_or(part->getPositionY()));
        auto sx = value(Property::SCALE_X), sy = value(Property::SCALE_Y);
        if (sx) part->setScaleX(*sx);
        if (sy) part->setScaleY(*sy);
        if (auto rot = value(Property::ROTATION)) part->setRotation(*rot);
        if (auto op = value(Property::OPACITY))
            part->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(*op), 0L, 255L)));
    }
}

}  // namespace zw
