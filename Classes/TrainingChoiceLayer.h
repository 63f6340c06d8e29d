// The training choice pop-up over the home scene: the six trainings as icons on a
// white panel, the selected one's name, success chance and gains, then "Train" (the
// training scene) or "Close". It swallows every touch and key meant for the room
// while it is up. Nothing is stored; the selection starts at training 0.
// Keys: the arrows move the selection, Enter or Space is "Train", Escape is "Close".
#pragma once

#include "zw/ColorLayer.h"
#include "zw/Event.h"

namespace zw {
class Label;
class Sprite;
}  // namespace zw

class TrainingChoiceLayer : public zw::ColorLayer {
public:
    static constexpr int kTrainingCount = 6;
    static constexpr int kColumns = 3;
    static constexpr float kFadeSeconds = 0.1f;
    static constexpr float kSlideSeconds = 0.2f;

    // A ready layer for the home scene to add as a child; it fades in and builds
    // its panel by itself.
    static TrainingChoiceLayer* create();

    virtual bool init();
    // Builds the panel off screen to the right and slides it in.
    void createMain();
    int getSelectedIndex() const { return selectedIndex; }
    // Selects training `index` (0..5) and refreshes everything that shows it.
    void setSelectedIndex(int index);

    // The training the arrow `key` moves to from `from`: left and right step
    // through the six in order (wrapping), up and down change row. `from` for
    // any other key.
    static int indexAfterKey(int from, zw::Key key);

    zw::Sprite* getPanel() const { return panel; }
    zw::Label* getTitleLabel() const { return titleLabel; }
    zw::Label* getInfoLabel() const { return infoLabel; }
    zw::Sprite* getSelectFrame() const { return selectFrame; }

    const char* kindName() const override { return "TrainingChoiceLayer"; }

protected:
    TrainingChoiceLayer() = default;

private:
    void createIcons();
    void createInfo();
    void createAbilityRows();
    void createButtons();
    bool onKey(zw::Key key);
    void selectByPlayer(int index);
    void decide();
    void close();

    zw::Sprite* panel = nullptr;       // child
    zw::Label* titleLabel = nullptr;   // child of the panel
    zw::Label* infoLabel = nullptr;    // child of the panel
    zw::Sprite* selectFrame = nullptr; // child of the panel
    float dimOpacity = 125.f;
    int selectedIndex = 0;
    bool leaving = false;  // "Train" or "Close" has been chosen
};
