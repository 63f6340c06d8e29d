// Shared helpers: language, music and effects under the sound switch, sized
// sprites, decorations, hexadecimal colours, heights in metres, the banner's
// height, the tablet test, sharing.
#include <filesystem>
#include <limits>

#include "Common.h"
#include "GameCenterBridge.h"
#include "GameStateFixture.h"
#include "host/RecordingHost.h"
#include "zw/Audio.h"
#include "zw/Director.h"
#include "zw/Headless.h"
#include "zw/Log.h"
#include "zw/NineSliceSprite.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"
#include "zw/Texture.h"

namespace {

using zw::AudioRecord;

// Sends music and effects to a recorder, so tests compare what was asked for rather than what is
// heard. Each test starts with no records, no remembered track and a reset director, because these
// are reached through shared instances and static calls that outlive a single test.
class CommonTest : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        zw::Audio::instance().setBackend(std::make_unique<zw::RecordingAudio>());
        // The recorder only hears files that exist; these stand in for the game's sounds.
        useContentFolder();
        for (const char* name : {"room_bgm.mp3", "shop_bgm.mp3", "p.mp3", "kin.mp3"}) {
            ASSERT_TRUE(zw::FileUtils::instance().writeStringToFile("sound", dir + "content/" + name));
        }
        // The remembered track would carry over from an earlier test and make a first playBGM of
        // the same file look like a repeat. The records are cleared afterwards because the stop
        // can leave one of its own.
        Common::stopBGM();
        audio()->clear();
        zw::Director::instance().reset();
    }
    void TearDown() override {
        zw::Director::instance().reset();
        // Design size and density are global inputs to the banner and tablet checks, so values set
        // by one test must not reach the next.
        zw::Director::instance().setDesignSize({640.f, 1136.f});
        zw::setDeviceDPI(0.f);
        GameStateFixture::TearDown();
    }
    zw::RecordingAudio* audio() { return zw::Audio::instance().recording(); }
    // Filters the records down to music starts, in the order they happened. The result is a copy
    // taken at the call, so it must be asked for again after more playback.
    std::vector<AudioRecord> musicStarts() {
        std::vector<AudioRecord> out;
        for (const AudioRecord& r : audio()->records())
            if (r.kind == AudioRecord::Kind::PlayMusic) out.push_back(r);
        return out;
    }
};

TEST_F(CommonTest, LocalizePicksByDeviceLanguage) {
    // The first half relies on the fixture starting in a language other than Japanese; the
    // override then switches the same call to its second text.
    EXPECT_FALSE(Common::judgeLanguageIsJapanese());
    EXPECT_EQ(Common::localize("Yes", "はい"), "Yes");
    zw::setLanguageOverride("ja");
    EXPECT_TRUE(Common::judgeLanguageIsJapanese());
    EXPECT_EQ(Common::localize("Yes", "はい"), "はい");
}

TEST_F(CommonTest, SoundSwitchSilencesMusicAndEffectsAndKeepsTheRememberedTrack) {
    zw::Settings::instance().setBoolForKey("StopSound", true);
    Common::playBGM("room_bgm.mp3");
    Common::playSE("p.mp3");
    Common::playSE("p.mp3", 1.5f, 0.5f);
    EXPECT_TRUE(audio()->records().empty());
    // A track refused by the switch must not be remembered. If it were, playing the same file
    // after the sound returns would count as a repeat and stay silent.
    EXPECT_EQ(Common::getPlayingBGM(), "");

    zw::Settings::instance().setBoolForKey("StopSound", false);
    Common::playBGM("room_bgm.mp3");
    EXPECT_EQ(Common::getPlayingBGM(), "room_bgm.mp3");
}

