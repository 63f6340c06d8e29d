// The status screen, on a dark board with a panel and a ribbon heading per section:
// the three abilities as growing bars with their numbers (in the bar, or after a
// bar too short for it), the eight items with their owned counts under their
// pictures, and the energy drink Dope-G, usable from here (one fewer, energy to
// 100, in one grouped change). It costs no day. Back pops it when it was pushed
// over the jump scene, else builds a new room. Keys: Escape is Back; the arrows
// move a frame over the items and Enter or Space opens the framed item.
#pragma once

#include <string>
#include <vector>

#include "CustomAlertDelegate.h"
#include "ItemCatalogue.h"
#include "zw/ColorLayer.h"
#include "zw/Event.h"

namespace zw {
class Label;
class MenuItem;
class Node;
class Scene;
class Sprite;
}  // namespace zw

class TopBarSprite;

class StatusScene : public zw::ColorLayer, public CustomAlertDelegate {
public:
    static constexpr int kAlertInfo = 0;  // an item's name and description only
    static constexpr int kAlertDope = 1;  // Dope-G: "Use" or "Close"
    static constexpr uint8_t kNotOwnedOpacity = 125;

    // A new scene named "Status" holding one status screen.
    static zw::Scene* createScene();
    static StatusScene* create();

    void didDismissWithButtonIndex(int tag, int buttonIndex) override;

    void createTopBar();
    void createBackMenu();
    void createStatusBars();
    void createItemCollections();

    // Back: pops the scene when it lies over another, else a new room.
    void back();
    // What tapping the item button of grid position 0..7 does.
    void popup(int position);

    float getTopBarHeight() const { return topBarHeight; }
    float getBackHeight() const { return backHeight; }
    float getStatusHeight() const { return statusHeight; }
    float getItemsHeight() const { return itemsHeight; }
    TopBarSprite* getTopBar() const { return topBar; }
    const std::string& getPopupName() const { return popupName; }
    const std::string& getPopupExplain() const { return popupExplain; }
    zw::MenuItem* getDopeButton() const { return dopeButton; }
    zw::Label* getDopeCountLabel() const { return dopeCountLabel; }

    const char* kindName() const override { return "StatusScene"; }

protected:
    StatusScene();

    // Where an ability's number starts (its left edge): inside its bar when it fits
    // there, else just after the bar's end. Design units.
    float valueX(float barX, float barLength, float numberWidth, float barHeight) const;

private:
    // The inset of the sections' panels around their rows and cells.
    float panelPad() const;
    // A section's panel from `bottom` to `top`, across the whole width.
    zw::Rect band(float bottom, float top) const;
    // An item button's look: the picture, inset in a box of its own size.
    static zw::Node* createItemLook(const std::string& picture);
    void useDope();
    bool onKey(zw::Key key);
    void moveFocus(int delta);
    bool alertShown() const;

    float topBarHeight = 0.f;
    float backHeight = 0.f;
    float statusHeight = 0.f;
    float itemsHeight = 0.f;
    TopBarSprite* topBar = nullptr;  // child
    std::string popupName;
    std::string popupExplain;
    zw::MenuItem* dopeButton = nullptr;  // child of its menu
    zw::Label* dopeCountLabel = nullptr; // child

    std::vector<CatalogueItem> items;           // the grid's entries, checked
    std::vector<zw::MenuItem*> itemButtons;     // by grid position
    zw::Sprite* focusFrame = nullptr;           // the keyboard's frame, shown after the first arrow
    int focusIndex = 0;
    bool leaving = false;
};
