/*
 * Checks which addresses may be opened, how a locale becomes a language code, and the screen
 * density. The language override and the density outlive a test, so the tests that set them clear
 * them again, with an empty string and with 0.
 */
#include <gtest/gtest.h>

#include "base/DeviceRules.h"
#include "zw/Device.h"
#include "zw/Log.h"

namespace {

TEST(Device, OnlyWebAddressesMayBeOpened) {
    // The scheme may be in either case but needs "://" and a host after it. A raw space or control
    // character refuses the whole address, while an escaped %20 passes.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/app?id=1&x=2", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/", true},
        {"hTtP://example.com/a%20b", true},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com", false},
        {"https:example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"https://example.com/\x7f", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(zw::isOpenableUrl(url), ok) << url;

    zw::LogCapture cap;
    EXPECT_FALSE(zw::openUrlWithSystem("file:///etc/passwd"));
    EXPECT_TRUE(cap.contains("refused"));
}

TEST(Device, LanguageIsTwoLowerCaseLetters) {
    // The part before "_" or "-" must be exactly two letters: "PT-br" gives "pt", but "fil" falls
    // back to "en" instead of being cut to "fi".
    const std::pair<const char*, const char*> cases[] = {
        {"ja", "ja"}, {"en_US", "en"}, {"PT-br", "pt"}, {"C", "en"}, {"", "en"}, {nullptr, "en"}, {"fil", "en"},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(zw::languageFromLocale(locale), code) << (locale ? locale : "null");

    EXPECT_EQ(zw::getLanguageCode().size(), 2u);
    zw::setLanguageOverride("JA");
    EXPECT_EQ(zw::getLanguageCode(), "ja");
    zw::setLanguageOverride("");
    EXPECT_EQ(zw::getLanguageCode().size(), 2u);
}

TEST(Device, DensityIs160WithoutAScreenUnlessSet) {
    EXPECT_EQ(zw::getDeviceDPI(), 160.f);
    zw::setDeviceDPI(326.f);
    EXPECT_EQ(zw::getDeviceDPI(), 326.f);
    zw::setDeviceDPI(0.f);
    EXPECT_EQ(zw::getDeviceDPI(), 160.f);
}

}  // namespace
