/*
 * Plays whole generations of the game by looking at the screen and sending touches and keys. Once
 * a frame beginFrame lifts a pending touch or notes changes of scene, day and rebirth, then asks
 * look for one Step and lets perform send it. look picks a method by what is in front, and that
 * method asks the strategy for choices and keeps what it has already done in visit_, which is
 * cleared on a scene change. Finished generations collect in results_. Limits on game time end a
 * run that gets nowhere with code 1.
 */
#include "autoplay/AutoPlayer.h"

#include <cstdio>

#include "BreakScene.h"
#include "Common.h"
#include "CustomAlert.h"
#include "DataManager.h"
#include "EndLayer.h"
#include "GameScene.h"
#include "HowToLayer.h"
#include "PachiScene.h"
#include "PowerGaugeSprite.h"
#include "PrepareLayer.h"
#include "RemodelingScene.h"
#include "SettingScene.h"
#include "ShopScene.h"
#include "StatusScene.h"
#include "StoryScene.h"
#include "TrainingChoiceLayer.h"
#include "TrainingScene.h"
#include "TypeWriteSprite.h"
#include "ZwoopMenuLayer.h"
#include "ZwoopScene.h"
#include "autoplay/Screen.h"
#include "host/DesktopBanner.h"
#include "host/DesktopHost.h"
#include "host/DesktopInterstitials.h"
#include "host/DesktopRewardVideo.h"
#include "host/HouseAdFeed.h"
#include "zw/Director.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Menu.h"
#include "zw/NodeDump.h"
#include "zw/Scene.h"
#include "zw/Sprite.h"
#include "zw/TableView.h"

namespace autoplay {
namespace {

constexpr int kFramesPerSecond = 60;
// Frames left alone after a touch has lifted, so its outcome shows before the next look.
constexpr int kSettleFrames = 1;
// A generation that has not ended after this much game time is going nowhere.
constexpr double kGenerationLimitSeconds = 4.0 * 3600.0;

DataManager* game() { return DataManager::sharedManager(); }
zw::Director& director() { return zw::Director::instance(); }

std::string L(const char* english, const char* japanese) { return Common::localize(english, japanese); }

std::string oneLine(std::string text, std::size_t most = 40) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    // The limit counts bytes, not characters. With 40 bytes of three-byte characters the cut falls
    // inside the one that starts at byte 39, so it moves back to 39 and 13 whole characters
    // remain.
    if (text.size() > most) {
        // Cut at a character boundary of the UTF-8 text.
        std::size_t cut = most;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "...";
    }
    return text;
}

// A null parent gives null, so lookups can be nested without a test at each level.
zw::Node* child(zw::Node* parent, const std::string& name) { return parent ? parent->getChildByName(name) : nullptr; }

}  // namespace

// The order of the names must follow the activity constants, which also index days_. The array is
// sized by kActivities, so a constant added without a name would leave a null pointer here.
const char* activityName(int activity) {
    static const char* const kNames[kActivities] = {
        "train0", "train1", "train2", "train3",  "train4", "train5", "sleep",
        "oversleep", "idle", "prize-draw", "parlour", "shop", "gym", "other",
    };
    return activity >= 0 && activity < kActivities ? kNames[activity] : "other";
}

AutoPlayer::AutoPlayer(const AutoPlayOptions& options)
    : options_(options), strategy_(Strategy::create(options.strategy, options.seed)) {
    // An unknown strategy name falls back to random with the same seed, so strategy_ can be used
    // without a test everywhere else.
    if (!strategy_) strategy_ = Strategy::create("random", options.seed);
    // States are written as they are stored: at the end of every grouped change
    // and after each single write outside one (the sound switch, the review flag).
    if (!options_.stateLog.empty() && stateLog_.open(options_.stateLog))
        DataManager::setGroupedChangeObserver([this] { stateLog_.note(); });
}

// The observer holds this, so it must be removed before the object goes. It is removed only if
// this player's log was opened, which is also the condition for installing it.
AutoPlayer::~AutoPlayer() {
    if (stateLog_.isOpen()) DataManager::setGroupedChangeObserver({});
}

// ---- the frame ----------------------------------------------------------------------

