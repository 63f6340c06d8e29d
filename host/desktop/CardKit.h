// Small building blocks of the host's screens: texts in the body font, pictures,
// rounded boxes and circles, buttons, and a backdrop that keeps touches from the
// game.
// Sizes are design units; every node is new and autoreleased.
#pragma once

#include <functional>
#include <string>

#include "zw/Label.h"
#include "zw/Math.h"

namespace zw {
class DrawNode;
class ColorLayer;
class Menu;
class MenuItem;
class Sprite;
}  // namespace zw

namespace host::card {

inline constexpr const char* kFont = "fonts/body.otf";

// The Japanese text when the device speaks Japanese, else the English one.
std::string localized(const std::string& english, const std::string& japanese);

// A text wrapped at `width` (0: one line), centred on its position.
zw::Label* text(const std::string& s, float size, float width, const zw::Color4B& colour,
                zw::TextHAlignment align = zw::TextHAlignment::CENTER);
// The picture `file` scaled evenly to `width` (a missing one: its stand-in).
zw::Sprite* picture(const std::string& file, float width);
// A box from (0, 0) to `size` with corners of `radius`.
zw::DrawNode* roundedBox(const zw::Size& size, float radius, const zw::Color4B& fill);
// A disc centred on the node's origin.
zw::DrawNode* disc(float radius, const zw::Color4B& fill);
// A layer of `size` at (0, 0) that claims every touch and swallows it, so the game
// underneath sees none while the screen is up.
zw::ColorLayer* backdrop(const zw::Size& size, const zw::Color4B& colour);
// Makes `card` a screen of `screen`'s size: the game dimmed behind a white rounded
// panel (84 % of the width, half the height, centred) that pops in. Returns the
// panel, whose children are placed in its own coordinates.
zw::Node* dimmedPanel(zw::Node* card, const zw::Size& screen);
// Keys for a modal screen: it takes every key while it is up (the game behind it
// hears none, as with touches), Escape runs `onEscape`, Enter runs `onEnter` when given.
void modalKeys(zw::Node* screen, std::function<void()> onEscape, std::function<void()> onEnter = {});
// A rounded button with a centred label, darker while held; `name` names the item.
zw::MenuItem* button(const std::string& label, const zw::Size& size, const zw::Color4B& fill,
                     const zw::Color4B& textColour, const std::string& name, std::function<void()> onTap);
// A round close button showing a cross.
zw::MenuItem* closeButton(float radius, const zw::Color4B& fill, const zw::Color4B& cross,
                          const std::string& name, std::function<void()> onTap);
// A menu at the parent's origin holding `item`.
zw::Menu* menuOf(zw::MenuItem* item);

}  // namespace host::card
