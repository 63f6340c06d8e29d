// Sound for the two program modes. A window plays through the desktop's audio
// device. Where the sound would go to SDL's "dummy" driver (headless, unless
// SDL_AUDIODRIVER names another driver; or SDL_AUDIODRIVER=dummy) nothing can
// hear it, so no device is opened: a silent backend keeps the music's state and
// plays nothing. Opening and closing the dummy device costs a thread that mixes
// in real time and some 60 ms at every exit. Without a device the silent
// recording backend stays, with one log line.
#pragma once

namespace zw::sdl {

void startAudio(bool headless);
// Closes the device and goes back to the recording backend.
void stopAudio();

}  // namespace zw::sdl