std::optional<int> AutoPlayer::beginFrame() {
    // Once a result is set, later calls return the same code and send no more input.
    if (result_) return result_;
    if (!started_) {
        // The first frame: the game has launched and loaded its state.
        started_ = true;
        // The counts of a loaded save are the starting point. A save with three rebirths behind it
        // still has to play the full number of generations asked for.
        rebornSeen_ = game()->getRebornCount();
        daySeen_ = game()->getDay();
        generationSince_ = progressSince_ = director().getFrameCount();
    }
    zw::EventDispatcher& events = director().getEventDispatcher();
    // A tap spans frames: it begins in frame n, is lifted here in n + 1, frame n + 2 is left to
    // settle, and the next look comes in n + 3. Nothing else is examined in the frame of the lift.
    if (touchDown_) {
        touchDown_ = false;
        events.touchEnded(touchAt_);
        coolDown_ = kSettleFrames;
        return std::nullopt;
    }
    // These run before the cool-down test, so a change that shows during a settling frame is still
    // counted.
    noticeSceneChange();
    noticeDays();
    noticeRebirth();
    if (finished()) {
        printResults();
        return result_ = 0;
    }
    if (coolDown_ > 0) {
        --coolDown_;
        return std::nullopt;
    }

    const Step step = look();
    const unsigned long long frame = director().getFrameCount();
    // The text of a step is its identity for the stuck timer. That is why the texts carry node
    // addresses, days or page numbers: the same button in a newly opened layer then counts as a
    // new situation, while repeating one step without effect does not.
    if (step.what != situation_) {
        situation_ = step.what;
        situationSince_ = frame;
    } else if (static_cast<double>(frame - situationSince_) > kStuckSeconds * kFramesPerSecond) {
        return fail(zw::format("no way forward for %.0f s of game time (%s)", kStuckSeconds, situation_.c_str()));
    }
    // Four hours at 60 frames a second are 864000 frames, counted from the last rebirth or from
    // the first frame of the run.
    if (static_cast<double>(frame - generationSince_) > kGenerationLimitSeconds * kFramesPerSecond)
        return fail("a generation has gone on for four hours of game time without a rebirth");
    // Measures an unbroken spell of steps out of reach, whatever their texts. Something passing in
    // front of a button therefore does not fail the run at once, and one step of another kind ends
    // the spell.
    if (step.kind != Step::OutOfReach) {
        outOfReach_ = false;
    } else if (!outOfReach_) {
        outOfReach_ = true;
        outOfReachSince_ = frame;
    } else if (static_cast<double>(frame - outOfReachSince_) > kOutOfReachSeconds * kFramesPerSecond) {
        const zw::Size size = director().getWinSize();
        return fail(zw::format("the screen of %.0fx%.0f is too small to play: %s", static_cast<double>(size.width),
                               static_cast<double>(size.height), step.what.c_str()));
    }
    // Comes before perform, so a run that has just failed sends no further input.
    if (std::optional<int> code = checkProgress(frame)) return code;
    perform(step);
    return std::nullopt;
}

// Play that goes round in circles (taps that change nothing, though what is tapped
// varies) ends too: a scene in which nothing saved changes for ten minutes.
std::optional<int> AutoPlayer::checkProgress(unsigned long long frame) {
    // Describes the save at most once every 60 frames, so the time of the last change is known to
    // about a second.
    if (frame < progressChecked_ + kFramesPerSecond) return std::nullopt;
    progressChecked_ = frame;
    std::string save = describeSave();
    if (save != progressSave_) {
        progressSave_ = std::move(save);
        progressSince_ = frame;
    } else if (static_cast<double>(frame - progressSince_) > kNoProgressSeconds * kFramesPerSecond) {
        return fail(zw::format("nothing saved has changed for %.0f minutes of game time in one scene",
                               kNoProgressSeconds / 60.0));
    }
    return std::nullopt;
}

// A tap only begins here. touchDown_ and touchAt_ make the next beginFrame lift it at the same
// point. A key press is one call, so it needs just the settling frame.
void AutoPlayer::perform(const Step& step) {
    zw::EventDispatcher& events = director().getEventDispatcher();
    if (options_.trace && step.kind != Step::Wait)
        zw::log("autoplay %.2f s, day %d: %s", static_cast<double>(director().getFrameCount()) / kFramesPerSecond,
                game()->getDay(), step.what.c_str());
    switch (step.kind) {
        case Step::Wait:
        case Step::OutOfReach: return;
        case Step::Tap:
            touchAt_ = step.at;
            touchDown_ = true;
            events.touchBegan(step.at);
            return;
        case Step::Press:
            events.keyPressed(step.key);
            coolDown_ = kSettleFrames;
            return;
    }
}

// A new visit on every scene change (a fade, a push or a pop).
void AutoPlayer::noticeSceneChange() {
    // The scene pointer alone is not enough, since a fade can end with the same pointer as before.
    // Remembering the fade gives a new visit in that case too. If the pointer changes in mid-fade,
    // visit_ is cleared then and once more when the fade is over.
    if (director().isInTransition()) sawFade_ = true;
    const zw::Node* running = director().getRunningScene();
    if (running == scene_ && !(sawFade_ && !director().isInTransition())) return;
    scene_ = running;
    sawFade_ = false;
    visit_ = Visit{};
    // A new scene restarts the no-progress clock, so that limit applies to one scene at a time.
    progressSince_ = director().getFrameCount();
}

void AutoPlayer::noticeRebirth() {
    const int reborn = game()->getRebornCount();
    if (reborn == rebornSeen_) return;
    // A count that went down, as when another state is loaded, only brings the counters back in
    // step and adds no result. The new count is also the number of the generation that just ended:
    // going from 0 to 1 reports generation 1.
    if (reborn > rebornSeen_) {
        // pending_ was filled when lookJump tapped End. Without it the result keeps its default
        // height, title and abilities, and only the fields set below are real. Medals are read
        // now, after the rebirth.
        GenerationResult r = pending_.value_or(GenerationResult{});
        r.generation = reborn;
        r.medals = game()->getMedal();
        r.days = days_;
        results_.push_back(r);
        ++generationsDone_;
        generationSince_ = director().getFrameCount();
    }
    pending_.reset();
    rebornSeen_ = reborn;
    days_ = {};
    daysPending_ = 0;
}

void AutoPlayer::noticeDays() {
    // Runs before noticeRebirth: a rebirth since the last frame is not days passing.
    const int day = game()->getDay();
    // The day can move on before the scene that used it is visible. If it goes from 3 to 5 during
    // a fade, two days wait in daysPending_ and are booked once activityOnScreen names the cause.
    // On a rebirth the day only becomes the new base.
    if (game()->getRebornCount() == rebornSeen_ && day > daySeen_) {
        // Days still waiting for their scene when more pass were spent unseen.
        days_[ActivityOther] += daysPending_;
        daysPending_ = day - daySeen_;
    }
    // Updated even when the day went down, otherwise the first days of a new generation would be
    // compared with the last day of the old one.
    daySeen_ = day;
    if (daysPending_ == 0) return;
    if (std::optional<int> activity = activityOnScreen()) {
        days_[static_cast<std::size_t>(*activity)] += daysPending_;
        daysPending_ = 0;
    }
}

