// The status strip at the top of every daily scene: the day, a share button, the
// money and the energy bar. Scenes refresh the money after a change and change
// energy through `energyBar`.
#pragma once

#include "zw/Math.h"
#include "zw/Sprite.h"

namespace zw {
class Label;
class Sprite;
}  // namespace zw

class PhysicalBar;

class TopBarSprite : public zw::Sprite {
public:
    // Scenes pass (scene width, scene height x 0.125) and place it flush with the
    // top edge. Released by the engine when removed.
    static TopBarSprite* create(const zw::Size& size);

    virtual bool init(const zw::Size& size);

    // Shows the current money again, with "coin.mp3" and a small bounce.
    void reloadMedalLabel();

    const char* kindName() const override { return "TopBarSprite"; }

    PhysicalBar* energyBar = nullptr;  // child
    zw::Label* medalLabel = nullptr;   // child

protected:
    TopBarSprite() = default;

private:
    void createDayPanel();
    void createShareButton();
    void createMedalPanel();
    void createEnergyPanel();
    // A panel of the bar, added to it and centred at `centre`.
    zw::Sprite* addPanel(const zw::Size& size, const zw::Vec2& centre, float radius, int segments);
    // `file` scaled to the panel's height, placed at the panel's left end.
    zw::Sprite* addIcon(const char* file, const zw::Sprite* panel);
    zw::Label* addPanelLabel(const std::string& text, const zw::Sprite* panel);
    void onShare();
};
