/*
 * Puts up a full-screen card in place of a network's interstitial and opens its link when the card
 * is followed. show() notes the network in shown_ and gives the card to the overlay under
 * kCardName; the card's callbacks lead back to close(), which removes it by that name.
 */
#include "host/DesktopInterstitials.h"

#include "InterstitialCard.h"
#include "host/HostOverlay.h"
#include "zw/Director.h"
#include "zw/Log.h"

namespace host {

DesktopInterstitials::DesktopInterstitials(HostOverlay& overlay, std::function<void(const std::string&)> openLink)
    : overlay_(overlay), openLink_(std::move(openLink)) {}

// The card's buttons point here.
DesktopInterstitials::~DesktopInterstitials() { overlay_.hide(kCardName); }

const char* DesktopInterstitials::networkName(InterstitialNetwork network) {
    return network == InterstitialNetwork::First ? "first network" : "second network";
}

const char* DesktopInterstitials::advertisedLink(InterstitialNetwork network) {
    return network == InterstitialNetwork::First ? "https://zwoop.example/apps/noodle-tower"
                                                 : "https://zwoop.example/apps/moon-bakery";
}

void DesktopInterstitials::show(InterstitialNetwork network) {
    // Kept so that close() can name the network in its log line.
    shown_ = network;
    zw::log("interstitial: %s card shown", networkName(network));
    const std::string link = advertisedLink(network);
    overlay_.show(InterstitialCard::create(
                      zw::Director::instance().getVisibleSize(), network, [this] { close(); },
                      [this, link] {
                          // The card is taken down before the link is opened, so the player comes
                          // back to the game and not to the ad.
                          close();
                          if (openLink_) openLink_(link);
                      }),
                  HostOverlay::kInterstitialLayer, kCardName);
}

bool DesktopInterstitials::isShowing() const { return overlay_.find(kCardName) != nullptr; }

void DesktopInterstitials::close() {
    // hide() returns false when no card is up, so a repeated close logs nothing.
    if (overlay_.hide(kCardName)) zw::log("interstitial: %s card closed", networkName(shown_));
}

}  // namespace host
