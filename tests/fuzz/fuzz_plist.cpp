// Property lists (content files, the calendar and item counts in the writable
// folder): a list is either read whole or refused with one log line, its values
// convert without undefined behaviour, and what is written reads back the same.
#include <string>

#include "FuzzTargets.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Value.h"

namespace zwfuzz {
namespace {

// Every conversion the game may ask of a value; the results only need to exist.
void convertAll(const zw::Value& v, int depth) {
    volatile double sink = v.asDouble() + v.asFloat() + v.asInt() + static_cast<double>(v.asInt64());
    (void)sink;
    (void)v.asBool();
    (void)v.asString();
    if (depth > 300) return;
    for (const zw::Value& child : v.asValueVector()) convertAll(child, depth + 1);
    for (const auto& [key, child] : v.asValueMap()) convertAll(child, depth + 1);
}

}  // namespace

FuzzResult fuzzPropertyList(const uint8_t* data, std::size_t size) {
    const zw::FileUtils& files = zw::FileUtils::instance();
    zw::LogCapture logs;
    const char* text = reinterpret_cast<const char*>(data);
    zw::ValueMap read = files.getValueMapFromData(size ? text : "", size);
    FuzzResult result;
    result.accepted = logs.lines().empty();
    if (!result.accepted) {
        if (logs.lines().size() != 1) result.fault = "a refused list logged more than one line";
        if (!read.empty()) result.fault = "a refused list still gave values";
        return result;
    }
    for (const auto& [key, v] : read) convertAll(v, 0);

    std::string written = files.serializeValueMap(read);
    zw::ValueMap again = files.getValueMapFromData(written.data(), written.size());
    if (!logs.lines().empty()) {
        result.fault = "a list as written does not read back: " + logs.lines().front();
    } else if (files.serializeValueMap(again) != written) {
        result.fault = "a list read back differs from the one written";
    }
    return result;
}

}  // namespace zwfuzz
