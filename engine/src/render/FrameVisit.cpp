// The frame's drawing: the scene being shown and, during a fade, the colour veil
// over the whole design size; the host overlay over both.
#include <algorithm>
#include <cmath>

#include "zw/Director.h"
#include "zw/DrawList.h"
#include "zw/Node.h"
#include "zw/Scene.h"

namespace zw {

void Director::visitFrame(DrawList& list) {
    FadeInfo fade = getFadeInfo();
    Scene* scene = fade.active ? fade.shown : getRunningScene();
    if (scene) scene->visit(list, Affine::identity());
    if (fade.active) {
        float a = std::clamp(fade.veilOpacity, 0.f, 1.f) * 255.f;
        auto alpha = static_cast<uint8_t>(std::lround(std::isfinite(a) ? a : 0.f));
        if (alpha > 0) list.addRect(Rect({0.f, 0.f}, getWinSize()), Color4B(fade.color, alpha));
    }
    if (Node* overlay = getOverlay()) overlay->visit(list, Affine::identity());
}

}  // namespace zw
