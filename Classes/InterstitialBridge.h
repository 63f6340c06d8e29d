// Full-screen interstitial advertisements from one of two networks, drawn by
// lot, half of the showings each. Static calls, no state.
#pragma once

class InterstitialBridge {
public:
    InterstitialBridge() = delete;

    // Draws r in [0, 99]: 0..49 the first network, 50..99 the second.
    static void showIS();
    static void launchAdmobInterstitial();
    static void launchZucksInterstitial();
};
