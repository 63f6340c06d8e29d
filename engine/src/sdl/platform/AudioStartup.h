// Sound for the two program modes. A window plays through the desktop's audio
// device; headless plays through SDL's "dummy" driver (unless SDL_AUDIODRIVER
// names another), so decoding still runs. Without a device the silent recording
// backend stays, with one log line.
#pragma once

namespace zw::sdl {

void startAudio(bool headless);
// Closes the device and goes back to the recording backend.
void stopAudio();

}  // namespace zw::sdl
