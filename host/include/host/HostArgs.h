// The arguments of a host method call: a short list of plain values, in the
// order of the method's signature.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace host {

using StringArray = std::vector<std::string>;
using ByteArray = std::vector<uint8_t>;
using HostArg = std::variant<std::string, int, float, bool, StringArray, ByteArray>;
using HostArgs = std::vector<HostArg>;

// Typed reads for host implementations: a missing argument or one of another type
// reads as the empty value (a host never crashes on a malformed call).
std::string argString(const HostArgs& args, std::size_t i);
int argInt(const HostArgs& args, std::size_t i);
float argFloat(const HostArgs& args, std::size_t i);
bool argBool(const HostArgs& args, std::size_t i);
StringArray argStrings(const HostArgs& args, std::size_t i);

// "text", 12, 1.5, [a, b], <3 bytes>: for log lines and test messages.
std::string describeArgs(const HostArgs& args);

}  // namespace host