// An empty result means not known yet and leaves the days pending. It is given during a fade and
// for scenes that stand for no activity.
std::optional<int> AutoPlayer::activityOnScreen() const {
    zw::Scene* scene = director().getRunningScene();
    if (!scene || director().isInTransition()) return std::nullopt;
    // Relies on the training activities being consecutive constants, so training 2 becomes
    // ActivityTraining0 + 2.
    if (auto* training = findKind<TrainingScene>(scene)) return ActivityTraining0 + training->getTrainingIndex();
    if (auto* night = findKind<BreakScene>(scene))
        return night->getBreakType() == BreakTypeOversleep ? ActivityOversleep : ActivitySleep;
    if (findKind<PachiScene>(scene)) return ActivityParlour;
    if (findKind<ShopScene>(scene)) return ActivityShop;
    if (findKind<RemodelingScene>(scene)) return ActivityGym;
    // Idling and the prize draw take place in the room itself, so only the tag of its message box
    // tells them apart. A room without such a box leaves the days pending.
    if (auto* room = findKind<GameScene>(scene)) {
        const zw::Node* box = findNamed(room, TypeWriteSprite::kName);
        if (box && box->getTag() == GameScene::RunNoMotivation) return ActivityIdle;
        if (box && box->getTag() == GameScene::RunPrizeCompetition) return ActivityPrizeDraw;
    }
    return std::nullopt;
}

// Done once the last rebirth's story has been told and the new room is reached.
bool AutoPlayer::finished() {
    // The count is reached as soon as the rebirth is noticed, while other scenes may still be
    // running. Waiting for a GameScene outside a fade lets them play out first.
    if (generationsDone_ < options_.generations || director().isInTransition()) return false;
    zw::Scene* scene = director().getRunningScene();
    return scene && findKind<GameScene>(scene) != nullptr;
}

// Sets result_ first, so beginFrame keeps returning 1 from here on. The finished generations are
// printed before the reason, the screen and the node tree. The generation in play is the rebirth
// count plus one.
int AutoPlayer::fail(const std::string& why) {
    result_ = 1;
    printResults();
    std::printf("autoplay: failed in generation %d on day %d: %s\n  on screen: %s\n", game()->getRebornCount() + 1,
                game()->getDay(), why.c_str(), describeScreen().c_str());
    std::fputs(zw::dumpRunningScene().c_str(), stdout);
    std::fflush(stdout);
    return 1;
}

std::string AutoPlayer::describe(const GenerationResult& r) {
    std::string line = zw::format(
        "generation %d: height %s, title \"%s\", prize %d, medals %d, abilities heart %d tech %d power %d, days",
        r.generation, Common::heightText(r.height, Common::kJumpDecimals, " m").c_str(), r.title.c_str(), r.prize,
        r.medals, r.heart, r.tech, r.power);
    for (int a = 0; a < kActivities; ++a)
        line += zw::format(" %s %d", activityName(a), r.days[static_cast<std::size_t>(a)]);
    return line;
}

void AutoPlayer::printResults() const {
    for (const GenerationResult& r : results_) std::printf("%s\n", describe(r).c_str());
    std::fflush(stdout);
}

// One number for a day of a generation: rebirth count 2 and day 7 give 207. Keys stay distinct as
// long as days are below 100. They mark things to be done once a day across scene changes.
int AutoPlayer::dayKey() const { return game()->getRebornCount() * 100 + game()->getDay(); }

// ---- steps ---------------------------------------------------------------------------

AutoPlayer::Step AutoPlayer::tap(const zw::Node* node, const std::string& what, std::optional<zw::Key> key) {
    // A missing node becomes a wait, so callers can pass a lookup's result unchecked. If the node
    // does not turn up, the unchanged text runs into the stuck limit.
    if (!node) return wait(what + " (not there)");
    const std::string named = zw::format("%s @%p", what.c_str(), static_cast<const void*>(node));
    // Tries three ways in order: a point of the node that nothing covers, the key that does the
    // same, and last a step out of reach, which beginFrame tolerates for a limited time.
    if (std::optional<zw::Vec2> at = pointClearOf(reachableBox(node), inTheWay(node))) {
        Step s;
        s.kind = Step::Tap;
        s.at = *at;
        s.what = "tap " + named;
        return s;
    }
    if (key) return press(*key, named + ", which no tap reaches");
    Step s;
    s.kind = Step::OutOfReach;
    s.what = named + " is off the screen or under what opens a page, and no key does the same";
    return s;
}

// For layers that take a tap anywhere. Only the nodes that open pages have to be avoided, and
// because a key is required the result is either a tap or a press, not a step out of reach.
AutoPlayer::Step AutoPlayer::tapScreen(const std::string& what, zw::Key key) {
    std::vector<zw::Rect> openers;
    for (const zw::Node* opener : pageOpeners()) openers.push_back(reachableBox(opener));
    if (std::optional<zw::Vec2> at = pointClearOf(screenBox(), openers)) {
        Step s;
        s.kind = Step::Tap;
        s.at = *at;
        s.what = "tap " + what;
        return s;
    }
    return press(key, what + ", which no tap reaches");
}