TEST_F(CommonTest, SameTrackIsNotRestartedAndStopClearsIt) {
    Common::playBGM("room_bgm.mp3");
    Common::playBGM("room_bgm.mp3");
    ASSERT_EQ(musicStarts().size(), 1u);
    // The first call gives no loop argument, so this also fixes looping as the default for music.
    EXPECT_TRUE(musicStarts()[0].loop);

    Common::playBGM("shop_bgm.mp3", false);
    ASSERT_EQ(musicStarts().size(), 2u);
    EXPECT_EQ(musicStarts()[1].file, "shop_bgm.mp3");
    EXPECT_FALSE(musicStarts()[1].loop);

    Common::stopBGM();
    EXPECT_EQ(audio()->records().back().kind, AudioRecord::Kind::StopMusic);
    EXPECT_EQ(Common::getPlayingBGM(), "");
    // The same file was the last track before the stop. It starts a third time because stopping
    // forgot the name.
    Common::playBGM("shop_bgm.mp3");
    EXPECT_EQ(musicStarts().size(), 3u);
}

TEST_F(CommonTest, EffectsPlayOnceWithPitchAndGain) {
    Common::playSE("p.mp3");
    Common::playSE("kin.mp3", 1.5f, 0.25f);
    const auto& records = audio()->records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].file, "p.mp3");
    // The short form of playSE has to record neutral values: pitch 1, gain 1 and pan 0.
    EXPECT_FLOAT_EQ(records[0].pitch, 1.f);
    EXPECT_FLOAT_EQ(records[0].gain, 1.f);
    EXPECT_FLOAT_EQ(records[0].pan, 0.f);
    EXPECT_FLOAT_EQ(records[1].pitch, 1.5f);
    EXPECT_FLOAT_EQ(records[1].gain, 0.25f);
    EXPECT_FLOAT_EQ(records[1].pan, 0.f);
}

TEST_F(CommonTest, BannerHeightByDensityAndVisibleHeight) {
    struct Case {
        float dpi, height, banner;
    };
    // The rows fit a scale of dpi / 160 rounded to a whole number, and a height divided by that
    // scale: up to 736 gives 50 and 737 gives 90, multiplied back by the scale. At 240 dpi, 1.5
    // becomes 2, 1136 / 2 = 568, and 50 * 2 = 100. At 320 dpi, 1474 / 2 = 737 gives 90 * 2 = 180.
    // At 79 dpi the scale rounds to 0, and so does the banner.
    const Case cases[] = {{79.f, 1136.f, 0.f},   {160.f, 736.f, 50.f},  {160.f, 737.f, 90.f},
                          {240.f, 1136.f, 100.f}, {320.f, 1472.f, 100.f}, {320.f, 1474.f, 180.f},
                          {480.f, 2208.f, 150.f}};
    for (const Case& c : cases) {
        zw::setDeviceDPI(c.dpi);
        zw::Director::instance().setDesignSize({640.f, c.height});
        EXPECT_FLOAT_EQ(Common::returnBannerSizeWithFit(), c.banner) << c.dpi << " dpi, height " << c.height;
    }
}

TEST_F(CommonTest, TabletHeights) {
    // The width stays at 640, so the height alone decides these rows. 1023.5 must stay a
    // non-tablet, which rules out rounding the height before comparing it with 1024.
    const std::pair<float, bool> cases[] = {{768.f, true},   {1024.f, true},  {1536.f, true},
                                            {2048.f, true},  {1136.f, false}, {1023.5f, false}};
    for (const auto& [height, tablet] : cases) {
        zw::Director::instance().setDesignSize({640.f, height});
        EXPECT_EQ(Common::isIPad(), tablet) << height;
    }
}

