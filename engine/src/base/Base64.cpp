/*
 * Turns bytes into base64 text and back. Decoding feeds six bits per character into an accumulator
 * and takes a byte out once eight bits are there; encoding cuts three-byte groups into four
 * characters and pads a shorter tail.
 */
#include "base/Base64.h"

#include <cstdint>

namespace zw::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool decode(std::string_view text, std::string& out) {
    out.clear();
    uint32_t acc = 0;
    int bits = 0, pad = 0;
    std::size_t symbols = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++pad;
            ++symbols;
            continue;
        }
        int d = digit(c);
        if (d < 0 || pad > 0) return false;  // nothing may follow the padding
        ++symbols;
        // Old bits fall off the top of the unsigned accumulator harmlessly, since at most six
        // unread bits wait below them.
        acc = (acc << 6) | static_cast<uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    if (pad > 2) return false;
    // Unpadded input is accepted; padded input must come in whole quads.
    if (pad > 0 && symbols % 4 != 0) return false;
    // One symbol left over holds six bits, too few for a byte. "TWE=" has three data symbols and
    // passes. After a false return, out may hold the bytes decoded so far.
    return (symbols - static_cast<std::size_t>(pad)) % 4 != 1;
}

std::string encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    if (i < bytes.size()) {
        // One or two bytes remain. "Ma" gives 0x4D6100, so digits 19, 22, 4 and then padding:
        // "TWE=".
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += (i + 1 < bytes.size()) ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace zw::base64
