// A solid colour rectangle, full screen by default (the director's design size).
// Its position is its lower-left corner; the anchor (centre) only pivots scale and
// rotation. Scenes of the game are colour layers wrapped in a Scene.
#pragma once

#include <string>

#include "zw/Node.h"

namespace zw {

class ColorLayer : public Node {
public:
    // Transparent black, full screen.
    static ColorLayer* create();
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);

    const char* kindName() const override { return "ColorLayer"; }
    std::string describe() const override;
    void draw(DrawList& list, const Affine& nodeToWorld) override;

protected:
    ColorLayer();
    // Colour and opacity from `color`; full screen, or the given size.
    void initWithColor(const Color4B& color);
    void initWithColor(const Color4B& color, float width, float height);
};

}  // namespace zw
