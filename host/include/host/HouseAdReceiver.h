// The game's side of the cloud bridge's native entry points: house-ad alerts,
// house-ad icons and the tap on a shown alert. The game registers one receiver
// with the HostRegistry; hosts deliver through the registry, always on the
// frame thread.
#pragma once

#include <string>
#include <vector>

#include "host/HostArgs.h"

namespace host {

class HouseAdReceiver {
public:
    virtual ~HouseAdReceiver() = default;
    // One alert per index; the registry hands over arrays of equal length.
    virtual void gotAlerts(const StringArray& links, const StringArray& contents,
                           const std::vector<bool>& priorities) = 0;
    // One icon per index: its link, its encoded picture file, its priority.
    virtual void gotIcons(const StringArray& links, const std::vector<ByteArray>& images,
                          const std::vector<bool>& priorities) = 0;
    // true: the player tapped the shown alert's link.
    virtual void clickHouseAlertUrl(bool clicked) = 0;
};

}  // namespace host
