// Clipping nodes: the stencil subtree is drawn into a scratch list each frame and
// its triangles become the clip region. A convex shape (a rectangle, a rounded
// box) becomes one piece, its hull; anything else stays as separate triangles.
#include "zw/ClippingNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/Geometry.h"
#include "zw/DrawList.h"

namespace zw {
namespace {

// Draws a subtree without visit(), which would renumber the drawing order that
// touch dispatch relies on.
void drawShape(Node* node, const Affine& toWorld, DrawList& out, bool isRoot) {
    // The root stencil skips this test and is drawn even when hidden; a hidden node below it is
    // left out with its whole subtree.
    if (!isRoot && !node->isVisible()) return;
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Children with a negative local z-order go under the node itself. The loop stops at the first
    // other child and the second loop goes on from the same index, so the split relies on the list
    // being sorted by z-order.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        drawShape(children[i], toWorld * children[i]->getNodeToParentTransform(), out, false);
    node->draw(out, toWorld);
    for (; i < children.size(); ++i) drawShape(children[i], toWorld * children[i]->getNodeToParentTransform(), out, false);
}

// The absolute value makes the result independent of winding: (0,0), (4,0), (0,2) gives a cross
// product of 8 and an area of 4 in either order.
float triangleArea(Vec2 a, Vec2 b, Vec2 c) { return std::fabs(Vec2::cross(b - a, c - a)) * 0.5f; }

std::vector<Vertex> asVertices(const std::vector<Vec2>& pts) {
    // Only positions are filled in; that is enough because subtractConvex chooses sides by
    // position alone.
    std::vector<Vertex> v(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) v[i].pos = pts[i];
    return v;
}

std::vector<Vec2> asPoints(const std::vector<Vertex>& v) {
    std::vector<Vec2> p(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) p[i] = v[i].pos;
    return p;
}

}  // namespace

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* n = new ClippingNode();
    n->autorelease();
    n->setStencil(stencil);
    return n;
}

