#include "zw/Scene.h"

#include "zw/Director.h"

namespace zw {

Scene* Scene::create() {
    auto* s = new Scene();
    s->autorelease();
    return s;
}

// Fills the design size; the anchor centres scale and rotation only.
Scene::Scene() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    contentSize_ = Director::instance().getWinSize();
}

}  // namespace zw
