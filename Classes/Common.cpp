/*
 * Gathers stateless helpers around one piece of shared state, the name of the music track last
 * started, which playBGM sets and stopBGM clears. Starting a sound first consults the player's
 * switch, while stopping the music does not. The decoration helpers load through one filter that
 * turns a missing or empty picture into nullptr, so their callers must expect none. The rest turns
 * numbers into text, colours and screen measures, or passes a finished screenshot to the host.
 */
#include "Common.h"

#include "zw/SceneText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "NativeBridge.h"
#include "zw/Audio.h"
#include "zw/Device.h"
#include "zw/Director.h"
#include "zw/Log.h"
#include "zw/NineSliceSprite.h"
#include "zw/Screenshot.h"
#include "zw/Settings.h"
#include "zw/Sprite.h"
#include "zw/Texture.h"

namespace {

// The track last started through playBGM; lives for the whole process.
std::string& playingBGM() {
    static std::string name;
    return name;
}

// The player's sound switch, read at every call (true = silent).
bool soundIsOff() { return zw::Settings::instance().getBoolForKey("StopSound"); }

}  // namespace

std::string Common::localize(const std::string& english, const std::string& japanese) {
    zw::noteTranslation(english, japanese);  // so scripts may name a text in either language
    return judgeLanguageIsJapanese() ? japanese : english;
}

bool Common::judgeLanguageIsJapanese() { return zw::getLanguageCode() == "ja"; }

std::string Common::abilityName(int ability) {
    static const char* const kNames[3][2] = {{"Heart", "心"}, {"Technique", "技"}, {"Body", "体"}};
    // The clamp keeps the index inside the table: -1 reads as 0 and 7 as 2.
    const auto i = static_cast<std::size_t>(std::clamp(ability, 0, 2));
    return localize(kNames[i][0], kNames[i][1]);
}

void Common::playBGM(const std::string& file) { playBGM(file, true); }

void Common::playBGM(const std::string& file, bool loop) {
    // Leaving before the name is recorded matters: a track refused while the sound is off can
    // still start once it is on.
    if (soundIsOff()) return;
    // Only the name is compared, not the loop flag. A track that played once to its end still
    // counts, so hearing it again takes a stopBGM first.
    if (file == playingBGM()) return;  // the running track is not restarted
    zw::Audio::instance().playMusic(file, loop);
    playingBGM() = file;
}

void Common::stopBGM() {
    zw::Audio::instance().stopMusic();
    // Without this, asking for the same track after a stop would be taken as already running.
    playingBGM().clear();
}

const std::string& Common::getPlayingBGM() { return playingBGM(); }

void Common::playSE(const std::string& file) { playSE(file, 1.f, 1.f); }

void Common::playSE(const std::string& file, float pitch, float gain) {
    if (soundIsOff()) return;
    zw::Audio::instance().playEffect(file, pitch, 0.f, gain);
}

namespace {

zw::Texture* decorationTexture(const std::string& file) {
    zw::Texture* texture = zw::TextureCache::instance().addImage(file);
    // Sizes of zero are refused here too, so createBackdrop can divide by the picture's size
    // without a test of its own.
    if (!texture || texture->isPlaceholder() || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return nullptr;
    return texture;
}

}  // namespace

zw::Sprite* Common::createDecoration(const std::string& file) {
    zw::Texture* texture = decorationTexture(file);
    return texture ? zw::Sprite::createWithTexture(texture) : nullptr;
}

zw::Sprite* Common::createBackdrop(const std::string& file, const zw::Size& area) {
    zw::Sprite* back = createDecoration(file);
    if (!back) return nullptr;
    const zw::Size pic = back->getContentSize();
    // Covering needs the larger ratio: a 300 x 300 picture over 600 x 900 gives 2 and 3, so it
    // becomes 900 x 900 and overhangs 150 on each side.
    back->setScale(std::max(area.width / pic.width, area.height / pic.height));
    back->setPosition(area.width / 2.f, area.height / 2.f);
    return back;
}

zw::NineSliceSprite* Common::createDecorationFrame(const std::string& file) {
    zw::Texture* texture = decorationTexture(file);
    if (!texture) return nullptr;
    const zw::Size pic = texture->getContentSize();
    return zw::NineSliceSprite::createWithTexture(
        texture, zw::Rect(pic.width * 0.1f, pic.height * 0.1f, pic.width * 0.8f, pic.height * 0.8f));
}

void Common::dressBoard(zw::Node* board, float screenWidth, const std::vector<float>& rules) {
    const zw::Size b = board->getContentSize();
    if (zw::NineSliceSprite* frame = createDecorationFrame("alert_back.png")) {
        const float k = screenWidth / 640.f;
        const float border = 13.f * k;
        frame->setName("boardFrame");
        // The size is divided by k because the scale multiplies it again; this way the corners
        // grow with the screen too. At width 1280, k is 2 and the border 26: a 1000-wide board
        // gives 526, drawn as 1052.
        frame->setContentSize(zw::Size((b.width + 2.f * border) / k, (b.height + 2.f * border) / k));
        frame->setScale(k);
        frame->setPosition(b.width / 2.f, b.height / 2.f);
        board->addChild(frame, -1);
    }
    for (float y : rules) {
        // At least 2 units thick, so that rules on low boards stay visible: a height of 300 would
        // give only 1.2.
        zw::Sprite* rule = zw::Sprite::createPlain(zw::Size(b.width * 0.84f, std::max(2.f, b.height * 0.004f)));
        rule->setColor(zw::Color3B(255, 143, 163));
        rule->setPosition(b.width / 2.f, b.height * y);
        board->addChild(rule);
    }
}

zw::Sprite* Common::createSprite(const std::string& file, const zw::Size& size) {
    zw::Sprite* sprite = zw::Sprite::create(file);
    if (!sprite) return nullptr;
    const zw::Size image = sprite->getContentSize();
    // An empty picture keeps scale 1 rather than dividing by zero.
    if (image.width > 0.f) sprite->setScaleX(size.width / image.width);
    if (image.height > 0.f) sprite->setScaleY(size.height / image.height);
    return sprite;
}

int Common::getNumberFromHex(const std::string& text, int start) {
    if (start < 0 || static_cast<std::size_t>(start) >= text.size()) return 0;
    const std::string digits = text.substr(static_cast<std::size_t>(start), 2);
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 16);
    // No digit at all, or a minus sign, gives 0, while a valid first digit counts alone: "1G"
    // reads as 1. Two characters cannot exceed 255, so the result fits a colour channel.
    return end == digits.c_str() || value < 0 ? 0 : static_cast<int>(value);
}

