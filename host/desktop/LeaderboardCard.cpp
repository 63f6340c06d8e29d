/*
 * Builds the leaderboard screen in one pass from a table of bests and the looks that say how to
 * write them. create makes the node and hands it to build, which sets up the keys and the dimmed
 * panel, then adds the title, the rows and the close button. Nothing is refreshed afterwards: the
 * card keeps neither map, and new scores need a new card. The same close callback serves the keys
 * and the button.
 */
#include "LeaderboardCard.h"

#include <algorithm>
#include <cstdio>

#include "CardKit.h"
#include "host/DesktopHost.h"
#include "zw/ColorLayer.h"
#include "zw/DrawNode.h"
#include "zw/Label.h"
#include "zw/Menu.h"

namespace host {
namespace {

// Rows beyond this many would leave the panel; the file rarely holds more than one.
constexpr std::size_t kMostRows = 6;

// A board's score when the game has not said how to write it.
std::string plainScore(float score) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(score));
    return buf;
}

}  // namespace

LeaderboardCard* LeaderboardCard::create(const zw::Size& screen, const std::map<std::string, float>& bests,
                                         const Looks& looks, std::function<void()> onClose) {
    // The card is autoreleased, so the caller has to add it to a parent or retain it to keep it.
    auto* c = new LeaderboardCard();
    c->autorelease();
    c->build(screen, bests, looks, std::move(onClose));
    return c;
}

void LeaderboardCard::build(const zw::Size& screen, const std::map<std::string, float>& bests, const Looks& looks,
                            std::function<void()> onClose) {
    // Both keys get copies of `onClose`; the original is still needed, as it is moved into the
    // button at the end.
    card::modalKeys(this, onClose, onClose);
    const float h = screen.height;
    zw::Node* box = card::dimmedPanel(this, screen);
    const zw::Size panel = box->getContentSize();

    const float pw = panel.width, ph = panel.height;
    const zw::Color4B ink(40, 40, 48, 255), grey(120, 120, 130, 255), gold(214, 150, 20, 255);
    zw::Label* title = card::text(card::localized("Leaderboard", "ランキング"), h * 0.04f, pw * 0.9f, ink);
    title->setPosition(pw / 2.f, ph * 0.88f);
    box->addChild(title);

    if (bests.empty()) {
        zw::Label* none = card::text(card::localized("No records yet.", "まだ記録がありません。"), h * 0.026f,
                                     pw * 0.86f, grey);
        none->setPosition(pw / 2.f, ph * 0.55f);
        box->addChild(none);
    }
    // One row per board between the title and the button: its name above, the best height below.
    const std::size_t rows = std::max<std::size_t>(1, std::min(bests.size(), kMostRows));
    const float step = ph * 0.5f / static_cast<float>(rows);
    // Rows share the band from 0.76 down to 0.26 of the panel's height, and `y` is the middle of a
    // row. Two boards give a step of 0.25, with middles at 0.635 and 0.385.
    float y = ph * 0.76f - step / 2.f;
    std::size_t shown = 0;
    for (const auto& [id, best] : bests) {
        // The map is sorted by id, so with more than six boards the first six ids are shown, not
        // the highest scores. The count is compared before it grows, so the seventh pass breaks.
        if (shown++ == kMostRows) break;
        const auto look = looks.find(id);
        const bool described = look != looks.end();
        const std::string boardTitle = described ? card::localized(look->second.english, look->second.japanese) : id;
        // A look may carry a title but no score writer; the score then falls back to two decimals.
        // A board with no look shows its raw id, smaller and in grey.
        const std::string scoreText =
            described && look->second.scoreText ? look->second.scoreText(best) : plainScore(best);
        zw::Label* name = card::text(boardTitle, h * (described ? 0.024f : 0.018f), pw * 0.86f, described ? ink : grey);
        name->setPosition(pw / 2.f, y + step * 0.22f);
        box->addChild(name);
        zw::Label* score = card::text(scoreText, h * 0.034f, 0.f, gold);
        score->setPosition(pw / 2.f, y - step * 0.12f);
        box->addChild(score);
        y -= step;
    }

    zw::MenuItem* close = card::button(card::localized("Close", "閉じる"), zw::Size(pw * 0.4f, ph * 0.13f),
                                       zw::Color4B(170, 170, 180, 255), zw::Color4B(255, 255, 255, 255), DesktopHost::kLeaderboardCloseName,
                                       std::move(onClose));
    close->setPosition(pw * 0.5f, ph * 0.12f);
    box->addChild(card::menuOf(close));
}

}  // namespace host
