// Questions the asset checks ask of the engine: does a font draw these
// characters, and what does a sound file decode to. They load exactly as the
// game does (the same font faces, the same mixer), so a check that passes here
// means the game shows and plays the asset.
#pragma once

#include <optional>
#include <string>

namespace zw {

// The characters of `chars` that face `faceIndex` of the font at `fullPath`
// has no glyph for, each once, in the order met. nullopt when the font file
// cannot be opened (with one log line).
std::optional<std::u32string> missingGlyphs(const std::string& fullPath, int faceIndex, const std::u32string& chars);

struct SoundReport {
    bool decoded = false;  // the whole file decoded, as an effect is loaded
    bool streams = false;  // it also opens as a music stream
    double seconds = 0.0;  // length of the decoded sound
    float peak = 0.f;      // largest sample magnitude, 0..1 of full scale
    std::string error;     // why it did not decode (empty when it did)
};

// Decodes the sound at `fullPath` completely through the mixer at its output
// format. A closed mixer is opened for the call and closed again; audio must be
// able to start (the dummy driver will do).
SoundReport analyseSound(const std::string& fullPath);

}  // namespace zw
