// Sound analysis for the asset checks: the file is decoded by SDL_mixer exactly
// as an effect is (Mix_LoadWAV, converted to the mixer's output format) and
// opened as music the way the music track is.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "zw/AssetCheck.h"

namespace zw {
namespace {

// Keeps the mixer open for one analysis, opening it only when nobody has.
class MixerSession {
public:
    MixerSession() {
        // A mixer that is already open is borrowed: both ownership flags stay false, so the
        // destructor leaves it running.
        if (Mix_QuerySpec(&freq_, &format_, &channels_)) {
            ok_ = true;
            return;
        }
        startedAudio_ = !SDL_WasInit(SDL_INIT_AUDIO);
        if (startedAudio_ && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = std::string("audio does not start: ") + SDL_GetError();
            // Cleared because the start failed, so the destructor has no subsystem to stop.
            startedAudio_ = false;
            return;
        }
        Mix_Init(MIX_INIT_MP3);
        // On failure startedAudio_ stays set, and the destructor still stops the subsystem started
        // above.
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            error_ = std::string("the mixer does not open: ") + Mix_GetError();
            return;
        }
        opened_ = true;
        ok_ = Mix_QuerySpec(&freq_, &format_, &channels_) != 0;
        if (!ok_) error_ = "the mixer reports no output format";
    }
    ~MixerSession() {
        if (opened_) Mix_CloseAudio();
        if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // A copy would carry the same flags and close the mixer a second time.
    MixerSession(const MixerSession&) = delete;
    MixerSession& operator=(const MixerSession&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    int freq() const { return freq_; }
    Uint16 format() const { return format_; }
    int channels() const { return channels_; }

private:
    bool ok_ = false, opened_ = false, startedAudio_ = false;
    int freq_ = 0, channels_ = 0;
    Uint16 format_ = 0;
    std::string error_;
};

// Largest magnitude of the samples, 0..1; negative for a format we do not read.
float peakOf(const Uint8* bytes, Uint32 length, Uint16 format) {
    float peak = 0.f;
    if (format == AUDIO_S16SYS) {
        const auto* s = reinterpret_cast<const Sint16*>(bytes);
        // std::abs works on int here, so -32768 does not overflow and gives exactly 1.0; 16384
        // gives 0.5.
        for (Uint32 i = 0; i < length / 2; ++i) peak = std::max(peak, static_cast<float>(std::abs(s[i])) / 32768.f);
        return peak;
    }
    if (format == AUDIO_F32SYS) {
        const auto* s = reinterpret_cast<const float*>(bytes);
        // NaN and infinite samples are skipped, and louder than full scale is capped at 1 below.
        for (Uint32 i = 0; i < length / 4; ++i)
            if (std::isfinite(s[i])) peak = std::max(peak, std::fabs(s[i]));
        return std::min(peak, 1.f);
    }
    if (format == AUDIO_S32SYS) {
        const auto* s = reinterpret_cast<const Sint32*>(bytes);
        // The magnitude is taken as a double because the lowest Sint32 has no positive counterpart
        // in 32 bits.
        for (Uint32 i = 0; i < length / 4; ++i)
            peak = std::max(peak, static_cast<float>(std::fabs(static_cast<double>(s[i])) / 2147483648.0));
        return peak;
    }
    return -1.f;
}

}  // namespace

// Fills the report in stages: a failure sets `error` and returns with `decoded` still unset. The
// session is declared before the chunk is loaded, so the mixer stays open until the chunk is
// freed.
SoundReport analyseSound(const std::string& fullPath) {
    SoundReport report;
    MixerSession mixer;
    if (!mixer.ok()) {
        report.error = mixer.error();
        return report;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        report.error = std::string("does not decode: ") + Mix_GetError();
        return report;
    }
    // 16-bit stereo has 16 / 8 * 2 = 4 bytes per frame, so 176400 bytes are 44100 frames, or 1
    // second at 44100 Hz. A zero size or rate gives 0 seconds and no division.
    const int frameBytes = SDL_AUDIO_BITSIZE(mixer.format()) / 8 * mixer.channels();
    report.seconds = frameBytes > 0 && mixer.freq() > 0
                         ? static_cast<double>(chunk->alen / static_cast<Uint32>(frameBytes)) / mixer.freq()
                         : 0.0;
    // The peak is read before the chunk, which owns the bytes, is freed.
    report.peak = peakOf(chunk->abuf, chunk->alen, mixer.format());
    Mix_FreeChunk(chunk);
    if (report.peak < 0.f) {
        // The negative marker from peakOf stays inside this function; the report shows 0 with an
        // error.
        report.peak = 0.f;
        report.error = "the mixer's output format is not one the check reads";
        return report;
    }
    report.decoded = true;
    // Opening as music is a separate result: when it fails, `streams` stays unset but the sound
    // still counts as decoded. Nothing is played.
    if (Mix_Music* music = Mix_LoadMUS(fullPath.c_str())) {
        report.streams = true;
        Mix_FreeMusic(music);
    }
    return report;
}

}  // namespace zw