ClippingNode::~ClippingNode() {
    // Balances the retain in setStencil.
    if (stencil_) stencil_->release();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    // The new stencil is retained before the old one is released, in case the old one holds the
    // last reference to it, for example as its parent.
    if (stencil) stencil->retain();
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
    stencil_ = stencil;
    // If this node is not running yet, onEnter starts the stencil later.
    if (stencil_ && isRunning() && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // The stencil is kept apart in stencil_, so the lifecycle calls are passed on by hand. The
    // isRunning test stops a stencil from being entered twice.
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (stencil_) stencil_->cleanup();
}

namespace {

// The region a drawn stencil shape makes (see stencilRegion).
std::vector<std::vector<Vec2>> regionOf(const DrawList& shape, float alphaThreshold) {
    std::vector<std::vector<Vec2>> pieces;
    const auto& v = shape.vertices();
    const auto& idx = shape.indices();

    // Below 1 the threshold drops stencil parts whose colour is that transparent.
    const bool alphaTest = alphaThreshold < 1.f;
    const float cutoff = std::clamp(alphaThreshold, 0.f, 1.f) * 255.f;
    std::vector<Vec2> all;
    float sum = 0.f;
    std::vector<std::vector<Vec2>> triangles;
    for (const DrawBatch& b : shape.batches()) {
        for (uint32_t i = b.firstIndex; i + 2 < b.firstIndex + b.indexCount; i += 3) {
            if (alphaTest && std::max({v[idx[i]].color.a, v[idx[i + 1]].color.a, v[idx[i + 2]].color.a}) <= cutoff)
                continue;
            Vec2 p0 = v[idx[i]].pos, p1 = v[idx[i + 1]].pos, p2 = v[idx[i + 2]].pos;
            float a = triangleArea(p0, p1, p2);
            if (!(a > 1e-6f)) continue;
            sum += a;
            triangles.push_back({p0, p1, p2});
            all.insert(all.end(), {p0, p1, p2});
        }
    }
    if (triangles.empty()) return pieces;
    std::vector<Vec2> hull = geom::convexHull(all);
    float hullArea = std::fabs(geom::signedArea(hull));
    if (hull.size() >= 3 && std::fabs(hullArea - sum) <= 1e-4f * hullArea) {
        pieces.push_back(std::move(hull));
        return pieces;
    }
    // Not one convex shape: keep the triangles, each cut free of the earlier ones
    // so overlapping stencil parts do not draw the children twice. Cutting can split
    // a triangle into ever more pieces (an outline that folds over itself): past
    // kPieceLimit pieces a triangle is kept whole, so the work stays bounded and
    // only such shapes may draw their overlaps twice.
    constexpr std::size_t kExactLimit = 64, kPieceLimit = 128, kRestLimit = 32;
    for (auto& tri : triangles) {
        if (triangles.size() > kExactLimit || pieces.size() >= kPieceLimit) {
            pieces.push_back(tri);
            continue;
        }
        std::vector<std::vector<Vertex>> rest{asVertices(tri)}, cut;
        for (const auto& earlier : pieces) {
            std::vector<Vec2> ccw = earlier;
            if (geom::signedArea(ccw) < 0.f) std::reverse(ccw.begin(), ccw.end());
            cut.clear();
            for (const auto& r : rest) geom::subtractConvex(r, ccw, cut);
            rest.swap(cut);
            if (rest.empty() || rest.size() > kRestLimit) break;
        }
        if (rest.size() > kRestLimit) {
            pieces.push_back(tri);
            continue;
        }
        for (const auto& r : rest) pieces.push_back(asPoints(r));
    }
    return pieces;
}

}  // namespace

std::vector<std::vector<Vec2>> ClippingNode::stencilRegion(const Affine& nodeToWorld) const {
    if (!stencil_) return {};
    // A fresh list and no caching keep this const; frameRegion is the path that reuses buffers.
    DrawList shape;
    drawShape(stencil_, nodeToWorld * stencil_->getNodeToParentTransform(), shape, true);
    return regionOf(shape, alphaThreshold_);
}

// regionOf for this frame's shape, with the buffers of the frames before: a moving
// convex stencil (the usual kind) makes its region without allocating.
void ClippingNode::remakeRegion() {
    const auto& v = shape_.vertices();
    const auto& idx = shape_.indices();
    const bool alphaTest = alphaThreshold_ < 1.f;
    // The filter and hull test here mirror regionOf. Change both together, or the fallback below
    // would judge a different set of triangles.
    const float cutoff = std::clamp(alphaThreshold_, 0.f, 1.f) * 255.f;
    points_.clear();
    float sum = 0.f;
    for (const DrawBatch& b : shape_.batches()) {
        for (uint32_t i = b.firstIndex; i + 2 < b.firstIndex + b.indexCount; i += 3) {
            if (alphaTest && std::max({v[idx[i]].color.a, v[idx[i + 1]].color.a, v[idx[i + 2]].color.a}) <= cutoff)
                continue;
            Vec2 p0 = v[idx[i]].pos, p1 = v[idx[i + 1]].pos, p2 = v[idx[i + 2]].pos;
            float a = triangleArea(p0, p1, p2);
            if (!(a > 1e-6f)) continue;
            sum += a;
            points_.insert(points_.end(), {p0, p1, p2});
        }
    }
    if (points_.empty()) {
        region_.clear();
        return;
    }
    // This sorts and thins points_ in place, so its triples no longer form triangles afterwards.
    geom::convexHullInto(points_, hull_);
    float hullArea = std::fabs(geom::signedArea(hull_));
    if (hull_.size() >= 3 && std::fabs(hullArea - sum) <= 1e-4f * hullArea) {
        // Resizing and assigning, rather than replacing the vector, keeps the capacity of the
        // first piece.
        region_.resize(1);
        region_[0].assign(hull_.begin(), hull_.end());
        return;
    }
    region_ = regionOf(shape_, alphaThreshold_);
}

const std::vector<std::vector<Vec2>>& ClippingNode::frameRegion(const Affine& nodeToWorld) {
    shape_.clear();
    // The stencil is placed in this node's space, as a child would be. The vertices are in world
    // space, so movement of this node or a parent shows up in the comparison below.
    drawShape(stencil_, nodeToWorld * stencil_->getNodeToParentTransform(), shape_, true);
    const auto& v = shape_.vertices();
    const auto& idx = shape_.indices();
    // Two floats of position, two of texture coordinates and four colour bytes leave no padding,
    // whose bytes could differ between equal vertices.
    static_assert(sizeof(Vertex) == 5 * sizeof(float), "vertices compare as bytes");
    // The threshold is compared too, because it changes the region without changing the drawn
    // shape.
    const bool same = regionMade_ && regionThreshold_ == alphaThreshold_ && v.size() == regionVertices_.size() &&
                      idx.size() == regionIndices_.size() &&
                      (v.empty() || std::memcmp(v.data(), regionVertices_.data(), v.size() * sizeof(Vertex)) == 0) &&
                      (idx.empty() || std::memcmp(idx.data(), regionIndices_.data(), idx.size() * sizeof(uint32_t)) == 0);
    if (!same) {
        remakeRegion();
        // Copies are needed because shape_ is cleared and redrawn on the next call.
        regionVertices_.assign(v.begin(), v.end());
        regionIndices_.assign(idx.begin(), idx.end());
        regionThreshold_ = alphaThreshold_;
        regionMade_ = true;
    }
    return region_;
}

void ClippingNode::visit(DrawList& list, const Affine& parentToWorld) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(list, parentToWorld);
        return;
    }
    // The region is in world space and needs this node's own transform, while Node::visit is given
    // the parent's. Each push must meet its popClip, or later siblings would be clipped too.
    list.pushClipRegion(frameRegion(parentToWorld * getNodeToParentTransform()), inverted_);
    Node::visit(list, parentToWorld);
    list.popClip();
}

}  // namespace zw