AutoPlayer::Step AutoPlayer::press(zw::Key key, const std::string& what) {
    Step s;
    s.kind = Step::Press;
    s.key = key;
    s.what = zw::format("press %s for %s", zw::keyName(key), what.c_str());
    return s;
}

// Makes the same test as tap, so callers can leave out an optional button instead of getting a
// step out of reach for it.
bool AutoPlayer::reachable(const zw::Node* node) const {
    return node && pointClearOf(reachableBox(node), inTheWay(node)).has_value();
}

// Page openers in front of the node, or anywhere when the node is no menu item
// that would keep the touch; and the menu items in front of it.
std::vector<zw::Rect> AutoPlayer::inTheWay(const zw::Node* node) const {
    // The search starts from the menu item that would receive the press, if there is one, because
    // the node passed in may be just a label inside it.
    const std::vector<const zw::Node*> order = drawingOrder();
    const zw::Node* item = pressedItem(node);
    std::vector<zw::Rect> boxes;
    for (const zw::Node* opener : pageOpeners())
        if (!item || inFrontOf(opener, item, order)) boxes.push_back(reachableBox(opener));
    const std::vector<zw::Rect> items = itemsInFrontOf(item ? item : node, order);
    boxes.insert(boxes.end(), items.begin(), items.end());
    return boxes;
}

// By what they are: the banner, the house-ad icons, the house-ad card's and the
// interstitial's open buttons, the settings' review and more-apps rows and the
// review prompt's first button.
std::vector<const zw::Node*> AutoPlayer::pageOpeners() const {
    // tap and tapScreen keep clear of exactly these nodes, so any new node that opens a page has
    // to be added here.
    std::vector<const zw::Node*> nodes;
    if (zw::Node* overlay = director().getOverlay()) {
        if (zw::Node* banner = child(overlay, host::DesktopBanner::kName); banner && isInPlay(banner))
            nodes.push_back(banner);
        collectInPlay(overlay, host::DesktopInterstitials::kOpenName, nodes);
        collectInPlay(overlay, host::HouseAdFeed::kOpenName, nodes);
    }
    zw::Scene* scene = director().getRunningScene();
    collectInPlay(scene, GameScene::kIconBannerName, nodes);
    if (auto* settings = findKind<SettingScene>(scene)) {
        if (zw::TableView* table = settings->getTableView()) {
            for (int row : {SettingScene::RowReview, SettingScene::RowMoreApp})
                if (zw::Node* cell = table->cellAtIndex(static_cast<std::size_t>(row)); cell && isInPlay(cell))
                    nodes.push_back(cell);
        }
    }
    // The alert tag is one of GameScene's own numbers, so it is compared only while a GameScene is
    // present.
    if (scene && findKind<GameScene>(scene)) {
        for (zw::Node* c : scene->getChildren()) {
            auto* alert = dynamic_cast<CustomAlert*>(c);
            if (!alert || alert->getTag() != GameScene::AlertReview || !alert->getFrame()) continue;
            if (zw::Node* menu = alert->getFrame()->getChildByTag(CustomAlert::kMenuTag))
                if (zw::Node* first = menu->getChildByTag(0); first && isInPlay(first)) nodes.push_back(first);
        }
    }
    return nodes;
}

AutoPlayer::Step AutoPlayer::wait(const std::string& what) {
    Step s;
    s.what = "wait for " + what;
    return s;
}

// ---- looking at the screen --------------------------------------------------------------

AutoPlayer::Step AutoPlayer::look() {
    // Goes from front to back. The overlay is handled even during a fade, then the fade blocks
    // everything else, then an alert comes before the layer beneath it.
    if (std::optional<Step> host = lookOverlay()) return *host;
    if (director().isInTransition()) return wait("the fade");
    zw::Scene* scene = director().getRunningScene();
    if (!scene) return wait("a scene");
    CustomAlert* alert = nullptr;
    zw::Node* layer = nullptr;
    // The first child that is no alert counts as the scene's layer. It goes to lookAlert as well,
    // because the meaning of an alert's tag depends on the layer.
    for (zw::Node* c : scene->getChildren()) {
        if (auto* a = dynamic_cast<CustomAlert*>(c)) {
            alert = a;  // the last added is the front-most
        } else if (!layer) {
            layer = c;
        }
    }
    if (alert) return lookAlert(alert, layer);
    if (auto* story = dynamic_cast<StoryScene*>(layer)) return lookStory(story);
    if (auto* room = dynamic_cast<GameScene*>(layer)) return lookRoom(room);
    if (auto* shop = dynamic_cast<ShopScene*>(layer)) return lookShop(shop);
    if (auto* status = dynamic_cast<StatusScene*>(layer)) return lookStatus(status);
    if (auto* settings = dynamic_cast<SettingScene*>(layer)) return lookSettings(settings);
    if (auto* gym = dynamic_cast<RemodelingScene*>(layer)) return lookGym(gym);
    if (auto* jump = dynamic_cast<ZwoopScene*>(layer)) return lookJump(jump);
    // The training, the night and the parlour only tell their outcome.
    if (std::optional<Step> text = lookTypewriter(layer)) return *text;
    return wait(layer ? std::string(layer->kindName()) : "the scene's layer");
}

