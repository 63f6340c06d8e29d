/*
 * Keeps both stories as pairs of English and Japanese lines and turns the one asked for into a
 * list in a single language, picked line by line through Common::localize().
 */
#include "StoryData.h"

#include "Common.h"

namespace {

struct StoryLine {
    const char* english;
    const char* japanese;
};

// The order is the order of typing. StoryScene brings in the flyer when the line at index 2
// starts, so a line added or removed before it means changing kFlyerIndex there.
constexpr StoryLine kFirstGeneration[] = {
    {"...Oh no!\nI should not have choose that machine!", "...あ〜クソ！\nあの台全然出ないじゃない！"},
    {"I have no money...\nI can't pay rent!", "無一文になっちゃった。。\nこのままじゃ家賃払えなーい！"},
    {"...Hmm?\nIs this..?", "...ん？\nこれは...？"},
    {"Zwoop Championship？\nI can get a lot of prize money!", "ズウープ選手権..？\nえ！？賞金がこんなにもらえるの！？"},
    {"No choice but to particiate!", "この賞金があれば、もう一勝負できるじゃない！"},
    {"It has been left after 30 days!", "開催はちょうど30日後ね！\nそうとくれば、善は急げよ！"},
    {"I live in Zwoop!!!", "私、ズウープで生きていく！！"},
};

constexpr StoryLine kLaterGeneration[] = {
    {"(...After this,I attended the pachinko parlor.)",
     "(...その後、賞金を手にした私は負け分を取り返すべく、パーラーJANJANに通った。)"},
    {"(When completely body also declined,money was also gone.)", "(すっかり体も衰えた頃、財産もまた底を尽きた。)"},
    {"I have no money...\nI can't pay rent!", "クソ〜無一文になっちゃった。。\nこのままじゃ家賃払えなーい！"},
    {"Not be able to borrow any more money...", "これ以上借金もできないし、どうしようー。。"},
    {"..it can not be helped.", "..仕方ない。\nもういっちょ稼ぎに行くか。。"},
    {"I live in Zwoop!!!", "私、ズウープで生きていく！！"},
};

// The array's length is deduced as N, so a table can grow without a count to update.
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
