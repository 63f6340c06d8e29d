// What the engine knows of the device: its language, its screen density, and
// the desktop's handler for web addresses.
#pragma once

#include <string>

namespace zw {

// Two-letter code ("en", "ja", ...) of the preferred language; an override set
// with setLanguageOverride (the --lang flag) wins.
std::string getLanguageCode();
void setLanguageOverride(const std::string& code);

// Dots per inch of the display (160 when unknown or headless).
float getDeviceDPI();
void setDeviceDPI(float dpi);

// Opens an http or https address with the desktop's handler (no shell involved).
// Returns false, with a log line, for any other scheme or when it failed.
bool openUrlWithSystem(const std::string& url);

}  // namespace zw
