#include "sdl/platform/AudioStartup.h"

#include <SDL.h>

#include <memory>

#include "zw/Audio.h"
#include "zw/Log.h"

namespace zw::sdl {

void startAudio(bool headless) {
    // A normal-priority hint: an SDL_AUDIODRIVER from the environment still wins.
    if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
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
