// The SDL_mixer backend: one music stream and effect chunks decoded once per
// file (and once per pitch), played on the first free mixing channel.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/Resample.h"
#include "zw/Audio.h"
#include "zw/Log.h"

namespace zw {
namespace {

constexpr int kChannels = 32;
constexpr std::size_t kMaxPitchedChunks = 48;  // beyond this, idle pitched copies are dropped
// Counts the live backends, because Mix_Quit unloads the decoders for the whole process and must
// wait for the last one.
int g_openBackends = 0;

// A pitch as a cache key, in hundredths; 100 is the original sound.
int pitchKey(float pitch) {
    // NaN, infinity, zero and negative pitches mean the original sound, so lround below gets only
    // finite numbers. 1.5 gives 150, 0.1 is clamped to 25 and 9 to 400.
    if (!std::isfinite(pitch) || pitch <= 0.f) return 100;
    return static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.f) * 100.f));
}

// Moving this struct keeps the vector's heap buffer where it is, so `chunk` stays valid; resizing
// `samples` after the chunk is made would leave it dangling.
struct PitchedChunk {
    std::vector<int16_t> samples;  // owned here; the chunk only points at them
    Mix_Chunk* chunk = nullptr;
};

// An effect goes from pitchKey through chunkFor, which finds or builds the samples, to a free
// channel that gets its volume and pan before it starts. Chunks stay in the two maps, which own
// them, so a playing channel can go on reading them.
class MixerAudio : public AudioBackend {
public:
    // `ownsSubsystem`: SDL's audio was started for us and is stopped with us.
    MixerAudio(Uint16 format, int channels, bool ownsSubsystem)
        : format_(format), channels_(channels), ownsSubsystem_(ownsSubsystem) {
        Mix_AllocateChannels(kChannels);
    }

