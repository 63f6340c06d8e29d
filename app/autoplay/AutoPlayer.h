// Autoplay: plays whole generations by itself through the real scenes. At the
// start of every frame it looks at the running scene as a player would (its
// layers, alerts, message box, buttons and the host's screens over it), asks its
// strategy what to choose, and taps the centre of the chosen button through the
// event dispatcher (or presses a key), one touch at a time, never calling the
// rules to move on. It ends once the given number of rebirths has happened and
// the next generation's room is reached, printing one line per generation.
//
// A screen that offers no way forward for 60 s of game time (the same thing
// waited for or tapped without effect) ends the run as failed, with the scene's
// tree dumped. Frame thread only; one per program.
#pragma once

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

// One championship and the rebirth after it.
struct GenerationResult {
    int generation = 0;   // the generation that ended (the reborn count after it)
    float height = 0.f;   // metres
    std::string title;    // the prize title, in the game's language
    int prize = 0;        // medals won
    int medals = 0;       // medals after the prize
    int heart = 0, tech = 0, power = 0;  // at the championship
};

class AutoPlayer {
public:
    static constexpr double kStuckSeconds = 60.0;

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
        enum Kind { Wait, Tap, Press } kind = Wait;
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

    Step tap(const zw::Node* node, const std::string& what);
    static Step wait(const std::string& what);
    void perform(const Step& step);
    void noticeSceneChange();
    void noticeRebirth();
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
    bool started_ = false;
    std::optional<int> result_;  // the run is over with this exit code
};

}  // namespace autoplay
