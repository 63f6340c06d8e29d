/*
 * Checks the audio front end with a recording backend and with the real mixer, both reached
 * through the one shared zw::Audio instance. The fixture writes two generated WAV files into a
 * temporary folder, makes that folder the only search path and resets the backend before each
 * test. The tests then send requests to the front end and read back the backend's state, its
 * records or the captured log. Resampling is checked apart from this, directly on a small buffer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "TempFolder.h"
#include "base/Resample.h"
#include "zw/Audio.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"

namespace {

using Kind = zw::AudioRecord::Kind;

// A 16-bit stereo WAV of `frames` frames of a rising ramp.
std::string wav(uint32_t frames) {
    std::string out;
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    // Two channels of two bytes make 4 bytes a frame: 4410 frames give 17640 data bytes and a RIFF
    // size of 17676. The 36 counts the header bytes that follow the size field. The lambdas copy
    // integers as they lie in memory, so the header is right only on a little-endian machine.
    const uint32_t bytes = frames * 4;
    out += "RIFF";
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16), u16(1), u16(2), u32(44100), u32(44100 * 4), u16(4), u16(16);
    out += "data";
    u32(bytes);
    for (uint32_t i = 0; i < frames; ++i) {
        // The ramp runs from -10000 to 9900 in steps of 100 and starts again every 200 frames.
        auto s = static_cast<uint16_t>(static_cast<int16_t>((i % 200) * 100 - 10000));
        u16(s), u16(s);
    }
    return out;
}

class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        // The search paths belong to a singleton, so they are kept here for TearDown to put back;
        // otherwise later tests would look in a deleted folder.
        saved_ = zw::FileUtils::instance().getSearchPaths();
        zw::FileUtils::instance().setSearchPaths({dir.path()});
        TempFolder::write(dir / "se_tap.wav", wav(4410));
        TempFolder::write(dir / "bgm_home.wav", wav(44100));
        // A null backend brings back the recording one, with an empty log: the tests count records
        // from zero.
        zw::Audio::instance().setBackend(nullptr);
    }
    void TearDown() override {
        zw::Audio::instance().setBackend(nullptr);
        zw::FileUtils::instance().setSearchPaths(saved_);
    }
    static zw::Audio& audio() { return zw::Audio::instance(); }

    TempFolder dir;
    std::vector<std::string> saved_;
};

TEST_F(AudioTest, RecordingBackendRemembersRequestsByTheGamesNames) {
    zw::RecordingAudio* rec = audio().recording();
    ASSERT_NE(rec, nullptr);
    audio().playMusic("bgm_home.wav");
    EXPECT_EQ(rec->currentMusic(), "bgm_home.wav");
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().pauseMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_TRUE(rec->isMusicPaused());
    audio().resumeMusic();
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_GE(audio().playEffect("se_tap.wav", 1.5f, -0.5f, 0.25f), 0);
    audio().playEffect("se_tap.wav");
    audio().stopAllEffects();
    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(rec->currentMusic(), "");

    EXPECT_EQ(rec->effects(), (std::vector<std::string>{"se_tap.wav", "se_tap.wav"}));
    const auto& r = rec->records();
    // Play, pause, resume, two effects, stop effects, stop music: the first effect is therefore
    // record 3. Stopping the effects adds a record but leaves the list of effect names as it was.
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0].kind, Kind::PlayMusic);
    EXPECT_TRUE(r[0].loop);
    EXPECT_EQ(r[3].kind, Kind::PlayEffect);
    EXPECT_EQ(r[3].pitch, 1.5f);
    EXPECT_EQ(r[3].pan, -0.5f);
    EXPECT_EQ(r[3].gain, 0.25f);
    EXPECT_EQ(r[5].kind, Kind::StopAllEffects);
    EXPECT_EQ(r[6].kind, Kind::StopMusic);
}

TEST_F(AudioTest, MissingFilePlaysNothingWithOneLogLine) {
    zw::LogCapture cap;
    EXPECT_EQ(audio().playEffect("se_none.mp3"), -1);
    audio().playMusic("bgm_none.mp3", false);
    // One line for the effect and one for the music; neither request reaches the records.
    EXPECT_EQ(cap.lines().size(), 2u);
    EXPECT_TRUE(audio().recording()->records().empty());
    EXPECT_FALSE(audio().isMusicPlaying());
}

TEST(Resample, PitchChangesLengthAndInterpolatesEachChannel) {
    // Stereo: left rises 0, 100, 200, 300; right stays at -1000.
    const std::vector<int16_t> in{0, -1000, 100, -1000, 200, -1000, 300, -1000};
    // Pitch 2 steps two input frames at a time, so frames 0 and 2 remain. Pitch 0.5 reads at 0,
    // 0.5, 1 and so on up to 3.5; that last position has no following frame and repeats 300.
    EXPECT_EQ(zw::resampleS16(in.data(), 4, 2, 2.0), (std::vector<int16_t>{0, -1000, 200, -1000}));
    EXPECT_EQ(zw::resampleS16(in.data(), 4, 2, 0.5),
              (std::vector<int16_t>{0, -1000, 50, -1000, 100, -1000, 150, -1000, 200, -1000, 250, -1000, 300,
                                    -1000, 300, -1000}));
    EXPECT_EQ(zw::resampleS16(in.data(), 4, 2, 1.5).size(), 3u * 2);  // ceil(4 / 1.5) frames
    EXPECT_TRUE(zw::resampleS16(in.data(), 4, 2, 0.0).empty());
    EXPECT_TRUE(zw::resampleS16(in.data(), 0, 2, 1.0).empty());
}

// The real backend on the dummy audio driver: decoding, pitch copies and panning
// run for real, only nothing is heard.
TEST_F(AudioTest, MixerBackendPlaysOnTheDummyDevice) {
    // The final 0 keeps a driver already set in the environment. This has to come before the mixer
    // is made.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto mixer = zw::makeMixerAudio();
    ASSERT_NE(mixer, nullptr);
    audio().setBackend(std::move(mixer));
    EXPECT_EQ(audio().recording(), nullptr);

    audio().playMusic("bgm_home.wav", true);
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().pauseMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().resumeMusic();
    EXPECT_TRUE(audio().isMusicPlaying());

    // Pitch 1.5 comes twice to cover a repeated request. Pitches 0 and 100 must still play,
    // although resampleS16 itself returns nothing for 0.
    for (float pitch : {1.f, 0.5f, 1.5f, 2.f, 1.5f, 0.f, 100.f})
        EXPECT_GE(audio().playEffect("se_tap.wav", pitch, 0.7f, 0.5f), 0) << pitch;

    TempFolder::write(dir / "se_broken.wav", "RIFF not really");
    zw::LogCapture cap;
    EXPECT_EQ(audio().playEffect("se_broken.wav"), -1);
    EXPECT_EQ(audio().playEffect("se_broken.wav"), -1);
    EXPECT_EQ(cap.lines().size(), 1u);  // a file that does not decode is reported once

    audio().stopAllEffects();
    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().setBackend(nullptr);  // closes the device
}

}  // namespace
