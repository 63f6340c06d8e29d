/*
 * Turns a skeleton XML buffer into SkeletonData and samples the resulting tracks. parse checks
 * size, syntax and version, then passes the elements to a single Reader, which walks the part tree
 * recursively and afterwards reads the timeline. That order is required, because tracks are
 * checked against the node names gathered from the tree. Reader methods return false with the
 * reason in why, and parse then drops the partial result and returns nullopt. sampleTrack relies
 * on the key order that the timeline reading establishes.
 */
#include "render/skeleton_parser.h"
#include "base/FloatChars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <set>
#include <string_view>

namespace zw::skeleton {

namespace {

// Whole numbers are read through float too; up to this limit a float holds every integer exactly,
// so z values are not rounded.
constexpr float kMaxCoord = 1.0e6f;
constexpr float kMaxScale = 1.0e4f;
constexpr float kMaxRotation = 1.0e6f;

struct Range {
    float lo, hi;
};

// The whole string must be a finite number: "12px" fails because parsing stops before the end. A
// leading plus is stepped over before floatFromChars sees the text.
bool parseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    if (*b == '+') ++b;
    auto [p, ec] = zw::floatFromChars(b, e, out);
    return ec == std::errc() && p == e && std::isfinite(out);
}

// Refuses empty and absolute paths, backslashes, colons and any segment that is exactly "..". So
// "a/../b" is refused, while "a..b/c" passes, since the dots are only part of a name.
bool isSafeRelativePath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != p.npos || p.find(':') != p.npos) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = p.find('/', start);
        if (p.substr(start, slash == p.npos ? p.npos : slash - start) == "..") return false;
        if (slash == p.npos) return true;
        start = slash + 1;
    }
}

class Reader {
public:
    std::string why;

    // A missing attribute counts as success and leaves out untouched, which is how the defaults in
    // the data structs survive. Callers that need the attribute must test for it first.
    bool number(const pugi::xml_node& el, const char* attr, Range r, float& out) {
        pugi::xml_attribute a = el.attribute(attr);
        if (!a) return true;
        float v = 0.f;
        if (!parseFloat(a.value(), v) || v < r.lo || v > r.hi) {
            return fail(std::string("<") + el.name() + "> " + attr + "=\"" + a.value() + "\" is not a number in range");
        }
        out = v;
        return true;
    }

    bool integer(const pugi::xml_node& el, const char* attr, Range r, int& out) {
        // Starts from the current value, so a missing attribute keeps the default here as well.
        // "3.0" is accepted, "2.5" is not.
        float v = static_cast<float>(out);
        if (!number(el, attr, r, v)) return false;
        if (v != std::floor(v)) return fail(std::string("<") + el.name() + "> " + attr + " must be a whole number");
        out = static_cast<int>(v);
        return true;
    }

    // Reads one node and then its children, depth first. The root has depth 0, and the part count
    // and the set of names span the whole tree.
    bool part(const pugi::xml_node& el, PartDef& out, int depth) {
        if (depth > kMaxDepth) return fail("parts nested too deeply");
        if (++partCount_ > kMaxParts) return fail("too many parts");
        out.name = el.attribute("name").value();
        if (out.name.empty()) return fail("a <node> has no name");
        // Names must be unique across the tree because tracks refer to nodes by name alone.
        if (!names_.insert(out.name).second) return fail("two nodes are named \"" + out.name + "\"");
        out.image = el.attribute("image").value();
        // Tests for the attribute, not its text: a node without an image is a group, but image=""
        // is refused as an empty path.
        if (el.attribute("image") && !isSafeRelativePath(out.image))
            return fail("node \"" + out.name + "\" has an unsafe image path");
        float opacity = 255.f;
        bool ok = number(el, "x", {-kMaxCoord, kMaxCoord}, out.x) && number(el, "y", {-kMaxCoord, kMaxCoord}, out.y) &&
                  number(el, "ax", {-kMaxScale, kMaxScale}, out.ax) && number(el, "ay", {-kMaxScale, kMaxScale}, out.ay) &&
                  number(el, "sx", {-kMaxScale, kMaxScale}, out.sx) && number(el, "sy", {-kMaxScale, kMaxScale}, out.sy) &&
                  number(el, "rot", {-kMaxRotation, kMaxRotation}, out.rot) &&
                  integer(el, "z", {-kMaxCoord, kMaxCoord}, out.z) && number(el, "opacity", {0.f, 255.f}, opacity) &&
                  number(el, "width", {0.f, kMaxCoord}, out.width) && number(el, "height", {0.f, kMaxCoord}, out.height);
        if (!ok) return false;
        // Fractions are allowed in the file and rounded, so 127.5 becomes 128.
        out.opacity = static_cast<int>(std::lround(opacity));
        for (pugi::xml_node child : el.children("node")) {
            out.children.emplace_back();
            // The reference to the new child stays valid during the recursion, which appends only
            // to that child's own list.
            if (!part(child, out.children.back(), depth + 1)) return false;
        }
        return true;
    }

