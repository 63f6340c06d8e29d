// Helpers every scene shares: the language choice, music and effects under the
// player's sound switch, sized sprites, hexadecimal colours, heights in metres,
// the banner's height, the tablet test and sharing a screenshot. Static only; nothing is created.
#pragma once

#include <string>
#include <vector>

#include "zw/Math.h"

namespace zw {
class NineSliceSprite;
class Node;
class Sprite;
}

class Common {
public:
    Common() = delete;

    // Fonts linked into fonts/ at set-up: the body text and the titles.
    static constexpr const char* kBodyFont = "fonts/body.otf";
    static constexpr const char* kTitleFont = "fonts/title.otf";
    // The capture that shareWithImage writes into the writable folder.
    static constexpr const char* kScreenshotFile = "screenshot.png";

    // The Japanese text on a Japanese device, else the English one, unchanged.
    static std::string localize(const std::string& english, const std::string& japanese);
    static bool judgeLanguageIsJapanese();
    // An ability's name in the player's language: 0 Heart (心), 1 Technique (技),
    // 2 Body (体); a number outside 0 to 2 is taken as the nearest.
    static std::string abilityName(int ability);

    // Starts `file` as the music unless the sound is off or it is already the
    // track last started; looping unless asked otherwise.
    static void playBGM(const std::string& file);
    static void playBGM(const std::string& file, bool loop);
    // Stops the music whatever the switch; the next playBGM always starts.
    static void stopBGM();
    // The track last started through playBGM (empty after stopBGM).
    static const std::string& getPlayingBGM();

    // One-shot effects, pan 0, silent while the sound is off.
    static void playSE(const std::string& file);
    static void playSE(const std::string& file, float pitch, float gain);

    // A sprite of `file` stretched to exactly `size` (the aspect ratio is not kept).
    static zw::Sprite* createSprite(const std::string& file, const zw::Size& size);

    // Pictures that only dress a screen (a backdrop, a frame, a glow): nullptr when the
    // picture cannot be loaded, so the screen plays on without it rather than showing
    // the missing-picture stand-in; the texture cache has logged the file once.
    static zw::Sprite* createDecoration(const std::string& file);
    // The same picture uniformly scaled to cover `area` and centred on it (a backdrop).
    static zw::Sprite* createBackdrop(const std::string& file, const zw::Size& area);
    // A nine-slice decoration whose corners and edges are the picture's outer 10 %.
    static zw::NineSliceSprite* createDecorationFrame(const std::string& file);
    // A white board dressed as the pop-ups are: their pink frame around it, drawn at
    // the screen's scale (`screenWidth` / 640) behind the board's own children, and
    // thin pink rules across it at the heights `rules` (fractions of its height).
    static void dressBoard(zw::Node* board, float screenWidth, const std::vector<float>& rules);

    // "RRGGBB" without '#'; digits that do not parse read as 0.
    static zw::Color3B getColorFromHex(const std::string& hex);
    // The two characters at `start` read as a hexadecimal number (0 when absent).
    static int getNumberFromHex(const std::string& text, int start);

    // A height of the jump in metres as every screen writes it: rounded once to
    // centimetres, that figure rounded half up to `decimals` places (0 to 2), then
    // `unit`. So 123.45 reads 123.45m and 123.5m, never 123.4m; not finite reads 0.
    static std::string heightText(float metres, int decimals, const char* unit = "m");
    // Places of a record (the best height) and of a jump's own height.
    static constexpr int kRecordDecimals = 1;
    static constexpr int kJumpDecimals = 2;

    // Height in design units kept free at the bottom for the advertising banner.
    static float returnBannerSizeWithFit();
    static bool isIPad();

    // Captures the screen into "screenshot.png" in the writable folder and hands
    // it with `text` to the host's share sheet; nothing happens when the capture fails.
    static void shareWithImage(const std::string& text);
};
