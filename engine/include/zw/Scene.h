// The root of a screen. A scene fills the design size, its position is its
// lower-left corner (anchor ignored), and exactly one scene runs at a time.
#pragma once

#include "zw/Node.h"

namespace zw {

class Scene : public Node {
public:
    static Scene* create();
    const char* kindName() const override { return "Scene"; }

protected:
    Scene();
};

}  // namespace zw
