// The status screen: the three abilities as growing bars with their numbers, the
// eight items with their owned counts, and the energy drink Dope-G, usable from
// here (one fewer, energy to 100, in one grouped change). It costs no day. Back
// pops it when it was pushed over the jump scene, else builds a new room. Keys:
// Escape is Back; the arrows move a frame over the items and Enter or Space opens
// the framed item.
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

private:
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