// The host's screens over the game: the reward video, interstitials, house ads,
// the leaderboard.
std::optional<AutoPlayer::Step> AutoPlayer::lookOverlay() {
    // An empty result means that nothing of the host is showing and look may go on to the game. If
    // several cards are shown at once, the order of the tests decides which is closed first.
    zw::Node* overlay = director().getOverlay();
    if (!overlay) return std::nullopt;
    if (zw::Node* video = child(overlay, host::DesktopRewardVideo::kCardName); video && isShown(video)) {
        zw::Node* end = findNamed(video, host::DesktopRewardVideo::kEndTextName);
        zw::Node* close = findNamed(video, host::DesktopRewardVideo::kCloseName);
        // Close is tapped only after the end text shows. Until then the wait quotes the count, and
        // each change of it restarts the stuck timer, so a long video does not fail the run.
        if (end && isShown(end) && isShown(close))
            return tap(close, "the reward video's close button", zw::Key::Escape);
        zw::Node* count = findNamed(video, host::DesktopRewardVideo::kCountName);
        return wait("the reward video, " + (count ? count->describe() : std::string("starting")));
    }
    if (zw::Node* card = child(overlay, host::DesktopInterstitials::kCardName); card && isShown(card))
        return tap(findNamed(card, host::DesktopInterstitials::kCloseName), "the interstitial's close button",
                   zw::Key::Escape);
    if (zw::Node* card = child(overlay, host::HouseAdFeed::kAlertName); card && isShown(card))
        return tap(findNamed(card, host::HouseAdFeed::kCloseName), "the house ad's close button", zw::Key::Escape);
    if (zw::Node* board = child(overlay, host::DesktopHost::kLeaderboardName); board && isShown(board))
        return tap(findNamed(board, host::DesktopHost::kLeaderboardCloseName), "the leaderboard's close button",
                   zw::Key::Escape);
    return std::nullopt;
}

std::optional<AutoPlayer::Step> AutoPlayer::lookTypewriter(zw::Node* root) {
    auto* box = dynamic_cast<TypeWriteSprite*>(findNamed(root, TypeWriteSprite::kName));
    // Empty when no box is shown, which lets each caller go on to its other controls. Callers ask
    // here first, so open messages are read before anything else is tapped.
    if (!box || !isShown(box)) return std::nullopt;
    const int index = box->getIndex();
    const auto& texts = box->getTexts();
    const std::string text =
        index >= 0 && index < static_cast<int>(texts.size()) ? oneLine(texts[static_cast<std::size_t>(index)]) : "";
    const std::string what = zw::format("the message box, text %d \"%s\"", index + 1, text.c_str());
    // The address tells a new box from an earlier one with the same text, so waiting for it starts
    // a fresh spell.
    if (!box->getEnable()) return wait(what + zw::format(" @%p", static_cast<const void*>(box)));
    if (strategy_->useKey())
        return press(zw::Key::Space, zw::format("%s @%p", what.c_str(), static_cast<const void*>(box)));
    return tap(box, what, zw::Key::Space);
}

// Enter takes an alert's first button and Escape its last; a button between them
// that no tap reaches gives way to the last, the safe way out.
AutoPlayer::Step AutoPlayer::alertButton(CustomAlert* alert, int index, const std::string& why) {
    zw::Node* menu = alert->getFrame() ? alert->getFrame()->getChildByTag(CustomAlert::kMenuTag) : nullptr;
    const int count = static_cast<int>(alert->getButtonTitles().size());
    // An index out of range means the last button. lookAlert passes -1 on purpose for alerts it
    // does not know.
    if (index < 0 || index >= count) index = count - 1;
    zw::Node* item = menu ? menu->getChildByTag(index) : nullptr;
    const std::string title = index >= 0 ? alert->getButtonTitles()[static_cast<std::size_t>(index)] : "";
    const std::string what =
        zw::format("\"%s\" of the alert \"%s\" (%s)", title.c_str(),
                   oneLine(alert->getTitle().empty() ? alert->getMessage() : alert->getTitle()).c_str(), why.c_str());
    std::optional<zw::Key> key;
    // Of two buttons, 0 gets Enter and 1 gets Escape. A single button is also the last and gets
    // Escape. The middle one of three gets no key.
    if (index == count - 1) key = zw::Key::Escape;
    else if (index == 0) key = zw::Key::Enter;
    Step s = tap(item, what, key);
    // Only a button between the first and the last can come back out of reach, since the others
    // have a key to fall back on.
    if (s.kind == Step::OutOfReach && count > 0)
        return press(zw::Key::Escape, what + ", which no tap reaches: the last button instead");
    return s;
}

