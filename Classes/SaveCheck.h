// Checked loading: a stored value against what its key may hold, and the
// calendar day by day. A finite number outside its range is brought into it;
// anything else takes the first launch's value. Each repair is one log line
// ("save: ..."); the caller writes the repaired value back in the launch's
// grouped change (docs/ARCHITECTURE.md, "The save").
#pragma once

#include <climits>
#include <functional>
#include <optional>
#include <string>

#include "zw/Value.h"

class SaveCheck {
public:
    // What a stored value may be: a whole number or any number, in lo..hi.
    struct Field {
        const char* key;
        bool whole;
        double lo;
        double hi;
    };
    struct Checked {
        bool present = false;
        bool repaired = false;
        double value = 0.0;
    };
    // `stored` checked against `field`; absent is not a repair (value 0).
    static Checked checkValue(const Field& field, const std::optional<zw::Value>& stored,
                              const std::function<double()>& firstLaunch);
    // A value the first launch writes, in a game in progress: missing is
    // repaired like impossible.
    static Checked checkGameValue(const Field& field, const std::optional<zw::Value>& stored,
                                  const std::function<double()>& firstLaunch);
    // What an item count may hold: a whole number, 0 and up.
    static constexpr Field kItemCount{"item count", true, 0.0, static_cast<double>(INT_MAX)};
    // Whether `stored` is an item count as it stands, needing no repair.
    static bool isItemCount(const zw::Value& stored);
    // The count of an ID the catalogue does not know: kept as it is while it is a
    // count (a later catalogue may know the ID); false with a log line when it
    // holds anything else, and the entry goes.
    static bool keepsUnknownItemCount(const std::string& id, const zw::Value& stored);
    // A stored value's description for a log line.
    static std::string describe(const zw::Value& v);

    // Whether calendar day `day` can hold `event` at some moment of a generation.
    static bool isPossibleEvent(int day, int event);
    // The stored calendar checked day by day on `today`: keys other than "1" to
    // "30" go, a missing or impossible entry becomes the day's fixed event while
    // its day is ahead (done once it is past, none on other days), and a past day
    // that still holds its fixed event is marked done. True when anything changed.
    static bool checkCalendar(zw::ValueMap& calendar, int today);
};
