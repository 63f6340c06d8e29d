// The desktop's leaderboard screen: the game dimmed behind a white panel that
// lists the best score of each board kept in the local leaderboard file, and a
// close button (Escape or Enter closes it too).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "host/DesktopHost.h"
#include "zw/Node.h"

namespace host {

class LeaderboardCard : public zw::Node {
public:
    using Looks = std::map<std::string, DesktopHost::BoardLook>;
    // `onClose` runs from the button named DesktopHost::kLeaderboardCloseName and the keys;
    // each board reads as `looks` describes it (DesktopHost::BoardLook).
    static LeaderboardCard* create(const zw::Size& screen, const std::map<std::string, float>& bests,
                                   const Looks& looks, std::function<void()> onClose);
    const char* kindName() const override { return "LeaderboardCard"; }

protected:
    LeaderboardCard() = default;

private:
    void build(const zw::Size& screen, const std::map<std::string, float>& bests, const Looks& looks,
               std::function<void()> onClose);
};

}  // namespace host
