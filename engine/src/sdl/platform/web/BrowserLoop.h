// The browser build's loop: the browser owns it and calls the window loop's
// frame once per animation frame; nothing waits. After each frame the save
// folder is flushed to the browser's storage when anything in it changed
// (web/browser_save.js).
#pragma once

#include <vector>

#include "zw/Application.h"
#include "zw/InputScript.h"

namespace zw::sdl {

// Starts the game and hands the loop to the browser; returns only when the game
// could not start (exit code 1). The application must live for the whole page.
int runInBrowser(Application& app, const RunOptions& options, std::vector<ScriptCommand> script, bool hasScript);

}  // namespace zw::sdl
