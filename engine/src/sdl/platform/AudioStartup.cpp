#include "sdl/platform/AudioStartup.h"

#include <SDL.h>

#include <memory>

#include "zw/Audio.h"
#include "zw/Log.h"

namespace zw::sdl {
namespace {

// Plays nothing and remembers only whether music is on, so a scene that asks
// after its music sees what it asked for.
class SilentAudio final : public AudioBackend {
public:
    void playMusic(const std::string&, bool) override { playing_ = true, paused_ = false; }
    void pauseMusic() override {
        if (playing_) playing_ = false, paused_ = true;
    }
    void resumeMusic() override {
        if (paused_) playing_ = true, paused_ = false;
    }
    void stopMusic() override { playing_ = paused_ = false; }
    bool isMusicPlaying() const override { return playing_; }
    int playEffect(const std::string&, float, float, float) override { return nextEffect_++ & 0x7fffffff; }
    void stopAllEffects() override {}

private:
    bool playing_ = false, paused_ = false;
    unsigned nextEffect_ = 0;
};

// True when the sound would go to SDL's "dummy" driver.
bool toDummyDriver(bool headless) {
    const char* named = SDL_getenv("SDL_AUDIODRIVER");
    if (named && *named) return SDL_strcasecmp(named, "dummy") == 0;
    return headless;
}

}  // namespace

void startAudio(bool headless) {
    if (toDummyDriver(headless)) {
        Audio::instance().setBackend(std::make_unique<SilentAudio>());
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio driver (%s); sounds are recorded, not played", SDL_GetError());
        return;
    }
    if (auto mixer = makeMixerAudio()) {
        Audio::instance().setBackend(std::move(mixer));
    } else {
        log("audio: the mixer did not start; sounds are recorded, not played");
    }
}

void stopAudio() {
    Audio::instance().setBackend(std::make_unique<RecordingAudio>());
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace zw::sdl
