/*
 * Saves a shared text, and a picture if there is one, as numbered files in a folder of their own.
 * The number is found by scanning the folder, so no counter is stored, and text and picture of one
 * share carry the same number. The text decides success: a picture that fails is logged and left
 * out.
 */
#include "host/ShareFolder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "zw/FileUtils.h"
#include "zw/Log.h"

namespace host {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool isPng(const std::vector<uint8_t>& bytes) {
    // The size is tested first so that memcmp never reads past a short file. A match proves the
    // signature, not that the rest of the picture is intact.
    return bytes.size() >= sizeof kPngSignature &&
           std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

// The number of "share-NNNN.txt" / "share-NNNN.png", or 0 for any other name.
int shareNumber(const std::string& name) {
    const std::string prefix = "share-";
    // At least one character must stand between prefix and extension, so "share-.txt" gives 0 and
    // "share-0012.png" gives 12.
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string ext = name.substr(name.size() - 4);
    if (ext != ".txt" && ext != ".png") return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    // Nine digits at most keep the value within a 32-bit int, so std::stoi cannot overflow.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    return std::stoi(digits);
}

}  // namespace

ShareFolder::ShareFolder(const std::string& writableDir) : dir_(writableDir + "shares/") {}

int ShareFolder::nextNumber() const {
    int highest = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
        highest = std::max(highest, shareNumber(entry.path().filename().string()));
    }
    // The highest number counts, not how many files there are: with 0001 and 0005 present the next
    // is 6, and nothing is overwritten. An empty or unopenable folder gives 1.
    return highest + 1;
}

std::string ShareFolder::save(const std::string& text, const std::string& imagePath) {
    zw::FileUtils& files = zw::FileUtils::instance();
    if (!files.createDirectory(dir_)) {
        zw::log("share: could not create %s", dir_.c_str());
        return {};
    }
    // Four digits are a minimum width; 10000 simply gets five, and shareNumber still reads it.
    const std::string base = dir_ + zw::format("share-%04d", nextNumber());
    if (!imagePath.empty()) {
        auto bytes = files.getDataFromFile(imagePath);
        if (!bytes || !isPng(*bytes)) {
            zw::log("share: picture %s is missing or not a PNG file, sharing the text only", imagePath.c_str());
        } else if (files.writeDataToFile(*bytes, base + ".png")) {
            zw::log("share: picture saved to %s.png", base.c_str());
        } else {
            zw::log("share: could not save the picture to %s.png", base.c_str());
        }
    }
    const std::string textPath = base + ".txt";
    if (!files.writeStringToFile(text, textPath)) {
        zw::log("share: could not save the text to %s", textPath.c_str());
        // An empty path tells the caller that the share failed, even if the picture was already
        // written.
        return {};
    }
    zw::log("share: text saved to %s", textPath.c_str());
    return textPath;
}

}  // namespace host
