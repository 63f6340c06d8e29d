// Autoplay: plays whole generations by itself through the real scenes. At the
// start of every frame it looks at the running scene as a player would (its
// layers, alerts, message box, buttons and the host's screens over it), asks its
// strategy what to choose, and taps the chosen button through the event
// dispatcher (or presses a key), one touch at a time, never calling the rules to
// move on. Buttons are found by what they are, and a tap lands on a point of the
// button that is on the screen, clear of everything that opens a page (the
// banner, house ads, the review and more-apps rows, the review prompt's first
// button) and of the buttons in front of it: its centre when that is clear. When
// no point of it is, the key that does the same is pressed. It ends once the given number of rebirths has
// happened and the next generation's room is reached, printing one line per
// generation (its result and what its days went to).
//
// A screen that offers no way forward for 60 s of game time (the same thing
// waited for or tapped without effect), a button neither a tap nor a key can
// reach for 5 s, or 10 minutes of game time in one scene with nothing saved
// changing end the run as failed, with the scene's tree dumped. Frame thread
// only; one per program.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/SaveState.h"
#include "autoplay/Strategy.h"
#include "zw/Event.h"
#include "zw/Math.h"

class CustomAlert;
class GameScene;
class RemodelingScene;
class SettingScene;
class ShopScene;
class StatusScene;
class StoryScene;
class TrainingChoiceLayer;
class ZwoopScene;

namespace zw {
class Node;
}  // namespace zw

namespace autoplay {

struct AutoPlayOptions {
    int generations = 1;
    std::string strategy = "random";
    uint32_t seed = 0;
    std::string stateLog;  // every state passed through is appended here; empty: none
    bool trace = false;    // one log line per tap or key
};

// What the days of a generation went to, as autoplay saw them: the training of
// each kind (0..5), a night's sleep, and the whims' outcomes (oversleeping takes
// two days). A day whose use was not recognised counts as "other".
enum Activity : int {
    ActivityTraining0 = 0,  // to ActivityTraining0 + 5
    ActivitySleep = 6,
    ActivityOversleep,
    ActivityIdle,       // the whim with no motivation at all
    ActivityPrizeDraw,  // the whim of writing postcards for a prize draw
    ActivityParlour,
    ActivityShop,
    ActivityGym,
    ActivityOther,
    kActivities
};
// Their names in the generation's line, in this order.
const char* activityName(int activity);

// One championship and the rebirth after it.
struct GenerationResult {
    int generation = 0;   // the generation that ended (the reborn count after it)
    float height = 0.f;   // metres
    std::string title;    // the prize title, in the game's language
    int prize = 0;        // medals won
    int medals = 0;       // medals after the prize
    int heart = 0, tech = 0, power = 0;  // at the championship
    std::array<int, kActivities> days{};  // days spent on each activity
};

class AutoPlayer {
public:
    static constexpr double kStuckSeconds = 60.0;
    static constexpr double kOutOfReachSeconds = 5.0;
    static constexpr double kNoProgressSeconds = 600.0;

    explicit AutoPlayer(const AutoPlayOptions& options);
    ~AutoPlayer();

    // The frame driver: nothing while play goes on, else the exit code (0 done,
    // 1 stuck). Prints the generations' lines, or the failure and the scene tree.
    std::optional<int> beginFrame();

    const std::vector<GenerationResult>& results() const { return results_; }
    static std::string describe(const GenerationResult& r);

private:
    // What to do this frame.
    struct Step {
        // OutOfReach: a button no tap or key can reach (waited on like Wait).
        enum Kind { Wait, Tap, Press, OutOfReach } kind = Wait;
        zw::Vec2 at;
        zw::Key key = zw::Key::Space;
        std::string what;  // for the stuck report: what was waited for or tapped
    };
    // What the driver remembers of the scene it is in, forgotten on every change.
    struct Visit {
        bool planned = false;
        // the shop
        std::vector<int> shopping;
        bool stillSeen = false;
        // the status screen
        StatusPlan status;
        bool drank = false, drinkAsked = false;
        // the settings
        SettingsPlan settings;
        bool soundDone = false, rankingDone = false, howToOpened = false;
        int pagesLeft = 0;
        bool pageBackDone = false;
        // the story, the training choice, the gauge
        int skip = -1;  // -1 undecided
        const zw::Node* choiceLayer = nullptr;
        int choiceTarget = 0;
        long long gaugeFrames = -1;
        float previousFill = 0.f;
    };

