// A full-screen interstitial advertisement of one of our made-up apps, styled
// after the network that drew it (a light card for one, a dark one for the other,
// each tagged with its network) with a close button and an open button.
#pragma once

#include <functional>

#include "host/DesktopInterstitials.h"
#include "zw/Node.h"

namespace host {

class InterstitialCard : public zw::Node {
public:
    static InterstitialCard* create(const zw::Size& screen, InterstitialNetwork network,
                                    std::function<void()> onClose, std::function<void()> onOpen);
    const char* kindName() const override { return "InterstitialCard"; }

protected:
    InterstitialCard() = default;

private:
    void buildLight(const zw::Size& screen);
    void buildDark(const zw::Size& screen);
    void addButtons(const zw::Size& screen, const zw::Color4B& closeFill, const zw::Color4B& cross,
                    const zw::Color4B& openFill, const zw::Color4B& openText, const std::string& openLabel,
                    float openY);
    std::function<void()> onClose_, onOpen_;
};

}  // namespace host
