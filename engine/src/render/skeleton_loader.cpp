// Building skeleton node trees and timelines from files. Parsed files are kept
// by full path, since the game loads each one twice (tree, then timeline).
#include <map>

#include "render/skeleton_parser.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Skeleton.h"
#include "zw/Sprite.h"

namespace zw {

namespace {

using skeleton::PartDef;
using skeleton::SkeletonData;

// Returns null after logging the reason. Failures are not kept, so the next call tries the file
// again and logs again; a parsed file stays for the whole run and later changes on disk are not
// seen.
std::shared_ptr<const SkeletonData> loadSkeleton(const std::string& file) {
    // Held by a pointer that is never deleted, so no destructor runs at exit while other static
    // objects may still use it.
    static auto* cache = new std::map<std::string, std::shared_ptr<const SkeletonData>>();
    const FileUtils& files = FileUtils::instance();
    std::string full = files.fullPathForFilename(file);
    if (full.empty()) {
        log("Skeleton: '%s' not found", file.c_str());
        return nullptr;
    }
    if (auto it = cache->find(full); it != cache->end()) return it->second;
    auto bytes = files.getDataFromFile(full);
    if (!bytes) {
        log("Skeleton: cannot read '%s'", full.c_str());
        return nullptr;
    }
    std::string error;
    auto data = skeleton::parse(reinterpret_cast<const char*>(bytes->data()), bytes->size(), &error);
    if (!data) {
        log("Skeleton: '%s' is malformed: %s", full.c_str(), error.c_str());
        return nullptr;
    }
    auto shared = std::make_shared<const SkeletonData>(std::move(*data));
    cache->emplace(full, shared);
    return shared;
}

// Builds the part and, recursively, its children; the parser's depth limit bounds the recursion.
// Width and height count only for parts without an image.
Node* buildPart(const PartDef& def) {
    Node* node = def.image.empty() ? Node::create() : Sprite::create(def.image);
    if (def.image.empty()) node->setContentSize(Size(def.width, def.height));
    node->setName(def.name);
    node->setAnchorPoint(Vec2(def.ax, def.ay));
    node->setPosition(def.x, def.y);
    node->setScale(def.sx, def.sy);
    node->setRotation(def.rot);
    // The parser keeps opacity within 0 to 255, so the cast loses nothing.
    node->setOpacity(static_cast<uint8_t>(def.opacity));
    node->setCascadeOpacityEnabled(true);
    node->setCascadeColorEnabled(true);
    for (const PartDef& child : def.children) node->addChild(buildPart(child), child.z);
    return node;
}

}  // namespace

Node* Skeleton::createNode(const std::string& file) {
    auto data = loadSkeleton(file);
    if (!data) return nullptr;
    Node* root = buildPart(data->root);
    // A child's z goes in through addChild; the root has no parent yet, so its z is set here.
    root->setLocalZOrder(data->root.z);
    return root;
}

// Null without a log line when the file is good but has no timeline. The timeline shares ownership
// of the parsed data.
SkeletonTimeline* Skeleton::createTimeline(const std::string& file) {
    auto data = loadSkeleton(file);
    if (!data || !data->timeline) return nullptr;
    auto* timeline = new SkeletonTimeline(data);
    timeline->autorelease();
    return timeline;
}

}  // namespace zw
