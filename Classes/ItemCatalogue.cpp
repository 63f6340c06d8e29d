/*
 * Turns raw catalogue data into checked CatalogueItem values, one for each grid position.
 * shownItems walks the positions and calls entryAt, which fills an item and sets a flag for each
 * part that could be read, and problemOf then turns the flags left false into text for the log.
 * Numbers pass through wholeNumber, so an integer, a whole real and a digit string give the same
 * result. A faulty entry keeps its place in the list, so an item's index there equals its
 * position.
 */
#include "ItemCatalogue.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Common.h"
#include "zw/Log.h"
#include "zw/Texture.h"

namespace {

// The IDs the rules give a role: the permanent items, Dope-G, the boosters, the luck item.
constexpr int kFirstId = 0;
constexpr int kLastId = 7;

// The pointer leads into `entry` itself, so it is valid only while that map lives unchanged. Null
// means the key is absent.
const zw::Value* fieldOf(const zw::ValueMap& entry, const char* key) {
    auto it = entry.find(key);
    return it == entry.end() ? nullptr : &it->second;
}

// There is no fallback to the other language: a missing key and a value that is not a string both
// give an empty text.
std::string textOf(const zw::ValueMap& entry, const char* japaneseKey, const char* englishKey) {
    const zw::Value* v = fieldOf(entry, Common::judgeLanguageIsJapanese() ? japaneseKey : englishKey);
    return v && v->getType() == zw::Value::Type::String ? v->asString() : std::string();
}

std::optional<int> wholeField(const zw::ValueMap& entry, const char* key) {
    const zw::Value* v = fieldOf(entry, key);
    return v ? ItemCatalogue::wholeNumber(*v) : std::nullopt;
}

}  // namespace

std::optional<int> ItemCatalogue::wholeNumber(const zw::Value& value) {
    // Both int limits fit a double exactly, so the range tests below lose nothing to rounding.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    switch (value.getType()) {
        case zw::Value::Type::Integer: {
            const int64_t n = value.asInt64();
            if (n < static_cast<int64_t>(lowest) || n > static_cast<int64_t>(highest)) return std::nullopt;
            return static_cast<int>(n);
        }
        case zw::Value::Type::Real: {
            const double d = value.asDouble();
            // The tests must come before the cast, because converting a double outside the int
            // range is undefined. 3.0 gives 3; 3.5, NaN and infinity give nothing.
            if (!std::isfinite(d) || d != std::floor(d) || d < lowest || d > highest) return std::nullopt;
            return static_cast<int>(d);
        }
        case zw::Value::Type::String: {
            const std::string s = value.asString();
            // Index of the first digit: 1 for "-5", 0 for "5". An empty string or a lone "-" has
            // no digit left and is refused.
            std::size_t digits = s.size() > 0 && s[0] == '-' ? 1 : 0;
            if (digits == s.size()) return std::nullopt;
            // strtoll alone would be too lenient: it skips leading spaces, takes a plus sign and
            // stops at the first letter. This loop refuses " 5", "+5" and "5a".
            for (std::size_t i = digits; i < s.size(); ++i)
                if (s[i] < '0' || s[i] > '9') return std::nullopt;
            // strtoll sets errno on overflow but does not clear it on success, so an older error
            // would make a good number look bad.
            errno = 0;
            const long long n = std::strtoll(s.c_str(), nullptr, 10);
            if (errno != 0 || n < static_cast<long long>(lowest) || n > static_cast<long long>(highest))
                return std::nullopt;
            return static_cast<int>(n);
        }
        default: return std::nullopt;
    }
}

CatalogueItem ItemCatalogue::entryAt(const zw::ValueMap& catalogue, int position) {
    CatalogueItem item;
    item.position = position;
    auto it = catalogue.find(std::to_string(position));
    const zw::ValueMap* entry =
        it != catalogue.end() && it->second.getType() == zw::Value::Type::Map ? &it->second.asValueMap() : nullptr;

    // The number is kept even when it is outside the known IDs, because the picture name below
    // needs it; hasId alone tells whether it may be used as an item.
    const std::optional<int> id = entry ? wholeField(*entry, "ID") : std::nullopt;
    item.hasId = id && *id >= kFirstId && *id <= kLastId;
    if (item.hasId) {
        item.idNumber = *id;
        item.id = std::to_string(*id);
    }
    // An ID outside the eight still names its picture; without a number there is none to find.
    item.picture = zw::format("item_%d.png", id ? *id : -1);
    // Loaded now (the grid shows it next); a missing or undecodable file is the placeholder.
    const zw::Texture* picture = id ? zw::TextureCache::instance().addImage(item.picture) : nullptr;
    item.hasPicture = picture && !picture->isPlaceholder();
    // Leaving after the picture step means a position without an entry still carries a picture
    // name, "item_-1.png".
    if (!entry) return item;
    item.hasEntry = true;

    const std::optional<int> price = wholeField(*entry, "Price");
    const std::optional<int> maxCount = wholeField(*entry, "MaxCount");
    // The two numbers stand or fall together: with a Price of 100 and a MaxCount of "many", both
    // fields stay 0.
    item.hasPrice = price && maxCount && *price >= 0 && *maxCount >= 0;
    if (item.hasPrice) {
        item.price = *price;
        item.maxCount = *maxCount;
    }
    item.name = textOf(*entry, "Name", "Name_en");
    item.explain = textOf(*entry, "Explain", "Explain_en");
    item.subText = textOf(*entry, "SubText", "SubText_en");
    return item;
}

std::string ItemCatalogue::problemOf(const CatalogueItem& item) {
    std::string problems;
    auto add = [&problems](const char* what) {
        if (!problems.empty()) problems += ", ";
        problems += what;
    };
    // Reported alone, since the other flags are false as well when there is no entry.
    if (!item.hasEntry) return "no entry";
    if (!item.hasId) add("no item ID from 0 to 7");
    if (!item.hasPrice) add("no whole Price and MaxCount");
    if (!item.hasPicture) add("no picture");
    return problems;
}

std::vector<CatalogueItem> ItemCatalogue::shownItems(const zw::ValueMap& catalogue, const char* who,
                                                     const char* consequence) {
    std::vector<CatalogueItem> items;
    items.reserve(kShownItems);
    for (int p = 0; p < kShownItems; ++p) {
        items.push_back(entryAt(catalogue, p));
        const std::string problem = problemOf(items.back());
        if (!problem.empty())
            zw::log("%s: catalogue position %d has %s; %s", who, p, problem.c_str(), consequence);
    }
    return items;
}
