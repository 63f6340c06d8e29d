#include "autoplay/Strategy.h"

#include <algorithm>
#include <cmath>

#include "DataManager.h"
#include "ItemCatalogue.h"
#include "PowerGaugeSprite.h"
#include "RemodelingScene.h"

namespace autoplay {
namespace {

constexpr int kTrainings = 6;
constexpr int kLastVisitDay = 28;
const char* const kLuckItem = "7";
const char* const kDopeG = "3";

DataManager* game() { return DataManager::sharedManager(); }

bool owns(const char* id) { return game()->getItemCount(id) > 0; }

bool goodConditionToday() {
    const int event = game()->getTodayEvent();
    return event == DayEventGoodCondition || event == DayEventGoodConditionAnnounced;
}

// What the rules would give for the day that is starting (the shop's prices are
// those of the day it was entered, one before the day it shows).
int shopEntryDay() { return std::max(1, game()->getDay() - 1); }

bool canStillBuy(int position) { return game()->judgeMaxCount(position); }

// ---- random ---------------------------------------------------------------------

class RandomStrategy : public Strategy {
public:
    explicit RandomStrategy(uint32_t seed) : Strategy(seed) {}
    const char* name() const override { return "random"; }

    DayChoice chooseDay(bool freeVisitLeft) override {
        // A due visit goes before the roll. If both are due, only the settings day is used up
        // here; the status day stays open and comes up at a later call with a free visit left.
        if (freeVisitLeft && isVisitDay(false)) return {DayChoice::Settings};
        if (freeVisitLeft && isVisitDay(true)) return {DayChoice::Status};
        // Out of 100: 45 train, 20 random, 20 sleep, 8 status, 7 settings. Without a free visit
        // the roll ends at 84, so the last line cannot be reached.
        const int r = pick(freeVisitLeft ? 100 : 85);
        if (r < 45) return {DayChoice::Train, pick(kTrainings)};
        if (r < 65) return {DayChoice::Random};
        if (r < 85) return {DayChoice::Sleep};
        return {r < 93 ? DayChoice::Status : DayChoice::Settings};
    }

    int chooseTraining(int planned) override { return chance(0.1) ? -1 : planned; }

    bool answer(Question q) override {
        switch (q) {
            case Question::SleepNow:
            case Question::TrustMood: return chance(0.9);
            case Question::ConfirmBuy:
            case Question::GoHome: return chance(0.8);
            case Question::UseDopeG: return chance(0.6);
            default: return chance(0.5);
        }
    }

    int reviewButton() override { return 1 + pick(2); }

    std::vector<int> shoppingList() override {
        std::vector<int> list;
        // Zero to three entries; a position may come twice, and neither price nor stock is looked
        // at.
        for (int n = pick(4); n > 0; --n) list.push_back(pick(ItemCatalogue::kShownItems));
        return list;
    }

    StatusPlan statusPlan(bool /*onJumpDay*/) override {
        StatusPlan plan;
        for (int n = pick(3); n > 0; --n) plan.inspect.push_back(pick(ItemCatalogue::kShownItems));
        // Ownership is tested first, so the chance is drawn only when there is something to drink.
        plan.drinkDopeG = owns(kDopeG) && chance(0.5);
        return plan;
    }

    SettingsPlan settingsPlan(int howToPages) override {
        SettingsPlan plan;
        plan.flipSound = chance(0.3);
        plan.ranking = chance(0.3);
        plan.howTo = chance(0.8);
        // With five pages this turns 0 to 4 times, never past the last page. With one page or none
        // nothing is drawn.
        plan.pagesForward = howToPages > 1 ? pick(howToPages) : 0;
        plan.pageBack = plan.pagesForward > 0 && chance(0.5);
        return plan;
    }

    bool statusBeforeJump() override { return chance(0.3); }

    bool stopGauge(float /*fill*/, float /*previousFill*/, float seconds) override {
        // A new target between 0.2 and 2.99 seconds is drawn when the clock has gone back, which
        // means another gauge run, or when the last target was used up.
        if (seconds < lastSeconds_ || target_ < 0.f) target_ = 0.2f + static_cast<float>(pick(280)) / 100.f;
        lastSeconds_ = seconds;
        if (seconds < target_) return false;
        // A negative target marks it as used, so the next call draws afresh even if the clock has
        // not gone back.
        target_ = -1.f;
        return true;
    }

    bool skipStory() override { return chance(0.5); }
    bool useKey() override { return chance(0.25); }

private:
    float target_ = -1.f;
    float lastSeconds_ = 0.f;
};

// ---- greedy -----------------------------------------------------------------------

class GreedyStrategy : public Strategy {
public:
    explicit GreedyStrategy(uint32_t seed) : Strategy(seed) {}
    const char* name() const override { return "greedy"; }