TEST_F(CommonTest, HexadecimalColoursAndNumbers) {
    // Each pair of digits is one channel: FF is 255, 80 is 128 and 00 is 0.
    const zw::Color3B orange = Common::getColorFromHex("FF8000");
    EXPECT_EQ(orange.r, 255);
    EXPECT_EQ(orange.g, 128);
    EXPECT_EQ(orange.b, 0);
    struct Case {
        const char* text;
        int start, value;
    };
    // The second value is a character position, not a pair number: from 2, "1a2B3c" gives 2B, and
    // from 4 it gives 3C. A lone "F" counts as 15, not 240. Text that is not hexadecimal, an empty
    // string and a start before or past the text all give 0.
    const Case cases[] = {{"1a2B3c", 2, 0x2B}, {"1a2B3c", 4, 0x3C}, {"0f", 0, 15}, {"F", 0, 15},
                          {"", 0, 0},          {"zz", 0, 0},        {"FF", 5, 0},  {"FF", -1, 0}};
    for (const Case& c : cases) EXPECT_EQ(Common::getNumberFromHex(c.text, c.start), c.value) << c.text;
    const zw::Color3B shortText = Common::getColorFromHex("FF");
    // Green and blue would start at characters 2 and 4, past the end of a two-character text, so
    // they fall back to 0.
    EXPECT_EQ(shortText.g, 0);
    EXPECT_EQ(shortText.b, 0);
}

// One rounding for every height on screen: the centimetres a jump shows, and the
// record's one decimal taken from those centimetres (a float just under .x5 too).
TEST_F(CommonTest, HeightsRoundOnceFromTheCentimetres) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float metres;
        const char* jump;    // two places
        const char* record;  // one place
    };
    // 123.45f is stored slightly below 123.45, so rounding it straight to one place would give
    // 123.4. Rounding first to 12345 centimetres and then to one place gives 123.5. In the same
    // way 99.95f carries over to 100.0. Halves move away from zero, as -2.25 to -2.3 shows, a tiny
    // negative loses its sign, and values that are not finite show as zero.
    const Case cases[] = {
        {0.f, "0.00m", "0.0m"},          {123.456f, "123.46m", "123.5m"}, {123.45f, "123.45m", "123.5m"},
        {123.44f, "123.44m", "123.4m"},  {8.04f, "8.04m", "8.0m"},       {99.95f, "99.95m", "100.0m"},
        {0.006f, "0.01m", "0.0m"},       {0.05f, "0.05m", "0.1m"},       {1.5f, "1.50m", "1.5m"},
        {150.f, "150.00m", "150.0m"},    {-0.004f, "0.00m", "0.0m"},     {-2.25f, "-2.25m", "-2.3m"},
        {nan, "0.00m", "0.0m"},          {inf, "0.00m", "0.0m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(Common::heightText(c.metres, Common::kJumpDecimals), c.jump);
        EXPECT_EQ(Common::heightText(c.metres, Common::kRecordDecimals), c.record);
        // The leaderboard's board writes a best as the settings do.
        EXPECT_EQ(GameCenterBridge::boardScoreText(c.metres), c.record);
    }
    EXPECT_EQ(Common::heightText(123.45f, Common::kJumpDecimals, "M"), "123.45M");
    // With no decimals the half still goes up: 2.5 becomes 3, where rounding halves to the even
    // number would give 2.
    EXPECT_EQ(Common::heightText(2.5f, 0), "3m");
}

TEST_F(CommonTest, SpriteIsStretchedToTheAskedSize) {
    zw::Sprite* sprite = Common::createSprite("item_0.png", {50.f, 20.f});
    ASSERT_NE(sprite, nullptr);
    const zw::Size image = sprite->getContentSize();
    ASSERT_GT(image.width, 0.f);
    // The content size remains that of the picture and the stretch lies in the two scales, so
    // their product is the size on screen. Width and height are scaled separately, which lets 50
    // by 20 distort the picture.
    EXPECT_FLOAT_EQ(sprite->getContentSize().width * sprite->getScaleX(), 50.f);
    EXPECT_FLOAT_EQ(sprite->getContentSize().height * sprite->getScaleY(), 20.f);
    // The sprite was given to no parent, so draining the pool releases it here. Its pointer must
    // not be used after this.
    zw::ReleasePool::instance().drain();
}