    ~MixerAudio() override {
        // Playback stops first, then the chunks and music are freed while the mixer is still open,
        // and the audio subsystem goes last.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& [key, pc] : pitched_) Mix_FreeChunk(pc.chunk);
        for (auto& [path, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        if (--g_openBackends == 0) Mix_Quit();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void playMusic(const std::string& fullPath, bool loop) override {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        // A failed load leaves music_ null, so the next call and the destructor have nothing to
        // free.
        music_ = Mix_LoadMUS(fullPath.c_str());
        if (!music_) {
            log("audio: cannot decode music %s (%s)", fullPath.c_str(), Mix_GetError());
            return;
        }
        // SDL_mixer takes -1 as endless and 1 as a single play.
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
            log("audio: cannot play music %s (%s)", fullPath.c_str(), Mix_GetError());
    }

    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    void stopMusic() override { Mix_HaltMusic(); }
    // Mix_PlayingMusic stays true while the music is paused, hence the second test.
    bool isMusicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

    // Returns the channel number, or -1 when the file does not decode or no channel is free.
    int playEffect(const std::string& fullPath, float pitch, float pan, float gain) override {
        Mix_Chunk* chunk = chunkFor(fullPath, pitchKey(pitch));
        if (!chunk) return -1;
        int ch = freeChannel();
        if (ch < 0) {
            log("audio: every channel is busy; %s not played", fullPath.c_str());
            return -1;
        }
        // Gain per channel, so two plays of one sound keep their own loudness.
        float g = std::isfinite(gain) ? std::clamp(gain, 0.f, 1.f) : 1.f;
        // A channel keeps its volume after a sound ends, so it is set for each play. A gain of 0.5
        // gives 64 of MIX_MAX_VOLUME's 128.
        Mix_Volume(ch, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
        setPan(ch, pan);
        return Mix_PlayChannel(ch, chunk, 0);
    }

    void stopAllEffects() override { Mix_HaltChannel(-1); }

private:
    static void setPan(int ch, float pan) {
        float p = std::isfinite(pan) ? std::clamp(pan, -1.f, 1.f) : 0.f;
        // Only the side away from the pan is lowered: 0.5 gives left 128 and right 255, and -1
        // gives left 255 and right 0.
        auto left = static_cast<Uint8>(std::lround(255.f * std::min(1.f, 1.f - p)));
        auto right = static_cast<Uint8>(std::lround(255.f * std::min(1.f, 1.f + p)));
        Mix_SetPanning(ch, left, right);  // 255/255 removes the panning effect
    }

    // The channel is picked here and not by Mix_PlayChannel(-1), because volume and pan need its
    // number before the sound starts.
    static int freeChannel() {
        for (int ch = 0; ch < kChannels; ++ch)
            if (!Mix_Playing(ch)) return ch;
        return -1;
    }

    Mix_Chunk* baseChunk(const std::string& path) {
        auto it = chunks_.find(path);
        // The stored pointer may be null, for a file that failed before; it is not tried again.
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) log("audio: cannot decode effect %s (%s)", path.c_str(), Mix_GetError());
        chunks_[path] = c;  // a failure is remembered: one log line per file
        return c;
    }

    // Null comes back only when the file itself does not decode. When a pitched copy cannot be
    // made, the original sound is played in its place.
    Mix_Chunk* chunkFor(const std::string& path, int key) {
        Mix_Chunk* base = baseChunk(path);
        if (!base || key == 100) return base;
        // Only signed 16-bit output is resampled; other formats play at pitch 1.
        if (format_ != AUDIO_S16SYS) return base;
        auto id = std::make_pair(path, key);
        if (auto it = pitched_.find(id); it != pitched_.end()) return it->second.chunk;

        // Room is made before the new copy exists, so the copy about to be played cannot be
        // dropped.
        dropIdlePitched();
        // alen counts bytes and a frame holds one sample per channel: 4096 bytes of 16-bit stereo
        // are 1024 frames.
        std::size_t frames = base->alen / (sizeof(int16_t) * static_cast<std::size_t>(channels_));
        PitchedChunk pc;
        pc.samples = resampleS16(reinterpret_cast<const int16_t*>(base->abuf), frames, channels_, key / 100.0);
        if (pc.samples.empty()) return base;
        // The chunk borrows the sample buffer without copying it, and Mix_FreeChunk will not free
        // that buffer.
        pc.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pc.samples.data()),
                                     static_cast<Uint32>(pc.samples.size() * sizeof(int16_t)));
        if (!pc.chunk) return base;
        pc.chunk->volume = base->volume;
        return pitched_.emplace(id, std::move(pc)).first->second.chunk;
    }

    static bool inUse(const Mix_Chunk* c) {
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) return true;
        return false;
    }

    // Below the limit nothing is dropped; at the limit every copy that is not playing goes at
    // once. Playing copies stay, so the map can grow past the limit.
    void dropIdlePitched() {
        if (pitched_.size() < kMaxPitchedChunks) return;
        for (auto it = pitched_.begin(); it != pitched_.end();) {
            if (inUse(it->second.chunk)) {
                ++it;
                continue;
            }
            // The chunk is freed before erase releases the samples it points at. Freeing one that
            // still plays would cut its sound off, which inUse prevents.
            Mix_FreeChunk(it->second.chunk);
            it = pitched_.erase(it);
        }
    }

    Uint16 format_;
    int channels_;
    bool ownsSubsystem_;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::pair<std::string, int>, PitchedChunk> pitched_;
};

}  // namespace

// Returns null when audio cannot start, after undoing the steps taken here. A missing MP3 decoder
// is only logged, as other formats can still play.
std::unique_ptr<AudioBackend> makeMixerAudio() {
    // Remembered so that an audio subsystem somebody else started is not stopped here or by the
    // backend.
    const bool startAudio = !SDL_WasInit(SDL_INIT_AUDIO);
    if (startAudio && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio device (%s); sound is off", SDL_GetError());
        return nullptr;
    }
    if (!(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3)) log("audio: no MP3 decoder (%s)", Mix_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log("audio: cannot open the audio device (%s); sound is off", Mix_GetError());
        if (g_openBackends == 0) Mix_Quit();
        if (startAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device may open with another format or channel count than requested, and chunkFor needs
    // the real ones.
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    ++g_openBackends;
    return std::make_unique<MixerAudio>(format, channels, startAudio);
}

}  // namespace zw
