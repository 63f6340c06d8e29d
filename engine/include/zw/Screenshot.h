// Screen capture into a PNG file in the writable folder. The capture is taken
// right after the current frame has been drawn; the call-back then runs on the
// frame thread at the start of the next frame.
#pragma once

#include <functional>
#include <string>

namespace zw {

class Screenshot {
public:
    // succeeded, and the full path of the file (also given on failure).
    using Callback = std::function<void(bool succeeded, const std::string& fullPath)>;

    // `fileName` is a plain file name ("screenshot.png"): names with folder parts
    // are refused (call-back with false) so nothing is written outside the folder.
    // Without a renderer (a test with no drawing) the call-back reports failure.
    static void capture(const std::string& fileName, Callback done);
};

}  // namespace zw
