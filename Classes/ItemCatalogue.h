// The item catalogue (ItemData.plist) as the shop and the status screen show it:
// the eight entries of the grid, each checked once. A faulty entry (missing, an ID
// that is not one of the eight items, a price or maximum count that does not read
// as a whole number, no picture) is still shown, with the placeholder picture where
// its picture is missing, but the shop never sells it; each fault is one log line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "zw/Value.h"

struct CatalogueItem {
    int position = 0;
    bool hasEntry = false;    // the catalogue has a dictionary at this position
    bool hasId = false;       // "ID" is a whole number naming one of the eight items
    int idNumber = -1;        // valid when hasId
    std::string id;           // decimal text of the ID (the key of its count); empty without one
    bool hasPrice = false;    // "Price" and "MaxCount" read as whole numbers, neither negative
    int price = 0;
    int maxCount = 0;
    bool hasPicture = false;  // "item_%d.png" of the ID loads as a picture
    std::string picture;      // the picture to show ("item_%d.png", which may be missing)
    // Texts in the player's language; empty when the entry lacks them.
    std::string name;
    std::string explain;
    std::string subText;

    // The shop may sell it (its sold-out test and price are then the rules' own).
    bool sellable() const { return hasId && hasPrice && hasPicture; }
};

class ItemCatalogue {
public:
    ItemCatalogue() = delete;

    // Positions the grids show, in two rows of four.
    static constexpr int kShownItems = 8;
    static constexpr int kColumns = 4;
    // The energy drink, the one item sold at most twice a visit and usable from the status screen.
    static constexpr int kDopeId = 3;

    // The entry at `position` of `catalogue`, checked; faults are not logged here.
    static CatalogueItem entryAt(const zw::ValueMap& catalogue, int position);
    // The shown entries 0..7, with one log line for each faulty one: "<who>: catalogue
    // position N has <problems>; <consequence>".
    static std::vector<CatalogueItem> shownItems(const zw::ValueMap& catalogue, const char* who,
                                                 const char* consequence);
    // What is wrong with `item`, or empty when nothing is.
    static std::string problemOf(const CatalogueItem& item);

    // A whole number from an integer, a real without fraction or a string of
    // decimal digits (an optional minus sign); nothing for anything else.
    static std::optional<int> wholeNumber(const zw::Value& value);
};
