// Skeleton files: a file is parsed whole or refused with a reason; a parsed one
// keeps the loader's limits (unique names, bounded nesting and counts, pictures
// inside the search paths) and its timeline samples to finite values everywhere.
#include <cmath>
#include <set>
#include <string>

#include "FuzzTargets.h"
#include "render/skeleton_parser.h"

namespace zwfuzz {
namespace {

using zw::skeleton::PartDef;

bool finite(float v) { return std::isfinite(v); }

// State carried through one walk of the part tree. The names gathered here are later what the
// timeline's tracks are checked against.
struct TreeCheck {
    std::set<std::string> names;
    int parts = 0;
    std::string fault;

    void visit(const PartDef& p, int depth) {
        // The first fault ends the walk: every later visit returns here at once, which also stops
        // the descent past the depth limit.
        if (!fault.empty()) return;
        ++parts;
        // The root has depth 0, so a part at exactly kMaxDepth is still allowed.
        if (depth > zw::skeleton::kMaxDepth) fault = "parts nested deeper than the limit";
        else if (parts > zw::skeleton::kMaxParts) fault = "more parts than the limit";
        else if (p.name.empty() || !names.insert(p.name).second) fault = "a part without a unique name";
        else if (!p.image.empty() && !staysInsideFolder(p.image)) fault = "a part picture outside the search paths: " + p.image;
        else if (!(finite(p.x) && finite(p.y) && finite(p.ax) && finite(p.ay) && finite(p.sx) && finite(p.sy) &&
                   finite(p.rot) && finite(p.width) && finite(p.height)))
            fault = "a part with a number that is not finite";
        else if (p.opacity < 0 || p.opacity > 255 || p.width < 0.f || p.height < 0.f)
            fault = "a part with an opacity or size out of range";
        for (const PartDef& child : p.children) visit(child, depth + 1);
    }
};

std::string checkTimeline(const zw::skeleton::TimelineDef& tl, const std::set<std::string>& names) {
    if (tl.frames < 0 || tl.frames > zw::skeleton::kMaxFrames) return "a timeline length out of range";
    for (const zw::skeleton::Track& track : tl.tracks) {
        if (!names.count(track.node)) return "a track for a part the tree does not have";
        for (std::size_t k = 0; k < track.keys.size(); ++k) {
            const int f = track.keys[k].frame;
            if (f < 0 || f > tl.frames) return "a key outside the timeline";
            // Two keys may share a frame; only a step backwards is a fault.
            if (k > 0 && f < track.keys[k - 1].frame) return "keys out of frame order";
        }
        // Before, on and between keys, and past the end.
        const double probes[] = {-1.0, 0.0, 0.5, tl.frames * 0.37, tl.frames - 0.25, double(tl.frames), tl.frames + 3.0};
        // For a timeline of 10 frames the probes fall at -1, 0, 0.5, 3.7, 9.75, 10 and 13. Each
        // property is sampled at all of them.
        for (int p = 0; p < zw::skeleton::PROPERTY_COUNT; ++p)
            for (double at : probes) {
                auto v = zw::skeleton::sampleTrack(track, p, at);
                // No value at all is a valid answer; one that is present must be finite.
                if (v && !std::isfinite(*v)) return "a track samples to a value that is not finite";
            }
    }
    return {};
}

}  // namespace

FuzzResult fuzzSkeleton(const uint8_t* data, std::size_t size) {
    std::string why;
    auto parsed = zw::skeleton::parse(reinterpret_cast<const char*>(data), size, &why);
    FuzzResult result;
    if (!parsed) {
        if (why.empty()) result.fault = "a file refused without a reason";
        return result;
    }
    result.accepted = true;
    // The negated form also refuses a NaN frame rate.
    if (!(parsed->fps > 0.f && parsed->fps <= 1000.f)) {
        result.fault = "a frame rate out of range";
        return result;
    }
    TreeCheck tree;
    tree.visit(parsed->root, 0);
    result.fault = tree.fault;
    // The timeline is checked only after a full walk. A fault cuts the walk short and leaves names
    // incomplete, so a valid track could be reported as having no part.
    if (result.fault.empty() && parsed->timeline) result.fault = checkTimeline(*parsed->timeline, tree.names);
    return result;
}

}  // namespace zwfuzz