AutoPlayer::Step AutoPlayer::lookAlert(CustomAlert* alert, zw::Node* layer) {
    auto* menu = dynamic_cast<zw::Menu*>(alert->getFrame() ? alert->getFrame()->getChildByTag(CustomAlert::kMenuTag)
                                                           : nullptr);
    // Holds back until the menu is enabled and its first button is ready. The test for an empty
    // menu must stay before front(), which needs at least one child.
    if (!menu || !menu->isEnabled() || menu->getChildren().empty() || !isReady(menu->getChildren().front()))
        return wait(zw::format("the alert \"%s\" @%p", oneLine(alert->getMessage()).c_str(),
                               static_cast<void*>(alert)));
    const int tag = alert->getTag();
    // Expects button 0 to be yes and button 1 to be no.
    auto yesNo = [&](Question q, const char* why) { return alertButton(alert, strategy_->answer(q) ? 0 : 1, why); };

    if (dynamic_cast<GameScene*>(layer)) {
        switch (tag) {
            case GameScene::AlertHeal: return yesNo(Question::SleepNow, "sleep");
            case GameScene::AlertRandom: return yesNo(Question::TrustMood, "random action");
            case GameScene::AlertPostcard: return yesNo(Question::WatchPostcard, "postcard");
            case GameScene::AlertPudding: return yesNo(Question::EatPudding, "pudding");
            case GameScene::AlertRiceBalls: return yesNo(Question::EatRiceBalls, "meat rice balls");
            case GameScene::AlertGymInvitation: return yesNo(Question::GoToGym, "gym invitation");
            // The first button opens the store's page in a browser: never pressed.
            case GameScene::AlertReview: return alertButton(alert, strategy_->reviewButton(), "review prompt");
            default: return alertButton(alert, 0, "notice");
        }
    }
    if (dynamic_cast<ShopScene*>(layer)) {
        switch (tag) {
            case ShopScene::kAlertPurchase:
                // The item leaves the list whatever the answer is. If a refused item stayed in
                // front, lookShop would tap Buy for it again.
                if (!visit_.shopping.empty()) visit_.shopping.erase(visit_.shopping.begin());
                return yesNo(Question::ConfirmBuy, "purchase");
            case ShopScene::kAlertLeave: {
                // The strategy may choose to stay once. At the second leave alert of the same
                // visit stillSeen forces yes, so a strategy that keeps answering no cannot hold
                // the run in the shop.
                const bool home = visit_.stillSeen || strategy_->answer(Question::GoHome);
                visit_.stillSeen = true;
                return alertButton(alert, home ? 0 : 1, "leaving the shop");
            }
            default:
                if (!visit_.shopping.empty()) visit_.shopping.erase(visit_.shopping.begin());
                return alertButton(alert, 0, "shop notice");
        }
    }
    if (dynamic_cast<StatusScene*>(layer)) {
        if (tag != StatusScene::kAlertDope) return alertButton(alert, 0, "item");
        // Agrees only if lookStatus itself tapped Dope-G in this visit, and drinkAsked is used up
        // by one alert. When it is not set, the strategy is not even asked.
        const bool drink = visit_.drinkAsked && strategy_->answer(Question::UseDopeG);
        visit_.drinkAsked = false;
        return alertButton(alert, drink ? 0 : 1, "Dope-G");
    }
    if (dynamic_cast<RemodelingScene*>(layer) && tag == RemodelingScene::kGradeAlertTag)
        return yesNo(Question::TryRemodel, "remodel");
    if (dynamic_cast<StoryScene*>(layer)) return alertButton(alert, 0, "generation");
    // An alert nobody expected: its last button is the safe way out (as Escape).
    return alertButton(alert, -1, "unknown alert");
}

AutoPlayer::Step AutoPlayer::lookStory(StoryScene* story) {
    zw::Node* skip = findNamed(story, StoryScene::kSkipName);
    if (skip && isReady(skip)) {
        // Negative means not asked yet. The answer is kept for the visit, because a strategy that
        // draws at random and was asked on each look would sooner or later say skip.
        if (visit_.skip < 0) visit_.skip = strategy_->skipStory() ? 1 : 0;
        if (visit_.skip == 1) return tap(skip, "SKIP", zw::Key::Escape);
    }
    if (std::optional<Step> text = lookTypewriter(story)) return *text;
    return wait("the story");
}

AutoPlayer::Step AutoPlayer::lookRoom(GameScene* room) {
    // The choice layer lies inside the room, so it has to be looked for before the room's own tabs
    // are considered.
    if (auto* choice = findKind<TrainingChoiceLayer>(room)) return lookChoice(choice);
    if (std::optional<Step> text = lookTypewriter(room)) return *text;
    zw::Menu* tabs = room->getTabMenu();
    // An opacity below 255 counts as a menu still fading in or out, even if its node is ready.
    if (!tabs || !isReady(tabs) || tabs->getOpacity() != 255)
        return wait(zw::format("the room's menu, day %d", game()->getDay()));

    const int today = dayKey();
    // The argument tells whether Status or Settings may still be picked today. Picking either
    // stores today's key in freeVisitDay_, so the strategy gets false for the rest of the day and
    // cannot go back and forth between those screens.
    const DayChoice choice = strategy_->chooseDay(freeVisitDay_ != today);
    int tab = 0;
    std::string what;
    switch (choice.kind) {
        case DayChoice::Train:
            tab = 0;
            // Kept outside visit_ and handed to lookChoice, which runs on a later look once the
            // tab has opened its layer.
            plannedTraining_ = choice.training;
            what = zw::format("Training (%d)", choice.training);
            break;
        case DayChoice::Random: tab = 1, what = "Random"; break;
        case DayChoice::Sleep: tab = 2, what = "Sleep"; break;
        case DayChoice::Status: tab = 3, what = "Status", freeVisitDay_ = today; break;
        case DayChoice::Settings: tab = 4, what = "Settings", freeVisitDay_ = today; break;
    }
    // Tabs are named from 0 and their keys start at 1: Status is tab3 with the digit key 4.
    return tap(tabs->getChildByName(zw::format("tab%d", tab)),
               zw::format("the tab %s on day %d", what.c_str(), game()->getDay()), zw::digitKey(tab + 1));
}