zw::Color3B Common::getColorFromHex(const std::string& hex) {
    // "FF8FA3" gives 255, 143, 163; a text that is too short leaves the missing channels at 0.
    return {static_cast<uint8_t>(getNumberFromHex(hex, 0)), static_cast<uint8_t>(getNumberFromHex(hex, 2)),
            static_cast<uint8_t>(getNumberFromHex(hex, 4))};
}

std::string Common::heightText(float metres, int decimals, const char* unit) {
    decimals = std::clamp(decimals, 0, 2);
    // NaN and infinity become 0, and the magnitude is capped before scaling so that the
    // centimetres fit a long long.
    const double value = std::isfinite(metres) ? static_cast<double>(metres) : 0.0;
    // Whole centimetres first (as the jump's read-out shows them), then the coarser places from that figure.
    const long long centimetres = std::llround(std::min(std::fabs(value), 1e12) * 100.0);
    const long long step = decimals == 2 ? 1 : decimals == 1 ? 10 : 100;
    // Half a step is added before the integer division: 12345 cm with one decimal is (12345 + 5) /
    // 10 = 1235, written 123.5. With two decimals the step is 1 and nothing changes.
    const long long shown = (centimetres + step / 2) / step;
    const long long per = 100 / step;
    // No minus on a figure that rounds to zero: -0.04 with one decimal reads 0.0.
    const char* sign = value < 0.0 && shown > 0 ? "-" : "";
    if (decimals == 0) return zw::format("%s%lld%s", sign, shown, unit);
    // The fraction is padded with zeros, so 105 cm reads 1.05 and not 1.5.
    return zw::format("%s%lld.%0*lld%s", sign, shown / per, decimals, shown % per, unit);
}

float Common::returnBannerSizeWithFit() {
    // Rounds to a whole density: 420 dpi is 2.625 and becomes 3.
    const float density = std::floor(zw::getDeviceDPI() / 160.f + 0.5f);
    const float height = zw::Director::instance().getVisibleSize().height;
    // A density of 0 makes both branches 0, whichever is taken.
    if (height / density <= 736.f) return 50.f * density;
    return 90.f * density;
}

bool Common::isIPad() {
    const float height = zw::Director::instance().getWinSize().height;
    zw::log("%f", static_cast<double>(height));
    // Exact window heights only, in either orientation; a window of another height is no tablet,
    // however large.
    return height == 1024.f || height == 768.f || height == 1536.f || height == 2048.f;
}

void Common::shareWithImage(const std::string& text) {
    // The text is captured by copy, so it is still valid whenever the capture reports back.
    zw::Screenshot::capture(kScreenshotFile, [text](bool succeeded, const std::string& fullPath) {
        if (!succeeded) return;
        // A texture cached from an earlier capture would hide the new picture.
        zw::TextureCache::instance().removeTextureForKey(fullPath);
        NativeBridge::openShareMenu(text, fullPath);
    });
}