    DayChoice chooseDay(bool freeVisitLeft) override {
        DataManager* g = game();
        const int day = g->getDay();
        const float hp = g->getHp();
        // Goes to the status screen for the drink: statusPlan() says yes below 60 hp, so the limit
        // of 45 here falls well inside it, except on a jump day.
        if (freeVisitLeft && owns(kDopeG) && hp < 45.f && !goodConditionToday()) return {DayChoice::Status};
        if (freeVisitLeft && isVisitDay(false)) return {DayChoice::Settings};
        if (freeVisitLeft && isVisitDay(true)) return {DayChoice::Status};
        // Days 5, 15 and 25 a whim always leads to the shop, at a discount.
        if (day % 10 == 5 && !shoppingList().empty()) return {DayChoice::Random};
        const int best = bestTraining();
        // The day before a jump is for training, whatever the energy.
        if (day == 9 || day == 29 || expectedGain(best) >= kWorthADay) return {DayChoice::Train, best};
        return {DayChoice::Sleep};
    }

    // A negative plan means that no training was chosen beforehand, so the best one is worked out
    // on the spot.
    int chooseTraining(int planned) override { return planned >= 0 ? planned : bestTraining(); }

    bool answer(Question q) override {
        DataManager* g = game();
        switch (q) {
            case Question::EatPudding: return owns(kLuckItem) || g->getHp() < 30.f;
            case Question::EatRiceBalls: return owns(kLuckItem);
            case Question::GoToGym:
            case Question::TryRemodel: {
                const RemodelState state = g->getRemodel();
                // A finished remodel is refused before its odds are asked for.
                if (state >= RemodelComplete) return false;
                // The luck item is counted as 15 points: odds of 40 become 55 and pass the limit
                // of 50, while 40 without it is refused.
                const int odds = RemodelingScene::judgeChance(state) + (owns(kLuckItem) ? 15 : 0);
                return odds >= 50;
            }
            default: return true;
        }
    }

    int reviewButton() override { return 1; }

    // The power booster first, then energy drinks, the luck item and the items that
    // raise the abilities of every generation to come.
    std::vector<int> shoppingList() override {
        std::vector<int> list;
        int medals = game()->getMedal();
        int dopes = 0;
        // Order is priority, since earlier entries spend the medals first. Position 3 stands twice
        // to allow two of them in one visit.
        for (int position : {6, 3, 3, 7, 2, 0}) {
            if (!canStillBuy(position)) continue;
            // Counts the ones considered on this visit on top of the stock, to stay within 9: with
            // 8 owned the first passes (8 + 1) and the second is dropped (8 + 2).
            if (position == 3 && (++dopes > 2 || game()->getItemCount(kDopeG) + dopes > 9)) continue;
            const int price = game()->getItemPrice(position, shopEntryDay());
            // Skips what is too dear but goes on to the later entries: 100 medals against prices
            // of 60, 50 and 30 buy the first and the third.
            if (price <= 0 || price > medals) continue;
            medals -= price;
            list.push_back(position);
        }
        return list;
    }

    StatusPlan statusPlan(bool onJumpDay) override {
        StatusPlan plan;
        plan.drinkDopeG = !onJumpDay && owns(kDopeG) && game()->getHp() < 60.f;
        return plan;
    }

    SettingsPlan settingsPlan(int howToPages) override {
        SettingsPlan plan;
        // Turns to the last page, four times for five pages; the lower bound covers a count of
        // zero.
        plan.pagesForward = std::max(0, howToPages - 1);
        return plan;
    }

    bool statusBeforeJump() override { return false; }

    // A person's hand, not a machine's: she aims at the top of the gauge and taps
    // early or late by a timing error drawn anew for each jump (normal, kHandSeconds
    // to either side), so she loses the fill the gauge covers in that time. A slow
    // gauge (high technique and heart) forgives the same error more.
    bool stopGauge(float fill, float previousFill, float seconds) override {
        if (!aiming_ || seconds < lastSeconds_) {
            aiming_ = true;
            error_ = static_cast<float>(normal(kHandSeconds));
            risen_ = topPassed_ = false;
        }
        lastSeconds_ = seconds;
        const float step = fill - previousFill;
        if (step > 0.f) risen_ = true;  // the gauge starts full and falls first
        if (!risen_) return false;
        if (step < 0.f || fill >= 0.999f) topPassed_ = true;
        const float missed = std::min(std::fabs(error_) / PowerGaugeSprite::halfCycleSeconds(), kMostMissed);
        // Early: on the way up. Late, or a top that came before the early tap: on the way down.
        const bool stop = error_ < 0.f && !topPassed_ ? fill >= 1.f - missed : topPassed_ && fill <= 1.f - missed;
        if (stop) aiming_ = false;
        return stop;
    }

    bool skipStory() override { return true; }

private:
    static constexpr float kWorthADay = 3.f;
    // How far from the top a practised thumb taps, one standard deviation.
    static constexpr double kHandSeconds = 0.05;
    // The most of the fill an error loses: she never taps at the very bottom.
    static constexpr float kMostMissed = 0.95f;
    bool aiming_ = false, risen_ = false, topPassed_ = false;
    float error_ = 0.f, lastSeconds_ = 0.f;