    Step look();
    std::optional<Step> lookOverlay();
    Step lookAlert(CustomAlert* alert, zw::Node* layer);
    Step lookStory(StoryScene* story);
    Step lookRoom(GameScene* room);
    Step lookChoice(TrainingChoiceLayer* choice);
    Step lookShop(ShopScene* shop);
    Step lookStatus(StatusScene* status);
    Step lookSettings(SettingScene* settings);
    Step lookGym(RemodelingScene* gym);
    Step lookJump(ZwoopScene* jump);
    // The message box under `root`, if one shows: a tap once it waits for one.
    std::optional<Step> lookTypewriter(zw::Node* root);
    Step alertButton(CustomAlert* alert, int index, const std::string& why);

    // A tap on `node` at a point of it clear of every page opener; else `key`, when
    // one does the same; else OutOfReach.
    Step tap(const zw::Node* node, const std::string& what, std::optional<zw::Key> key = std::nullopt);
    // A tap anywhere on the screen clear of every page opener, else `key`.
    Step tapScreen(const std::string& what, zw::Key key);
    static Step press(zw::Key key, const std::string& what);
    static Step wait(const std::string& what);
    // Whether a tap can reach a point of `node`: for buttons that may be left alone.
    bool reachable(const zw::Node* node) const;
    // Everything in play that opens a page in a browser.
    std::vector<const zw::Node*> pageOpeners() const;
    // What a tap on `node` must miss: the page openers and the items in front of it.
    std::vector<zw::Rect> inTheWay(const zw::Node* node) const;
    std::optional<int> checkProgress(unsigned long long frame);
    void perform(const Step& step);
    void noticeSceneChange();
    void noticeRebirth();
    // Counts the days that passed since the last frame towards what they were
    // spent on: the day moves on as the scene it is spent in is made, so the days
    // wait for that scene (or the room's run) to show.
    void noticeDays();
    std::optional<int> activityOnScreen() const;
    bool finished();
    int fail(const std::string& why);
    void printResults() const;
    int dayKey() const;

    AutoPlayOptions options_;
    std::unique_ptr<Strategy> strategy_;
    StateLog stateLog_;
    std::vector<GenerationResult> results_;
    std::optional<GenerationResult> pending_;  // the championship seen, the rebirth to come
    int rebornSeen_ = 0;
    int generationsDone_ = 0;
    // Days of the generation under way, by activity, and those not yet placed.
    std::array<int, kActivities> days_{};
    int daySeen_ = 0, daysPending_ = 0;

    // Input in progress: a touch lifts at the start of the next frame.
    bool touchDown_ = false;
    zw::Vec2 touchAt_;
    int coolDown_ = 0;  // frames before the next look

    // The scene being visited and what is known of it.
    const zw::Node* scene_ = nullptr;
    bool sawFade_ = false;
    Visit visit_;
    int freeVisitDay_ = -1;     // the day (dayKey) the status or settings were visited from the room
    int jumpStatusDay_ = -1;    // the jump day the rules card's "Status" was looked at
    int plannedTraining_ = -1;  // chosen in the room, done in the pop-up

    // Stuck detection: the same situation since this frame.
    std::string situation_;
    unsigned long long situationSince_ = 0;
    unsigned long long generationSince_ = 0;
    unsigned long long outOfReachSince_ = 0;
    bool outOfReach_ = false;
    // The last frame the scene or the saved state changed.
    unsigned long long progressSince_ = 0, progressChecked_ = 0;
    std::string progressSave_;
    bool started_ = false;
    std::optional<int> result_;  // the run is over with this exit code
};

}  // namespace autoplay
