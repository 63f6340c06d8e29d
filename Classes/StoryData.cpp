/*
 * Holds both openings as constant tables of English and Japanese pairs and, on request, turns the
 * chosen one into a vector of strings in the player's language, one per entry and in table order.
 */
#include "StoryData.h"

#include "Common.h"

namespace {

struct StoryLine {
    const char* english;
    const char* japanese;
};

// Position counts here: StoryScene brings in its flyer when the line at index 2, the third, starts
// typing, so a line inserted above that one needs kFlyerIndex raised with it.
constexpr StoryLine kFirstGeneration[] = {
    {"...Argh, crap!\nThis machine won't pay out at all!", "...あ〜クソ！\nあの台全然出ないじゃない！"},
    {"I'm flat broke...\nAt this rate I can't pay the rent!", "無一文になっちゃった。。\nこのままじゃ家賃払えなーい！"},
    {"...Hm?\nWhat's this...?", "...ん？\nこれは...？"},
    {"Zwoop Championship...?\nWait, the prize money is THIS much?!", "ズウープ選手権..？\nえ！？賞金がこんなにもらえるの！？"},
    {"With a prize like that,\nI could have one more go at the machines!", "この賞金があれば、もう一勝負できるじゃない！"},
    {"It's in exactly 30 days!\nNo time to lose, then!", "開催はちょうど30日後ね！\nそうとくれば、善は急げよ！"},
    {"Zwoop is my life now!!!", "私、ズウープで生きていく！！"},
};

constexpr StoryLine kLaterGeneration[] = {
    {"(...Prize money in hand,\nI haunted Parlor JANJAN\nto win back my losses.)",
     "(...その後、賞金を手にした私は負け分を取り返すべく、パーラーJANJANに通った。)"},
    {"(By the time my body had gone soft, my money had run dry too.)", "(すっかり体も衰えた頃、財産もまた底を尽きた。)"},
    {"Crap... I'm flat broke...\nAt this rate I can't pay the rent!", "クソ〜無一文になっちゃった。。\nこのままじゃ家賃払えなーい！"},
    {"No more loans, either...\nWhat do I do now...", "これ以上借金もできないし、どうしようー。。"},
    {"..Can't be helped.\nGuess I'll go earn it all over again...", "..仕方ない。\nもういっちょ稼ぎに行くか。。"},
    {"Zwoop is my life now!!!", "私、ズウープで生きていく！！"},
};

// N is deduced from the array, 7 for the first table and 6 for the second, so a line can be added
// without updating a count.
template <std::size_t N>
std::vector<std::string> localized(const StoryLine (&lines)[N]) {
    std::vector<std::string> out;
    out.reserve(N);
    for (const StoryLine& line : lines) out.push_back(Common::localize(line.english, line.japanese));
    return out;
}

}  // namespace

std::vector<std::string> StoryData::retunStoryTexts(StoryType type) {
    if (type == StoryTypeFirstGeneration) return localized(kFirstGeneration);
    return localized(kLaterGeneration);
}
