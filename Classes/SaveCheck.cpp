/*
 * Judges values read from the save and works out replacements for those that cannot stand.
 * checkGameValue builds on checkValue, and both hand back a Checked without touching the store,
 * while checkCalendar corrects the map it is given in place, asking isPossibleEvent what a day may
 * hold and repairedEvent what to put there instead. isItemCount only gives a verdict, to which
 * keepsUnknownItemCount adds a log line. No state is kept between calls, so the checks may run in
 * any order.
 */
#include "SaveCheck.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "DataManager.h"
#include "zw/Log.h"
#include "zw/Printable.h"

namespace {

// Nine significant digits are enough to tell any two floats apart in the log.
std::string numberText(double v, bool whole) {
    return whole ? std::to_string(static_cast<long long>(v)) : zw::format("%.9g", v);
}

std::string rangeText(const SaveCheck::Field& f) {
    // An upper bound at the type's own maximum reads as no bound: kItemCount gives "the whole
    // numbers 0 and up", not "0 to 2147483647".
    const bool open = f.hi >= (f.whole ? static_cast<double>(INT_MAX) : static_cast<double>(FLT_MAX));
    const std::string from = numberText(f.lo, f.whole);
    const std::string range = open ? from + " and up" : from + " to " + numberText(f.hi, f.whole);
    return f.whole ? "the whole numbers " + range : range;
}

// The event an impossible or missing entry of day `d` becomes, on `today`: a
// fixed event while its day is still ahead, done once it is past; none elsewhere.
int repairedEvent(int d, int today) {
    const int fixed = DataManager::getFixedEvent(d);
    // The last day keeps its event even when marked for repair: isPossibleEvent refuses
    // DayEventDone on day 30, so a done mark there would be repaired again at the next check.
    if (d == DataManager::kDaysPerGeneration || fixed == DayEventNone) return fixed;
    return d < today ? static_cast<int>(DayEventDone) : fixed;
}

}  // namespace

std::string SaveCheck::describe(const zw::Value& v) {
    switch (v.getType()) {
        case zw::Value::Type::Null: return "nothing (null)";
        case zw::Value::Type::String: return "the text '" + zw::printable(v.asString(), 40) + "'";
        case zw::Value::Type::Integer: return std::to_string(v.asInt64());
        case zw::Value::Type::Real: return zw::format("%.9g", v.asDouble());
        case zw::Value::Type::Bool: return v.asBool() ? "true" : "false";
        case zw::Value::Type::Vector: return "a list";
        case zw::Value::Type::Map: return "a dictionary";
    }
    return "a value";
}

// With a whole field of 0 to INT_MAX, a stored 7.9 becomes 7 and -2 becomes 0, both marked
// repaired, while a text takes the result of firstLaunch, which is called only in that case and is
// not itself checked against the range.
SaveCheck::Checked SaveCheck::checkValue(const Field& f, const std::optional<zw::Value>& stored,
                                         const std::function<double()>& firstLaunch) {
    Checked c;
    if (!stored) return c;
    c.present = true;
    const zw::Value& v = *stored;
    const bool numeric = v.getType() == zw::Value::Type::Integer || v.getType() == zw::Value::Type::Real;
    const double x = numeric ? v.asDouble() : 0.0;
    // This has to come before the clamp, which would quietly turn a NaN into f.lo and an infinity
    // into one of the bounds.
    if (!numeric || !std::isfinite(x)) {
        c.value = firstLaunch();
        c.repaired = true;
        zw::log("save: \"%s\" held %s, not %s; using %s, the first launch's value", f.key, describe(v).c_str(),
                numeric ? "a finite number" : "a number", numberText(c.value, f.whole).c_str());
        return c;
    }
    double y = f.whole ? std::trunc(x) : x;
    y = std::max(f.lo, std::min(y, f.hi));
    // Comparing with the untouched x catches a dropped fraction and a clamped value alike.
    if (y != x) {
        c.repaired = true;
        zw::log("save: \"%s\" held %s, which is not in %s; using %s", f.key, describe(v).c_str(),
                rangeText(f).c_str(), numberText(y, f.whole).c_str());
    }
    c.value = y;
    return c;
}

bool SaveCheck::isItemCount(const zw::Value& v) {
    const bool numeric = v.getType() == zw::Value::Type::Integer || v.getType() == zw::Value::Type::Real;
    const double x = numeric ? v.asDouble() : 0.0;
    // Stricter than checkValue, since nothing is rounded or clamped: a real 3.0 passes, 3.5 and -1
    // do not.
    return numeric && std::isfinite(x) && std::trunc(x) == x && x >= kItemCount.lo && x <= kItemCount.hi;
}

