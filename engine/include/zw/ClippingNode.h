// Shows its children only where the stencil node's shape is (or, inverted, only
// where it is not). The stencil is never drawn; its shape is what it would draw:
// the quads of sprites and layers, the polygons of draw nodes, and so on through
// its visible descendants, placed relative to this node. Clipping happens on the
// CPU, so it works on every renderer; nested clipping nodes intersect.
// The shape is the stencil's geometry: a textured stencil clips to its whole
// rectangle whatever its pixels' alpha. With an alpha threshold below 1, parts
// whose own colour alpha is at or under threshold x 255 do not count (threshold 0:
// only fully transparent parts are left out); at 1 (the default) everything counts.
#pragma once

#include <vector>

#include "zw/DrawList.h"
#include "zw/Node.h"

namespace zw {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    // The stencil is retained (not a child) and enters and leaves the running tree
    // with this node, so its actions run. Without a stencil nothing is clipped.
    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    // The stencil's shape in world space as convex pieces that do not overlap, for
    // `nodeToWorld` the transform of this node. Empty when it draws nothing.
    std::vector<std::vector<Vec2>> stencilRegion(const Affine& nodeToWorld) const;

    const char* kindName() const override { return "ClippingNode"; }
    void visit(DrawList& list, const Affine& parentToWorld) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;

protected:
    ClippingNode() = default;
    ~ClippingNode() override;

    Node* stencil_ = nullptr;  // retained
    float alphaThreshold_ = 1.f;
    bool inverted_ = false;

private:
    // The region of this frame's stencil shape: the one made last frame while the
    // shape stays the same, so a still stencil costs no new region every frame.
    const std::vector<std::vector<Vec2>>& frameRegion(const Affine& nodeToWorld);
    void remakeRegion();

    DrawList shape_;  // the stencil as drawn this frame
    std::vector<Vertex> regionVertices_;
    std::vector<uint32_t> regionIndices_;
    float regionThreshold_ = 0.f;
    bool regionMade_ = false;
    std::vector<std::vector<Vec2>> region_;
    std::vector<Vec2> points_, hull_;  // room kept for remakeRegion
};

}  // namespace zw