AutoPlayer::Step AutoPlayer::lookChoice(TrainingChoiceLayer* choice) {
    zw::Sprite* panel = choice->getPanel();
    if (!panel || !isReady(panel)) return wait("the training choice");
    // The layer can open more than once in one visit to the room, so the choice is tied to the
    // layer's address. The plan is used once and reset to -1, which tells the strategy that
    // nothing was planned the next time.
    if (visit_.choiceLayer != choice) {
        visit_.choiceLayer = choice;
        visit_.choiceTarget = strategy_->chooseTraining(plannedTraining_);
        plannedTraining_ = -1;
    }
    const int target = visit_.choiceTarget;
    if (target < 0)
        return tap(findText(panel, L("Close", "閉じる")), "Close of the training choice", zw::Key::Escape);
    // The selection is read back on each look, so Train is tapped only when the layer itself
    // reports the target as selected. A fallback press of Right is repeated in the same way until
    // it matches.
    if (choice->getSelectedIndex() != target) {
        zw::Node* menu = child(panel, zw::format("Menu_%d", target));
        return tap(menu && !menu->getChildren().empty() ? menu->getChildren().front() : nullptr,
                   zw::format("the training icon %d", target), zw::Key::Right);
    }
    return tap(findText(panel, L("Train", "決定")), zw::format("Train (training %d)", target), zw::Key::Enter);
}

AutoPlayer::Step AutoPlayer::lookShop(ShopScene* shop) {
    if (std::optional<Step> text = lookTypewriter(shop)) return *text;
    zw::Sprite* panel = shop->getPanel();
    if (!panel || !isReady(panel)) return wait("the shop's panel");
    if (!visit_.planned) {
        visit_.planned = true;
        // Asked once per visit. From then on visit_.shopping only shrinks, in lookAlert, and an
        // empty list leads to Leave.
        visit_.shopping = strategy_->shoppingList();
    }
    zw::Node* buttons = child(panel, "buttons");
    // Children are taken by position, 0 for Buy and 1 for Leave. A missing one gives null, which
    // tap turns into a wait.
    auto button = [&](std::size_t i) {
        return buttons && buttons->getChildren().size() > i ? buttons->getChildren()[i] : nullptr;
    };
    if (visit_.shopping.empty()) return tap(button(1), "Leave", zw::Key::Escape);
    const int position = visit_.shopping.front();
    // One step per look moves the selection towards the item: with 2 selected and 5 wanted the
    // fallback key is Right, with 7 selected it is Left.
    if (shop->getSelectedIndex() != position)
        return tap(child(child(panel, zw::format("Menu_%d", position)), "MenuItem"),
                   zw::format("the item %d", position),
                   shop->getSelectedIndex() < position ? zw::Key::Right : zw::Key::Left);
    return tap(button(0),
               zw::format("Buy (item %d, %d left to buy)", position, static_cast<int>(visit_.shopping.size())),
               zw::Key::Enter);
}

AutoPlayer::Step AutoPlayer::lookStatus(StatusScene* status) {
    if (!visit_.planned) {
        visit_.planned = true;
        visit_.status = strategy_->statusPlan(director().getSceneStackSize() > 1);
    }
    // Each position is removed before its item is tested, so an item that cannot be opened is
    // passed over within the same look and not tried again.
    while (!visit_.status.inspect.empty()) {
        const int position = visit_.status.inspect.front();
        visit_.status.inspect.erase(visit_.status.inspect.begin());
        zw::Node* item = findNamed(status, zw::format("item_%d", position));
        // Items not owned are dimmed and open nothing.
        if (item && item->getOpacity() == 255 && isReady(item) && reachable(item))
            return tap(item, zw::format("the item %d (%d more to look at)", position,
                                        static_cast<int>(visit_.status.inspect.size())));
    }
    if (visit_.status.drinkDopeG && !visit_.drank) {
        // Set before the button is tested, so an unavailable Dope-G is tried once and the screen
        // can still be left.
        visit_.drank = true;
        zw::MenuItem* dope = status->getDopeButton();
        if (dope && dope->getOpacity() == 255 && isReady(dope) && reachable(dope)) {
            visit_.drinkAsked = true;
            return tap(dope, "Dope-G");
        }
    }
    return tap(findNamed(status, "backButton"), "Back of the status screen", zw::Key::Escape);
}

AutoPlayer::Step AutoPlayer::lookSettings(SettingScene* settings) {
    if (auto* howTo = findKind<HowToLayer>(settings)) {
        zw::MenuItemLabel* next = howTo->getNextItem();
        zw::MenuItemLabel* previous = howTo->getPreviousItem();
        if (!next || !previous || !isReady(next)) return wait("the how-to pages");
        // getPage counts from 0 and the texts from 1: with getPage() at 1, the next page is logged
        // as 3 and the previous one as 1.
        if (visit_.pagesLeft > 0 && next->isEnabled()) {
            --visit_.pagesLeft;
            return tap(next, zw::format("-> to how-to page %d", howTo->getPage() + 2), zw::Key::Right);
        }
        // Needed when the pages run out before the plan does. The step back below enables the next
        // button again, and a remainder here would lead straight forward once more.
        visit_.pagesLeft = 0;
        if (visit_.settings.pageBack && !visit_.pageBackDone && previous->isEnabled()) {
            visit_.pageBackDone = true;
            return tap(previous, zw::format("<- to how-to page %d", howTo->getPage()), zw::Key::Left);
        }
        return tap(findNamed(howTo, "howToClose"), "x of the how-to pages", zw::Key::Escape);
    }
    if (!visit_.planned) {
        visit_.planned = true;
        // The number of pages comes from the same file name the how-to layer declares, so the plan
        // can be fitted to the real count.
        const auto pages = zw::FileUtils::instance().getValueVectorFromFile(HowToLayer::kPagesFile);
        visit_.settings = strategy_->settingsPlan(static_cast<int>(pages.size()));
    }
    zw::TableView* table = settings->getTableView();
    // Gives null without a table. tap then waits and reachable says no, so the callers need no
    // test of their own.
    auto row = [&](int index) { return table ? table->cellAtIndex(static_cast<std::size_t>(index)) : nullptr; };
    if (visit_.settings.flipSound && !visit_.soundDone) {
        // Marked before the tap, as with the other steps of this screen. Without the mark the next
        // look would flip the sound back.
        visit_.soundDone = true;
        return tap(findNamed(row(SettingScene::RowSound), "soundSwitch"), "the sound switch", zw::Key::Space);
    }
    // Rows out of reach (a small screen) are left alone.
    if (visit_.settings.ranking && !visit_.rankingDone) {
        visit_.rankingDone = true;
        // These rows have no key to fall back on. The reachable test lets an unreachable row be
        // skipped, where tap would give a step out of reach on each look until the run failed.
        if (reachable(row(SettingScene::RowRanking))) return tap(row(SettingScene::RowRanking), "the ranking row");
    }
    if (visit_.settings.howTo && !visit_.howToOpened) {
        visit_.howToOpened = true;
        visit_.pagesLeft = visit_.settings.pagesForward;
        if (reachable(row(SettingScene::RowHowTo))) return tap(row(SettingScene::RowHowTo), "the how-to row");
    }
    // The review and more-apps rows open pages in a browser: never tapped.
    return tap(findNamed(settings, "backItem"), "Back of the settings", zw::Key::Escape);
}

