// The parsed form of a skeleton file: a tree of parts and at most one timeline of
// key frames. Built by the skeleton parser, shared (read-only) by every node tree
// and timeline made from the same file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zw::skeleton {

struct PartDef {
    std::string name;
    std::string image;  // empty: an empty group node
    float x = 0.f, y = 0.f;
    float ax = 0.5f, ay = 0.5f;
    float sx = 1.f, sy = 1.f;
    float rot = 0.f;  // degrees clockwise
    int z = 0;
    int opacity = 255;
    float width = 0.f, height = 0.f;  // content size of image-less parts
    std::vector<PartDef> children;
};

// Properties a key frame can set, in this order in Key::values.
enum Property : int { X, Y, SCALE_X, SCALE_Y, ROTATION, OPACITY, PROPERTY_COUNT };

struct Key {
    int frame = 0;
    unsigned mask = 0;  // bit p set when the key sets property p
    std::array<float, PROPERTY_COUNT> values{};
    bool sets(int p) const { return (mask >> p) & 1u; }
};

struct Track {
    std::string node;
    std::vector<Key> keys;  // ascending frame, stable for equal frames
};

struct TimelineDef {
    std::string name;
    int frames = 0;  // the last frame number
    bool loop = true;
    std::vector<Track> tracks;
};

struct SkeletonData {
    float fps = 30.f;
    PartDef root;
    std::optional<TimelineDef> timeline;
};

// The value of property p on `track` at `frame`: linear between the two keys
// around it that set p, held before the first and after the last. nullopt when
// no key sets p.
std::optional<float> sampleTrack(const Track& track, int p, double frame);

}  // namespace zw::skeleton