    // The launch with these abilities, by this hand: power and half the heart,
    // times the fill left after the mean timing error on a gauge of that speed.
    static float expectedFill(int heart, int tech) {
        const float meanError = static_cast<float>(kHandSeconds * std::sqrt(2.0 / 3.14159265358979));
        return 1.f - std::min(meanError / PowerGaugeSprite::halfCycleSeconds(tech, heart), kMostMissed);
    }
    static float expectedLaunch(int power, int heart, int tech) {
        return (static_cast<float>(power) + static_cast<float>(heart) / 2.f) * expectedFill(heart, tech);
    }

    // What a training is expected to add to the launch, in ability points at today's
    // fill: power, half the heart, and the technique and heart that slow the gauge,
    // times the chance, with a third of successes big (1.5 times).
    static float expectedGain(int kind) {
        DataManager* g = game();
        const std::vector<int> gains = g->getTrainingEffects(kind);
        const int power = g->getPower(), heart = g->getHeart(), tech = g->getTech();
        const float value = (expectedLaunch(power + gains[2], heart + gains[0], tech + gains[1]) -
                             expectedLaunch(power, heart, tech)) /
                            expectedFill(heart, tech);
        const float big = owns(kLuckItem) ? 0.4f : 0.33f;
        return g->calcuateSuccess(kind) / 100.f * value * (1.f + big * 0.5f);
    }

    static int bestTraining() {
        int best = 0;
        for (int k = 1; k < kTrainings; ++k)
            if (expectedGain(k) > expectedGain(best)) best = k;
        return best;
    }
};

// ---- thrifty ----------------------------------------------------------------------

// The greedy player who never spends a medal and never goes to the secret gym:
// what the days alone are worth, against which the shop and the gym are measured.
class ThriftyStrategy : public GreedyStrategy {
public:
    explicit ThriftyStrategy(uint32_t seed) : GreedyStrategy(seed) {}
    const char* name() const override { return "thrifty"; }

    bool answer(Question q) override {
        if (q == Question::GoToGym || q == Question::TryRemodel) return false;
        return GreedyStrategy::answer(q);
    }

    std::vector<int> shoppingList() override { return {}; }
};

// ---- saver ------------------------------------------------------------------------

// The greedy player who puts every medal into the items that stay for good, the
// dumbbell (power) and the headband (heart), and none into what a rebirth takes
// away: whether the slow climb of the permanent levels pays. The next level bought
// is the one with the most height for its price (power counts in full, heart by
// half); the gym as greedy goes there.
class SaverStrategy : public GreedyStrategy {
public:
    explicit SaverStrategy(uint32_t seed) : GreedyStrategy(seed) {}
    const char* name() const override { return "saver"; }

    std::vector<int> shoppingList() override {
        constexpr int kDumbbell = 2, kHeadband = 0;
        std::vector<int> list;
        int medals = game()->getMedal();
        // A shop visit buys one level of each at most: the price shown is that of the
        // next level, and a second level would cost more than the list knows.
        bool dumbbell = canStillBuy(kDumbbell), headband = canStillBuy(kHeadband);
        while (dumbbell || headband) {
            const int dumbbellPrice = dumbbell ? game()->getItemPrice(kDumbbell, shopEntryDay()) : 0;
            const int headbandPrice = headband ? game()->getItemPrice(kHeadband, shopEntryDay()) : 0;
            const bool power = dumbbell && (!headband || dumbbellPrice <= 2 * headbandPrice);
            const int price = power ? dumbbellPrice : headbandPrice;
            (power ? dumbbell : headband) = false;
            if (price <= 0 || price > medals) continue;
            medals -= price;
            list.push_back(power ? kDumbbell : kHeadband);
        }
        return list;
    }
};

}  // namespace

// For n of 1 or less nothing is drawn; the distribution's upper bound must not fall below its
// lower one.
int Strategy::pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }

bool Strategy::chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }

double Strategy::normal(double sigma) { return std::normal_distribution<double>(0.0, sigma)(rng_); }

bool Strategy::isVisitDay(bool status) {
    DataManager* g = game();
    // Starts at -1, so the first call draws both days, each from 1 to 28, and so does each change
    // of the reborn count.
    if (visitGeneration_ != g->getRebornCount()) {
        visitGeneration_ = g->getRebornCount();
        statusDay_ = 1 + pick(kLastVisitDay);
        settingsDay_ = 1 + pick(kLastVisitDay);
    }
    int& day = status ? statusDay_ : settingsDay_;
    // Tests for "reached" rather than "equal", so a visit that could not be made on its day is
    // made at the next asking. Zero means already used.
    if (day == 0 || g->getDay() < day) return false;
    day = 0;  // once a generation
    return true;
}

std::unique_ptr<Strategy> Strategy::create(const std::string& name, uint32_t seed) {
    if (name == "random") return std::make_unique<RandomStrategy>(seed);
    if (name == "greedy") return std::make_unique<GreedyStrategy>(seed);
    if (name == "thrifty") return std::make_unique<ThriftyStrategy>(seed);
    if (name == "saver") return std::make_unique<SaverStrategy>(seed);
    return nullptr;
}

bool Strategy::isKnown(const std::string& name) {
    return name == "random" || name == "greedy" || name == "thrifty" || name == "saver";
}

}  // namespace autoplay
