/*
 * Both calls have empty bodies, so callers see no effect.
 */
#include "BannerBridge.h"

void BannerBridge::createBanner() {}

void BannerBridge::removeBanner() {}
