// The desktop's banner advertisement: a strip across the bottom of the screen,
// as high as the space the scenes keep free for it, showing small ads of our own
// made-up apps in turn; a tap opens the page of the one shown.
//
// Its height follows the same rule as the game's reserved space (the host may not
// include the game): density = floor(dpi / 160 + 0.5); 50 x density when the
// visible height / density is at most 736, else 90 x density.
#pragma once

#include <functional>
#include <string>

namespace host {

class HostOverlay;

class DesktopBanner {
public:
    static constexpr const char* kName = "Banner";
    static constexpr float kTurnSeconds = 8.f;

    static float heightFor(float dpi, float visibleHeight);
    // For the engine's DPI and visible size now.
    static float height();

    DesktopBanner(HostOverlay& overlay, std::function<void(const std::string&)> openLink);
    ~DesktopBanner();
    DesktopBanner(const DesktopBanner&) = delete;
    DesktopBanner& operator=(const DesktopBanner&) = delete;

    // Puts the strip up (again: rebuilt for the current screen size).
    void show();
    void hide();
    bool isShown() const;
    // The index of the ad on the strip now.
    int current() const { return current_; }

private:
    void turn();
    void fill();
    HostOverlay& overlay_;
    std::function<void(const std::string&)> openLink_;
    int current_ = 0;
};

}  // namespace host