bool SaveCheck::keepsUnknownItemCount(const std::string& id, const zw::Value& v) {
    if (isItemCount(v)) return true;
    zw::log("save: item \"%s\", which the catalogue does not hold, had %s, not a count (%s); dropped",
            zw::printable(id, 40).c_str(), describe(v).c_str(), rangeText(kItemCount).c_str());
    return false;
}

// For a missing value the result has repaired set but present still false, so a caller has to look
// at repaired to know there is something to write back.
SaveCheck::Checked SaveCheck::checkGameValue(const Field& f, const std::optional<zw::Value>& stored,
                                             const std::function<double()>& firstLaunch) {
    Checked c = checkValue(f, stored, firstLaunch);
    if (c.present) return c;
    c.value = firstLaunch();
    c.repaired = true;
    zw::log("save: \"%s\" was missing from the game in progress; using %s, the first launch's value", f.key,
            numberText(c.value, f.whole).c_str());
    return c;
}

// The range tests rely on the numeric order of the DayEvent constants; a constant inserted inside
// a range becomes possible on those days. Days with their own case do not accept DayEventNone.
bool SaveCheck::isPossibleEvent(int d, int event) {
    switch (d) {
        case 1: return event == DayEventFirstDay || event == DayEventDone;
        case 10: return event == DayEventRehearsal || event == DayEventDone;
        case 30: return event == DayEventChampionship;
        case 9:
        case 19:
        case 29:
            return event == DayEventPostcard || event == DayEventDone ||
                   (event >= DayEventDopeG && event <= DayEventPowerDVD);
        default:
            return event == DayEventNone || (event >= DayEventDopeG && event <= DayEventPowerDVD) ||
                   (event >= DayEventDunningLetter && event <= DayEventRiceBalls) || event == DayEventDone ||
                   event == DayEventGymInvitation;
    }
}

bool SaveCheck::checkCalendar(zw::ValueMap& calendar, int today) {
    int repairs = 0;
    // The loop header does not advance the iterator, because erase already returns the next one.
    for (auto it = calendar.begin(); it != calendar.end();) {
        const std::string& key = it->first;
        bool isDay = false;
        // Keys are compared as exact text, so "01" is removed here and day 1 counts as missing
        // below unless "1" is there too.
        for (int d = 1; d <= DataManager::kDaysPerGeneration && !isDay; ++d) isDay = key == std::to_string(d);
        if (isDay) {
            ++it;
            continue;
        }
        // Logged before the erase, since key refers into the entry about to go.
        zw::log("save: the calendar holds '%s', which is not a day of it; removed", zw::printable(key, 40).c_str());
        it = calendar.erase(it);
        ++repairs;
    }
    for (int d = 1; d <= DataManager::kDaysPerGeneration; ++d) {
        const std::string key = std::to_string(d);
        auto it = calendar.find(key);
        if (it == calendar.end()) {
            const int event = repairedEvent(d, today);
            zw::log("save: calendar day %d was missing; using %d", d, event);
            calendar[key] = zw::Value(event);
            ++repairs;
            continue;
        }
        const zw::Value& v = it->second;
        const bool numeric = v.getType() == zw::Value::Type::Integer || v.getType() == zw::Value::Type::Real;
        // The -1.0 makes anything that is not a number fail the range test below.
        const double x = numeric ? v.asDouble() : -1.0;
        const int fixed = DataManager::getFixedEvent(d);
        // The bounds are tested before the cast, because converting a double that does not fit an
        // int is undefined; a NaN already fails the comparison with its own trunc.
        if (numeric && x == std::trunc(x) && x >= 0.0 && x <= 15.0 && isPossibleEvent(d, static_cast<int>(x))) {
            // Play marks a fixed event done once its day is past; one still there is an older calendar's.
            if (d >= today || fixed == DayEventNone || d == DataManager::kDaysPerGeneration || x != fixed) continue;
            zw::log("save: calendar day %d still held its own event %d though today is day %d; marked done", d, fixed,
                    today);
            it->second = zw::Value(static_cast<int>(DayEventDone));
            ++repairs;
            continue;
        }
        const int event = repairedEvent(d, today);
        zw::log("save: calendar day %d held %s, which that day cannot hold; using %d", d, describe(v).c_str(), event);
        it->second = zw::Value(event);
        ++repairs;
    }
    return repairs > 0;
}
