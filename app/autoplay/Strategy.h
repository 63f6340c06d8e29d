// How autoplay makes the player's choices. A strategy reads the game state (never
// writes it) and answers each question a scene asks; the driver (AutoPlayer) then
// makes the taps. Four are built in:
//   "random": any legal choice, weighted so that every scene and answer comes up;
//   "greedy": the choice of best expected gain for the championship's height,
//             which grows with power + heart / 2 (technique slows the gauge),
//             and a person's timing on the gauge;
//   "thrifty": greedy, but it buys nothing and never goes to the secret gym;
//   "saver": greedy's days, but it buys only the levels that stay for good.
// All visit the status screen and the settings (with the how-to pages) on a day
// or two of every generation. Decisions draw from the strategy's own random
// source, seeded, so a seeded run repeats itself; the game's draws are untouched.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace autoplay {

// What the heroine does with a day in her room.
struct DayChoice {
    enum Kind { Train, Random, Sleep, Status, Settings };
    Kind kind = Train;
    int training = 0;  // 0..5 for Train
};

// Questions answered yes (the first button) or no.
enum class Question {
    SleepNow,       // "Heal": "Call it a day and go to bed?"
    TrustMood,      // "Random": "Act on a whim today?"
    WatchPostcard,  // the postcard's video
    EatPudding,
    EatRiceBalls,
    GoToGym,        // the invitation to the secret gym
    TryRemodel,     // the gym's grade alert
    ConfirmBuy,     // the shop's "That's N medals"
    GoHome,         // the shop's "Guess I'll head home."
    UseDopeG,       // the status screen's Dope-G
};

// What to do on a visit of the status screen: item positions to look at (their
// alerts are closed again) and whether to drink a Dope-G.
struct StatusPlan {
    std::vector<int> inspect;
    bool drinkDopeG = false;
};

// A visit of the settings: flip the sound switch, open the leaderboard row, turn
// the how-to pages (how many times forward, then back once or not).
struct SettingsPlan {
    bool flipSound = false;
    bool ranking = false;
    bool howTo = true;
    int pagesForward = 0;
    bool pageBack = false;
};

class Strategy {
public:
    virtual ~Strategy() = default;
    virtual const char* name() const = 0;

    // The day's choice in the room. `freeVisitLeft`: status and settings are still
    // open today (each visit costs no day, so one a day is allowed).
    virtual DayChoice chooseDay(bool freeVisitLeft) = 0;
    // The training to do when the choice pop-up shows; -1 closes it instead.
    virtual int chooseTraining(int plannedTraining) = 0;
    virtual bool answer(Question question) = 0;
    // The review prompt: 1 "Don't ask again" or 2 "Maybe later" (never 0, which opens a page).
    virtual int reviewButton() = 0;
    // Grid positions 0..7 to buy, in order, on a shop visit.
    virtual std::vector<int> shoppingList() = 0;
    virtual StatusPlan statusPlan(bool onJumpDay) = 0;
    virtual SettingsPlan settingsPlan(int howToPages) = 0;
    // Whether the rules card's "Status" is looked at before "Start".
    virtual bool statusBeforeJump() = 0;
    // Tap the gauge now? `fill` now and a frame ago (0..1), `seconds` it has run.
    virtual bool stopGauge(float fill, float previousFill, float seconds) = 0;
    virtual bool skipStory() = 0;
    // Whether the message box is moved on with the Space key rather than a tap.
    virtual bool useKey() { return false; }

    // 0..n-1 from the strategy's own source.
    int pick(int n);
    bool chance(double p);
    // Normally distributed around 0.
    double normal(double sigma);

    static std::unique_ptr<Strategy> create(const std::string& name, uint32_t seed);
    static bool isKnown(const std::string& name);

protected:
    explicit Strategy(uint32_t seed) : rng_(seed) {}
    // The days of this generation with a visit of the status screen and of the
    // settings, drawn anew when the reborn count changes.
    bool isVisitDay(bool status);

private:
    std::mt19937 rng_;
    int visitGeneration_ = -1;
    int statusDay_ = 0, settingsDay_ = 0;
};

}  // namespace autoplay
