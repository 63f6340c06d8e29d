// The general store "~Shop 55~": the arrival (the visit uses up the day from the
// moment the scene has entered), the shopkeeper sliding in, her greeting (with the
// discount on days 5, 15 and 25), the item panel with "Buy" and "Leave", and the
// farewell back to the room. A purchase takes the money and gives the item in one
// grouped change of the game state. Keys: the arrows move the selection, Enter is
// "Buy", Escape is "Leave".
#pragma once

#include <string>
#include <vector>

#include "CustomAlertDelegate.h"
#include "ItemCatalogue.h"
#include "TypeWriteDelegate.h"
#include "zw/ColorLayer.h"
#include "zw/Event.h"
#include "zw/Value.h"

namespace zw {
class Label;
class Scene;
class Sprite;
}  // namespace zw

class TopBarSprite;

class ShopScene : public zw::ColorLayer, public TypeWriteDelegate, public CustomAlertDelegate {
public:
    // Text runs and alerts, told apart by their tags.
    static constexpr int kRunArrival = 1;
    static constexpr int kRunGreeting = 2;
    static constexpr int kRunFarewell = 3;
    static constexpr int kAlertNotice = 0;
    static constexpr int kAlertLeave = 1;
    static constexpr int kAlertPurchase = 2;
    static constexpr int kDopePerVisit = 2;

    // A new scene named "Shop" holding one shop.
    static zw::Scene* createScene();
    static ShopScene* create();

    void onEnterTransitionDidFinish() override;

    virtual void didEndAllTexts(int tag) override;
    virtual void didDismissWithButtonIndex(int tag, int buttonIndex) override;
    virtual int getSelectedIndex() const;
    // Selects grid position 0..7 and refreshes the marks, the texts and the price.
    virtual void setSelectedIndex(int position);

    void showCharacter();
    void createMenu();
    void createTopMenu();
    void createBackGround();

    // The panel's "Buy" and "Leave" (also Enter and Escape).
    void buy();
    void close();

    int getEntryDay() const { return entryDay; }
    int getDopeStock() const { return dopeStock; }
    const std::string& getPurchaseMessage() const { return purchaseMessage; }
    // The item panel while it is shown, else nullptr.
    zw::Sprite* getPanel() const { return panel; }
    TopBarSprite* getTopBar() const { return topBar; }

    const char* kindName() const override { return "ShopScene"; }

protected:
    ShopScene();

private:
    void greet();
    // A typewriter run tagged `tag`, placed at the bottom above the banner.
    void showRun(const std::vector<std::string>& texts, int tag);
    // Sold out: the rules' maximum reached, the day's two Dope-G gone, or an entry the shop cannot sell.
    bool isSoldOut(int position);
    void refreshTitle(const CatalogueItem& item);
    void purchase();
    void farewell();
    bool onKey(zw::Key key);
    void moveSelection(int delta);
    // A modal alert lies over the scene.
    bool alertShown() const;

    int entryDay = 0;
    TopBarSprite* topBar = nullptr;    // child
    zw::Label* titleLabel = nullptr;   // child of the panel
    zw::Label* explainLabel = nullptr;
    zw::Label* priceLabel = nullptr;
    zw::Sprite* panel = nullptr;       // child until the farewell
    zw::ValueMap catalogue;
    zw::Sprite* selectFrame = nullptr; // child of the panel
    int dopeStock = kDopePerVisit;
    std::string purchaseMessage;
    float dimOpacity = 150.f;
    int selectedIndex = 0;

    std::vector<CatalogueItem> items;  // the catalogue's grid entries, checked
    bool arrived = false;
    bool leaving = false;
    // What the confirmation asked for: the position and price shown.
    int offeredPosition = -1;
    int offeredPrice = 0;
};
