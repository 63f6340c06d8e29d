// The pachinko parlour: the win rate by day and luck item, the three outcomes with
// their gains, clamps and big-chance borders, all stored with the day while the
// scene is built; then the story in either language, the top bar catching up at
// its last line, and the way home.
#include <string>
#include <vector>

#include "PachiScene.h"
#include "PhysicalBar.h"
#include "TopBarSprite.h"
#include "scene_visit_fixture.h"

namespace {

// Drives the parlour scene with scripted random numbers and checks what is stored, what the texts
// say and when the top bar follows. visit() queues the draws and builds the scene, which uses them
// up and stores the result at once, so the tests can compare the saved data right after it
// returns. The story tests then tap through the seven texts and expect the screen to lag behind
// the saved data until the last one.
class PachiTest : public VisitTest {
protected:
    // The draws: win or loss, then (on a win) big or not, then the big-chance line.
    PachiScene* visit(std::vector<int> draws) {
        // The draws have to be queued before createScene(), because the scene decides the outcome
        // while it is being built.
        scriptRandom(std::move(draws));
        return parlour = enter<PachiScene>(PachiScene::createScene());
    }
    PachiScene* parlour = nullptr;
};

TEST_F(PachiTest, WinRateByDayAndLuckItem) {
    struct Case {
        int day;
        bool lucky;
        int rate;
    };
    const Case cases[] = {
        {5, false, 50}, {5, true, 68}, {11, false, 65}, {11, true, 83}, {22, false, 65}, {22, true, 83},
        {12, false, 50}, {21, false, 50},
    };
    for (const Case& c : cases) {
        // The two draws sit on either side of the border: with a rate of 50, 49 still wins and 50
        // already loses.
        for (const int draw : {c.rate - 1, c.rate}) {
            SCOPED_TRACE("day " + std::to_string(c.day) + (c.lucky ? " lucky" : "") + ", draw " + std::to_string(draw));
            // Each visit moves the day on by one, so the day is put back for every draw.
            game()->setDay(c.day);
            setLuckItem(c.lucky);
            logs().clear();
            // On a win the 1 means not a big win and the 99 no big chance; on a loss the 1 is
            // already the big-chance draw.
            visit({draw, 1, 99});
            EXPECT_TRUE(logs().contains("勝率は" + std::to_string(c.rate)));
            EXPECT_EQ(parlour->getOutcome() != PachiScene::OutcomeLoss, draw < c.rate);
            EXPECT_EQ(game()->getDay(), c.day + 1);
            EXPECT_EQ(game()->getItemCount("7"), c.lucky ? 1 : 0);  // not used up
        }
    }
}

TEST_F(PachiTest, OutcomesStoreTheirGainsBeforeAnythingShows) {
    struct Case {
        std::vector<int> draws;
        PachiScene::Outcome outcome;
        bool bigChance;
        int heartBefore, heartAfter;
        float hpBefore, hpAfter;
        int medalsWon;
        const char* result;
    };
    const char* win = "(Heart went up by 3.\nGot 5 medals.)";
    const char* bigWin = "(Energy recovered.\nHeart went up by 3.\nGot 10 medals.)";
    const char* loss = "(Not one smile all day.\nEnergy fell.)";
    // The third draw after a win, or the second after a loss, is tested at its border: below 40
    // for a win, 70 for a big win and 20 for a loss gives the big chance. Some rows also reach the
    // limits: heart stays at 255, energy 90 + 20 stops at 100 and 10 - 20 stops at 0.01.
    const Case cases[] = {
        {{0, 1, 39}, PachiScene::OutcomeWin, true, 10, 13, 50.f, 50.f, 5, win},
        {{49, 3, 40}, PachiScene::OutcomeWin, false, 255, 255, 50.f, 50.f, 5, win},
        {{0, 0, 69}, PachiScene::OutcomeBigWin, true, 10, 13, 50.f, 70.f, 10, bigWin},
        {{0, 0, 70}, PachiScene::OutcomeBigWin, false, 10, 13, 90.f, 100.f, 10, bigWin},
        {{50, 19}, PachiScene::OutcomeLoss, true, 10, 10, 50.f, 30.f, 0, loss},
        {{99, 20}, PachiScene::OutcomeLoss, false, 10, 10, 10.f, 0.01f, 0, loss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.draws[0]) + " " + std::to_string(c.draws[1]));
        // Day 5 has the plain rate of 50, which is why 49 wins and 50 loses in the rows above.
        game()->setDay(5);
        game()->setMedal(100);
        game()->setHeart(c.heartBefore);
        game()->setHp(c.hpBefore);
        visit(c.draws);
        EXPECT_EQ(parlour->getOutcome(), c.outcome);
        EXPECT_EQ(parlour->getBigChance(), c.bigChance);
        EXPECT_EQ(game()->getMedal(), 100 + c.medalsWon);
        EXPECT_EQ(game()->getHeart(), c.heartAfter);
        EXPECT_FLOAT_EQ(game()->getHp(), c.hpAfter);
        EXPECT_EQ(game()->getDay(), 6);
        // The top bar still shows what she came in with.
        EXPECT_EQ(labelText("dayLabel"), "Day 5");
        EXPECT_EQ(labelText("medalLabel"), "×100");
        EXPECT_FLOAT_EQ(parlour->getTopBar()->energyBar->getPhysicalPoint(), c.hpBefore);

        ASSERT_NE(box(), nullptr);
        const std::vector<std::string>& texts = box()->getTexts();
        // Stops here on a wrong count, since the checks below index up to 6.
        ASSERT_EQ(texts.size(), 7u);
        // The opening excitement follows the big chance and not the outcome: draws 50 and 19 lose
        // after a red-hot start.
        EXPECT_EQ(texts[2], c.bigChance ? "...Oh! Red-hot already!\nCome on, come on~!"
                                        : "...Oh! Almost a hit!\nCome on, come on~!");
        EXPECT_EQ(texts[3], c.outcome == PachiScene::OutcomeLoss ? "......A miss?!\nI'm not done yet~!"
                                                                 : "......A hit!\nKeep 'em coming!");
        EXPECT_EQ(texts[6], c.result);
        EXPECT_EQ(parlour->getResultText(), c.result);
    }
}

