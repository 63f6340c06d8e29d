/*
 * Turns the shared game state into one line of text and appends that line to a log whenever it
 * differs from the last one written. The fields come in a fixed order, so comparing two states is
 * a plain string comparison. A log has to be opened before note() writes anything; until then, or
 * after a failed open, note() returns at once.
 */
#include "autoplay/SaveState.h"

#include <cstdio>

#include "DataManager.h"
#include "zw/Log.h"

namespace autoplay {

std::string describeSave() {
    DataManager* g = DataManager::sharedManager();
    // Nine significant digits tell two different float values apart, so even a tiny change of hp
    // or score gives a new line.
    std::string s = zw::format("day=%d hp=%.9g heart=%d tech=%d power=%d medal=%d remodel=%d shop=%d reborn=%d "
                               "score=%.9g best=%.9g sound=%d review=%d calendar=",
                               g->getDay(), static_cast<double>(g->getHp()), g->getHeart(), g->getTech(),
                               g->getPower(), g->getMedal(), static_cast<int>(g->getRemodel()),
                               static_cast<int>(g->getShop()), g->getRebornCount(),
                               static_cast<double>(g->getScore()), static_cast<double>(g->getBestScore()),
                               g->getStopSound() ? 0 : 1, g->getReview() ? 1 : 0);
    const zw::ValueMap& calendar = g->getDayEvents();
    for (int d = 1; d <= DataManager::kDaysPerGeneration; ++d) {
        // A day without an entry is written as -1, which keeps each day at its own place in the
        // list.
        auto it = calendar.find(std::to_string(d));
        s += zw::format(d == 1 ? "%d" : ",%d", it == calendar.end() ? -1 : it->second.asInt());
    }
    s += " items=";
    bool first = true;
    for (const auto& [id, count] : g->getItemCounts()) {
        s += zw::format(first ? "%s:%d" : ",%s:%d", id.c_str(), count.asInt());
        first = false;
    }
    return s;
}

bool StateLog::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) zw::log("autoplay: cannot write the states to %s", path.c_str());
    return file_ != nullptr;
}

StateLog::~StateLog() {
    if (file_) std::fclose(file_);
}

void StateLog::note() {
    if (!file_) return;
    std::string now = describeSave();
    // last_ starts empty and a described state never is, so the first call on an open log writes.
    if (now == last_) return;
    last_ = std::move(now);
    std::fputs(last_.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

}  // namespace autoplay