TEST_F(CommonTest, DecorationsAreLeftOutWhenTheirPictureIsMissing) {
    zw::LogCapture log;
    for (const char* missing : {"no_such_backdrop.png", "no_such_frame.png"}) {
        SCOPED_TRACE(missing);
        // Clearing here makes the count below cover one file name over all three kinds of request.
        log.clear();
        EXPECT_EQ(Common::createDecoration(missing), nullptr);
        EXPECT_EQ(Common::createBackdrop(missing, {640.f, 1136.f}), nullptr);
        EXPECT_EQ(Common::createDecorationFrame(missing), nullptr);
        EXPECT_EQ(log.lines().size(), 1u) << "one line naming the file, however often it is asked for";
        EXPECT_TRUE(log.contains(missing));
    }
    // A picture that is there: the backdrop covers the area, centred; the frame keeps
    // its outer tenth as corners and edges.
    zw::Sprite* back = Common::createBackdrop("item_0.png", {640.f, 1136.f});
    ASSERT_NE(back, nullptr);
    // For this picture the height sets the scale and matches exactly, while the width may run past
    // the sides. Scaling both axes to the area would distort the picture instead.
    EXPECT_FLOAT_EQ(back->getBoundingBox().size.height, 1136.f);
    EXPECT_GE(back->getBoundingBox().size.width, 640.f);
    EXPECT_EQ(back->getPosition(), zw::Vec2(320.f, 568.f));
    zw::NineSliceSprite* frame = Common::createDecorationFrame("alert_back.png");
    ASSERT_NE(frame, nullptr);
    const zw::Size pic = frame->getTexture()->getContentSize();
    // A tenth on each side plus the middle eight tenths make up the whole picture, so the
    // stretched centre follows the picture's size and not a fixed number of pixels.
    EXPECT_EQ(frame->getCenterRect(), zw::Rect(pic.width * 0.1f, pic.height * 0.1f, pic.width * 0.8f,
                                               pic.height * 0.8f));
    zw::ReleasePool::instance().drain();
}

TEST_F(CommonTest, ShareHandsTheFreshCaptureToTheHost) {
    host::RecordingHost recordingHost;
    zw::Director& director = zw::Director::instance();
    director.setDesignSize({64.f, 64.f});
    ASSERT_TRUE(zw::startHeadlessVideo({64.f, 64.f}));
    director.runWithScene(zw::Scene::create());
    const std::string path = dir + Common::kScreenshotFile;

    // A texture left from an earlier capture must not survive the next one.
    Common::shareWithImage("first");
    // Sharing is not finished when the call returns: a frame has to be drawn and the director
    // stepped again before the file is there.
    director.stepFrame(zw::Director::kFrameInterval);
    zw::renderFrame();
    director.stepFrame(zw::Director::kFrameInterval);
    ASSERT_TRUE(std::filesystem::exists(path));
    // Loading the first capture puts it in the texture cache under its path. Both captures use
    // that path, so without this step the check after the second share would pass with nothing to
    // remove.
    ASSERT_NE(zw::TextureCache::instance().addImage(path), nullptr);

    Common::shareWithImage("second");
    zw::renderFrame();
    director.stepFrame(zw::Director::kFrameInterval);
    EXPECT_EQ(zw::TextureCache::instance().getTextureForKey(path), nullptr);

    const auto shares = recordingHost.callsOf("postTweet");
    // Both calls are counted so that the second is known to be the new share. Its arguments are
    // the text first and the path second.
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(host::argString(shares[1].args, 0), "second");
    EXPECT_EQ(host::argString(shares[1].args, 1), path);
    zw::stopHeadlessVideo();
}

TEST_F(CommonTest, FailedCaptureSharesNothing) {
    host::RecordingHost recordingHost;
    Common::shareWithImage("nothing drawn");
    // No video was started and no frame is drawn, so there is nothing to capture. The two steps
    // give a late share the chance to show up before the host's calls are checked.
    zw::Director::instance().stepFrame(zw::Director::kFrameInterval);
    zw::Director::instance().stepFrame(zw::Director::kFrameInterval);
    EXPECT_TRUE(recordingHost.callsOf("postTweet").empty());
}

}  // namespace
