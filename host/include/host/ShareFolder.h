// The desktop's share sheet: each share is saved into the "shares" folder of the
// writable folder as share-0001.txt (the text) and share-0001.png (the picture,
// when there is one), numbered on from the highest share already there. Only the
// number names a file, never the text or the picture's path.
#pragma once

#include <string>

namespace host {

class ShareFolder {
public:
    // `writableDir` ends with '/'.
    explicit ShareFolder(const std::string& writableDir);

    // Saves one share; returns the path of the text file, empty on failure.
    // A picture that is missing or is not a PNG file is skipped with a log line.
    std::string save(const std::string& text, const std::string& imagePath = {});
    const std::string& dir() const { return dir_; }

private:
    int nextNumber() const;
    std::string dir_;
};

}  // namespace host