    bool key(const pugi::xml_node& el, int lastFrame, Key& out) {
        if (++keyCount_ > kMaxKeys) return fail("too many key frames");
        // Without this test a key lacking the attribute would silently land on frame 0.
        if (!el.attribute("frame")) return fail("a <key> has no frame");
        if (!integer(el, "frame", {0.f, static_cast<float>(lastFrame)}, out.frame)) return false;
        static constexpr const char* kAttr[PROPERTY_COUNT] = {"x", "y", "sx", "sy", "rot", "opacity"};
        static constexpr Range kRange[PROPERTY_COUNT] = {{-kMaxCoord, kMaxCoord},   {-kMaxCoord, kMaxCoord},
                                                         {-kMaxScale, kMaxScale},   {-kMaxScale, kMaxScale},
                                                         {-kMaxRotation, kMaxRotation}, {0.f, 255.f}};
        // Both tables must follow the order of Property, since p indexes them, values and the mask
        // bits alike. A key with x and rot sets bits 0 and 4, giving mask 17; properties it omits
        // stay out of the interpolation.
        for (int p = 0; p < PROPERTY_COUNT; ++p) {
            if (!el.attribute(kAttr[p])) continue;
            if (!number(el, kAttr[p], kRange[p], out.values[p])) return false;
            out.mask |= 1u << p;
        }
        return true;
    }

    bool timeline(const pugi::xml_node& el, TimelineDef& out) {
        out.name = el.attribute("name").value();
        if (!el.attribute("frames")) return fail("<timeline> has no frames");
        if (!integer(el, "frames", {0.f, static_cast<float>(kMaxFrames)}, out.frames)) return false;
        if (pugi::xml_attribute loop = el.attribute("loop")) {
            std::string_view v = loop.value();
            if (v != "true" && v != "false" && v != "1" && v != "0") return fail("<timeline> loop must be true or false");
            out.loop = v == "true" || v == "1";
        }
        for (pugi::xml_node t : el.children("track")) {
            Track track;
            track.node = t.attribute("node").value();
            if (!names_.count(track.node)) return fail("a track names the unknown node \"" + track.node + "\"");
            for (pugi::xml_node k : t.children("key")) {
                track.keys.emplace_back();
                if (!key(k, out.frames, track.keys.back())) return false;
            }
            // Keys may come in any order in the file. Those on the same frame keep their file
            // order, so sampleTrack moves towards the first of them and holds the last from that
            // frame on.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const Key& a, const Key& b) { return a.frame < b.frame; });
            out.tracks.push_back(std::move(track));
        }
        return true;
    }

    bool fail(std::string w) {
        why = std::move(w);
        return false;
    }

private:
    std::set<std::string> names_;
    int partCount_ = 0;
    int keyCount_ = 0;
};

}  // namespace

std::optional<float> sampleTrack(const Track& track, int p, double frame) {
    const Key* before = nullptr;
    for (const Key& k : track.keys) {
        if (!k.sets(p)) continue;
        if (k.frame > frame) {
            if (!before) return k.values[p];
            // The divisor is at least 1, because before->frame <= frame < k.frame. With value 0 at
            // frame 10 and 50 at frame 20, frame 14 gives t = 0.4 and the result 20.
            double t = (frame - before->frame) / static_cast<double>(k.frame - before->frame);
            return static_cast<float>(before->values[p] + (k.values[p] - before->values[p]) * t);
        }
        before = &k;
    }
    if (!before) return std::nullopt;
    return before->values[p];
}

std::optional<SkeletonData> parse(const char* data, std::size_t size, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<SkeletonData> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (size > kMaxFileSize) return fail("file too large");
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_utf8);
    if (!res) return fail(std::string("not well-formed XML: ") + res.description());
    pugi::xml_node top = doc.child("skeleton");
    // The test for a missing element comes first, as std::next may not step past an empty range.
    if (!top || std::next(doc.children("skeleton").begin()) != doc.children("skeleton").end())
        return fail("no single <skeleton> element");
    if (pugi::xml_attribute v = top.attribute("version"); v && std::strcmp(v.value(), "1") != 0)
        return fail(std::string("unsupported version ") + v.value());

    Reader reader;
    SkeletonData out;
    // Without an fps attribute the default of 30 from SkeletonData stays.
    if (!reader.number(top, "fps", {0.001f, 1000.f}, out.fps)) return fail(reader.why);
    auto roots = top.children("node");
    if (roots.begin() == roots.end()) return fail("no root <node>");
    if (std::next(roots.begin()) != roots.end()) return fail("more than one root <node>");
    if (!reader.part(*roots.begin(), out.root, 0)) return fail(reader.why);
    if (pugi::xml_node tl = top.child("timeline")) {
        // The timeline is optional, but once present it must be valid; a fault in it rejects the
        // whole skeleton.
        out.timeline.emplace();
        if (!reader.timeline(tl, *out.timeline)) return fail(reader.why);
    }
    return out;
}

}  // namespace zw::skeleton