AutoPlayer::Step AutoPlayer::lookGym(RemodelingScene* gym) {
    if (std::optional<Step> text = lookTypewriter(gym)) return *text;
    zw::Node* push = findNamed(gym, "Push");
    // The button counts only while the gym itself accepts a push, since it can be visible without
    // that.
    if (push && gym->getPushEnabled() && isShown(push)) return tap(push, "PUSH!", zw::Key::Space);
    return wait("the gym");
}

AutoPlayer::Step AutoPlayer::lookJump(ZwoopScene* jump) {
    // Checks the layers from the end of the jump to its start, and takes a jump without any of
    // them and without a message box as the flight.
    if (auto* end = findKind<EndLayer>(jump)) {
        if (std::optional<Step> text = lookTypewriter(end)) return *text;
        zw::Node* endItem = findNamed(end, EndLayer::kEndName);
        if (!endItem || !isReady(endItem)) return wait("the result board");
        // Height, title and abilities are taken before End is tapped, because once the rebirth is
        // noticed the game's values may already be those of the next generation. noticeRebirth
        // adds the number, medals and days.
        DataManager* g = game();
        GenerationResult r;
        r.height = g->getScore();
        r.title = g->getPrize();
        r.prize = end->getPrizeMedalShown();
        r.heart = g->getHeart();
        r.tech = g->getTech();
        r.power = g->getPower();
        pending_ = r;
        return tap(endItem, "End of the result board", zw::Key::Enter);
    }
    if (auto* menu = findKind<ZwoopMenuLayer>(jump)) {
        zw::Sprite* board = menu->getBoard();
        if (!board || !isReady(board)) return wait("the rules card");
        const int today = dayKey();
        // This mark cannot live in visit_: coming back from the status screen is a scene change
        // and clears it, so the strategy would be asked again on each return.
        if (jumpStatusDay_ != today) {
            jumpStatusDay_ = today;
            zw::Node* status = findText(board, L("Status", "能力を見る"));
            if (strategy_->statusBeforeJump() && reachable(status)) return tap(status, "Status of the rules card");
        }
        return tap(findText(board, L("Start", "開始！")), "Start of the rules card", zw::Key::Enter);
    }
    if (auto* prepare = findKind<PrepareLayer>(jump)) {
        // The layer takes a tap anywhere; Space does the same.
        switch (prepare->getCondition()) {
            case PrepareLayer::GaugeRunning: {
                PowerGaugeSprite* gauge = prepare->getPower();
                if (!gauge || !gauge->getBar()) return wait("the gauge");
                // The bar's vertical scale is the fill, 1 being full: 0.873 is logged as 87.3 %.
                const float fill = gauge->getBar()->getScaleY();
                // The first look at the gauge only records the fill, so stopGauge has an earlier
                // value from which to tell whether the bar is rising or falling.
                if (visit_.gaugeFrames < 0) {
                    visit_.gaugeFrames = 0;
                    visit_.previousFill = fill;
                    return wait("the gauge");
                }
                ++visit_.gaugeFrames;
                // While the gauge runs and each step is a wait there is a look in every frame, so
                // 90 looks make 1.5 s.
                const float seconds = static_cast<float>(visit_.gaugeFrames) / kFramesPerSecond;
                const bool stop = strategy_->stopGauge(fill, visit_.previousFill, seconds);
                visit_.previousFill = fill;
                // The text stays the same however the bar moves, so a strategy that does not stop
                // the gauge runs into the stuck limit.
                if (!stop) return wait("the gauge");
                return tapScreen(zw::format("the gauge at %.1f %%", static_cast<double>(fill) * 100.0), zw::Key::Space);
            }
            case PrepareLayer::LaunchReady: return tapScreen("PUSH! to launch", zw::Key::Space);
            default: return wait(zw::format("the count-down (phase %d)", static_cast<int>(prepare->getCondition())));
        }
    }
    if (std::optional<Step> text = lookTypewriter(jump)) return *text;
    return wait("the flight");
}

}  // namespace autoplay
