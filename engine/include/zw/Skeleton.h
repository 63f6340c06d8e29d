// Animated characters from skeleton files (".csb", our own XML format, written
// down in docs/SKELETON_FORMAT.md): a tree of part sprites and one timeline of
// key frames. Typical use:
//     Node* chara = Skeleton::createNode("res/Skeleton_shop.csb");
//     SkeletonTimeline* tl = Skeleton::createTimeline("res/Skeleton_shop.csb");
//     chara->runAction(tl);
//     tl->gotoFrameAndPlay(0, true);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zw/Action.h"
#include "zw/Node.h"
#include "zw/Ref.h"

namespace zw {

namespace skeleton {
struct SkeletonData;
}

// Plays a skeleton file's timeline on the tree it runs on, finding the animated
// parts by name (the target itself or its descendants). Frames advance at the
// file's frame rate. A new timeline plays from frame 0, looped as the file says.
class SkeletonTimeline : public Action {
public:
    // Jumps to `frame` (clamped to the timeline) and plays from there. A looped
    // timeline wraps from its last frame back to `frame`; one played once ends
    // on its last frame and holds that pose.
    void gotoFrameAndPlay(int frame, bool loop);
    void gotoFrameAndPlay(int frame) { gotoFrameAndPlay(frame, loopInFile_); }
    // Shows `frame` and stays there until played again.
    void gotoFrameAndPause(int frame);
    void pause() { playing_ = false; }
    void resume() { playing_ = !done_; }

    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    // Fractional while between frames.
    double getCurrentFrame() const { return frame_; }
    int getEndFrame() const;
    float getFrameRate() const;
    const std::string& getName() const;

    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    void stop() override;
    Action* clone() const override;
    // Seconds left when played once; negative when looping.
    float getDuration() const override;

protected:
    explicit SkeletonTimeline(std::shared_ptr<const skeleton::SkeletonData> data);
    ~SkeletonTimeline() override;

private:
    void applyPose();
    void resolveParts();

    std::shared_ptr<const skeleton::SkeletonData> data_;
    // Per track: the part it moves (descendants retained; the target itself is
    // kept as a plain pointer, since it owns this action).
    std::vector<RefPtr<Node>> parts_;
    std::vector<bool> partIsTarget_;
    double frame_ = 0.0;
    int startFrame_ = 0;
    bool loopInFile_ = true;
    bool loop_ = true;
    bool playing_ = true;
    bool done_ = false;
    friend class Skeleton;
};

class Skeleton {
public:
    // The node tree of `file` (found through the search paths): an empty root of
    // the file's box size, parts as sprites. nullptr with one log line when the
    // file is missing or malformed. Opacity and colour cascade through the tree.
    static Node* createNode(const std::string& file);
    // The file's timeline, ready for runAction; nullptr when the file has none
    // (or cannot be read, with one log line).
    static SkeletonTimeline* createTimeline(const std::string& file);
};

}  // namespace zw