struct StoryCase {
    const char* language;
    int day;
    std::vector<int> draws;
    std::vector<std::string> texts;
    const char* sound;
    // The label's whole text in the case's language, counted from 20 medals: a win shows 25, a big
    // win 30.
    const char* medalsShown;
};

class PachiStory : public PachiTest, public ::testing::WithParamInterface<StoryCase> {};

// Each outcome appears once per language. Days 11 and 22 have matching digits and so get another
// second text than days 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    WinBigWinLoss, PachiStory,
    ::testing::Values(
        StoryCase{"ja", 11, {0, 2, 99},
                  {"〜パーラーJANJAN〜", "今日はゾロ目。\n勝負に来たわ！", "...お！リーチ！\n当たれ当たれ〜！",
                   "......当たったー！\nジャンジャンいこー！", "〜3時間後〜", "......勝利ー！\nそろそろかーえろ！",
                   "(心が3上がった。\nカネを5枚手に入れた。)"},
                  "pinpon.mp3", "25枚"},
        StoryCase{"ja", 3, {0, 0, 0},
                  {"〜パーラーJANJAN〜", "勝負に来たわ！\n気合い入れていくよ〜", "...お！いきなり激アツ！\n当たれ当たれ〜！",
                   "......当たったー！\nジャンジャンいこー！", "〜3時間後〜", "......大勝利ー！\n今日は焼肉だー！",
                   "(体力が回復した。\n心が3上がった。\nカネを10枚手に入れた。)"},
                  "pinpon.mp3", "30枚"},
        StoryCase{"ja", 4, {99, 99},
                  {"〜パーラーJANJAN〜", "勝負に来たわ！\n気合い入れていくよ〜", "...お！リーチ！\n当たれ当たれ〜！",
                   "......外れかい！\nまだまだやるよ〜！", "〜3時間後〜", "......クソ！\n二度と来るか、ボケ！",
                   "(その日彼女の笑顔を見たものは誰もいなかった。\n体力を消費しました。)"},
                  "buu.mp3", "20枚"},
        StoryCase{"en", 22, {99, 0},
                  {"~Parlor JANJAN~", "Matching digits today!\nI'm here to win!",
                   "...Oh! Red-hot already!\nCome on, come on~!", "......A miss?!\nI'm not done yet~!",
                   "~3 hours later~", "......Crap!\nNever coming back here!",
                   "(Not one smile all day.\nEnergy fell.)"},
                  "buu.mp3", "×20"},
        StoryCase{"en", 3, {0, 0, 0},
                  {"~Parlor JANJAN~", "I'm here to win!\nTime to get fired up~",
                   "...Oh! Red-hot already!\nCome on, come on~!", "......A hit!\nKeep 'em coming!",
                   "~3 hours later~", "......Huge win!\nIt's barbecue tonight!",
                   "(Energy recovered.\nHeart went up by 3.\nGot 10 medals.)"},
                  "pinpon.mp3", "×30"},
        StoryCase{"en", 4, {0, 2, 99},
                  {"~Parlor JANJAN~", "I'm here to win!\nTime to get fired up~",
                   "...Oh! Almost a hit!\nCome on, come on~!", "......A hit!\nKeep 'em coming!",
                   "~3 hours later~", "......I won!\nTime to head home~!", "(Heart went up by 3.\nGot 5 medals.)"},
                  "pinpon.mp3", "×25"}));

TEST_P(PachiStory, ThenTheTopBarCatchesUpThenHome) {
    const StoryCase& c = GetParam();
    setLanguage(c.language);
    game()->setDay(c.day);
    game()->setMedal(20);
    game()->setHp(50.f);
    audio().clear();
    visit(c.draws);
    EXPECT_EQ(audio().currentMusic(), "pachiya_bgm.mp3");
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getTexts(), c.texts);

    const std::string before = labelText("medalLabel");
    // Six taps lead from the first of the seven texts to the last; before each tap the bar must be
    // unchanged and the result sound unheard.
    for (int line = 0; line < 6; ++line) {
        waitForText();
        EXPECT_EQ(labelText("medalLabel"), before);
        EXPECT_EQ(count(c.sound), 0);
        tapAt({320.f, 568.f});
    }
    // Nothing waits for typing here, so the bar has to catch up as the last text starts.
    EXPECT_EQ(labelText("medalLabel"), c.medalsShown);
    EXPECT_EQ(count(c.sound), 1);
    // Wrapping one side in std::string compares the characters; two const char pointers would
    // compare addresses.
    EXPECT_EQ(count("coin.mp3"), c.sound == std::string("pinpon.mp3") ? 1 : 0);
    EXPECT_FLOAT_EQ(parlour->getTopBar()->energyBar->getPhysicalPoint(), game()->getHp());
    readAll();
    advance(0.35);
    EXPECT_EQ(runningSceneName(), "Game");
}

}  // namespace
