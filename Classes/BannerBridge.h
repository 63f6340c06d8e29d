// The host shows its banner advertisement by itself; scenes only keep its height
// free at the bottom. Both calls are kept for the launch and do nothing here.
#pragma once

class BannerBridge {
public:
    BannerBridge() = delete;

    static void createBanner();
    static void removeBanner();
};
