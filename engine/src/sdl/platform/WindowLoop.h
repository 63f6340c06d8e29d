// The window program: an SDL window titled after RunOptions::title, the design
// area letterboxed into it, mouse and fingers as the one touch, F11 or Alt+Enter
// for full screen, and a fixed 1/60 s step against the real clock. Minimising
// (or the system sending the program away) is the trip to the background.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/FrameClock.h"
#include "platform/PointerTracker.h"
#include "zw/Application.h"
#include "zw/InputScript.h"
#include "zw/ScriptRunner.h"

namespace zw::sdl {

class WindowLoop {
public:
    WindowLoop(Application& app, const RunOptions& options, std::vector<ScriptCommand> script, bool hasScript);
    // Runs until the program ends; returns the process exit code.
    int run();
    // The same loop in three parts, for a platform that owns the loop (the
    // browser calls frame() once per animation frame and nothing may wait):
    // begin() opens the window and launches the game (false: it failed, exit
    // code 1, all shut down); frame() handles the events, steps the frames the
    // clock has paid and draws (false once the program should end); finish()
    // shuts down and returns the exit code.
    bool begin();
    bool frame();
    int finish();
    // The trip to the background at once, when the loop cannot wait for its next
    // frame (a browser page hidden gets no more frames); the event that follows
    // counts for nothing.
    void enterBackground() { toBackground(); }
    unsigned long long framesPresented() const { return framesPresented_; }

private:
    bool start();
    bool createWindow();
    void shutDown();
    // Handles one event; false when the program should end.
    bool handle(const SDL_Event& e);
    void handleWindowEvent(const SDL_WindowEvent& e);
    void handleKey(const SDL_KeyboardEvent& e);
    void handlePointer(const SDL_Event& e);
    void deliver(const std::optional<PointerTracker::TouchEvent>& touch);
    void toBackground();
    void toForeground();
    void toggleFullscreen();
    void updateContentScale();
    // Steps the frames the clock has paid (counted in `stepped`); false when the
    // program should end.
    bool stepFrames(int& stepped);
    // Draws and presents when the game moved on (or the window needs its picture
    // again) and what it shows changed; true when a frame was presented.
    bool drawAndPresent(int stepped);
    // Keeps the real time between presents (for the log line at the end).
    void notePresent();
    double medianPresentGap() const;
    void waitForNextFrame();

    Application& app_;
    RunOptions options_;
    std::vector<ScriptCommand> script_;
    bool hasScript_;
    std::optional<ScriptRunner> runner_;
    std::optional<int> driverCode_;  // set when the frame driver ended the run

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool redraw_ = true;  // the window needs its picture again (shown, uncovered, resized)
    static constexpr std::size_t kGapsKept = 64;
    Uint64 lastPresent_ = 0;
    std::vector<double> presentGaps_;  // seconds between presents, the last kGapsKept
    Uint64 startCounter_ = 0;
    unsigned long long framesPresented_ = 0;
    bool background_ = false;
    FrameClock clock_;
    Uint64 lastCounter_ = 0;
    PointerTracker pointers_;
};

}  // namespace zw::sdl
