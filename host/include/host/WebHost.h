// The host application in a browser: the desktop host's stand-ins (the reward
// video, interstitials, house ads, the banner, the local leaderboard), with
// pages opened in a new tab (http and https only, as on the desktop) and shares
// handed to the browser's share sheet where it has one, else saved as
// downloads. Built for the browser only (host/web).
#pragma once

#include <string>

#include "host/DesktopHost.h"

namespace host {

class WebHost {
public:
    // The program's host, registered for the whole run (call once the writable
    // folder is set).
    static DesktopHost& install();
    // One share: the text and, when `imagePath` names a PNG file, the picture.
    // False with a log line when nothing could be handed over.
    static bool share(const std::string& text, const std::string& imagePath = {});
};

}  // namespace host
