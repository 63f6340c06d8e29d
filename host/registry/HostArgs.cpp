/*
 * Reads typed values out of a host call's argument list and turns that list into readable text.
 * The typed getters all go through read, which wants the exact type at the given index.
 * describeArgs visits each value with Describe and joins the results with commas.
 */
#include "host/HostArgs.h"

#include "zw/Log.h"

namespace host {
namespace {

// An index past the end and a value of another type both give T{}, such as "", 0 or false. Nothing
// is converted: argFloat on an int 3 gives 0.
template <class T>
T read(const HostArgs& args, std::size_t i) {
    if (i < args.size()) {
        if (const T* v = std::get_if<T>(&args[i])) return *v;
    }
    return T{};
}

struct Describe {
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const { return zw::format("%g", static_cast<double>(v)); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const StringArray& a) const {
        std::string out = "[";
        for (std::size_t i = 0; i < a.size(); ++i) out += (i ? ", " : "") + a[i];
        return out + "]";
    }
    std::string operator()(const ByteArray& a) const { return zw::format("<%zu bytes>", a.size()); }
};

}  // namespace

std::string argString(const HostArgs& args, std::size_t i) { return read<std::string>(args, i); }
int argInt(const HostArgs& args, std::size_t i) { return read<int>(args, i); }
float argFloat(const HostArgs& args, std::size_t i) { return read<float>(args, i); }
bool argBool(const HostArgs& args, std::size_t i) { return read<bool>(args, i); }
StringArray argStrings(const HostArgs& args, std::size_t i) { return read<StringArray>(args, i); }

std::string describeArgs(const HostArgs& args) {
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += std::visit(Describe{}, args[i]);
    }
    return out;
}

}  // namespace host
