/*
 * Keeps one process-wide set of values, which starts as a copy of the defaults at first use.
 */
#include "BuildSettings.h"

#include <algorithm>
#include <cctype>

#include "zw/Log.h"

const BuildSettings::Values& BuildSettings::getDefaults() {
    static const Values defaults{
        "5a5750500000000000000001",
        "https://zwoop.example/bucket",
        "zwoop.example.best_height",
        "https://zwoop.example/review",
        "https://zwoop.example/apps",
    };
    return defaults;
}

BuildSettings::Values& BuildSettings::current() {
    static Values values = getDefaults();
    return values;
}

const BuildSettings::Values& BuildSettings::get() { return current(); }

void BuildSettings::override(const Values& values) {
    if (!isValidAppId(values.rewardVideoAppId)) {
        zw::log("BuildSettings: reward-video app id \"%s\" is not 24 hex digits", values.rewardVideoAppId.c_str());
    }
    // Assigns into the same object, so references handed out by get() stay valid and show the new
    // values. A malformed id is only logged; the set still takes effect.
    current() = values;
}

void BuildSettings::restoreDefaults() { current() = getDefaults(); }

bool BuildSettings::isValidAppId(const std::string& id) {
    // The cast matters because isxdigit is undefined for negative char values.
    return id.size() == 24 &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}
