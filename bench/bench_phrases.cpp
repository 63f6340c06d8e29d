// Japanese line breaking by phrases: reading res/phrases.plist (once, at the first
// Japanese text a label wraps), a lookup per text the labels wrap (a text as it is,
// a template's text with its fields filled in, a text the book does not know, which
// tries every template), and the layout of a message-box text with and without its
// phrases, against a fixed-pitch measure.
#include <benchmark/benchmark.h>

#include "PhraseBook.h"
#include "render/text_layout.h"
#include "render/text_utf8.h"
#include "zw/Log.h"

namespace {

void BM_PhraseBookLoad(benchmark::State& state) {
    zw::LogCapture quiet;
    for (auto _ : state) {
        PhraseBook book;
        benchmark::DoNotOptimize(book.load(PhraseBook::kFile));
        state.counters["entries"] = static_cast<double>(book.size());
    }
}
BENCHMARK(BM_PhraseBookLoad)->Unit(benchmark::kMillisecond);

void BM_PhraseLookup(benchmark::State& state) {
    static const char* const kTexts[] = {
        "説明を見てからプレイするタイプの人は設定メニューからプレイ方法を見てね。",  // as it is
        "(体力が回復した。\n心が3上がった。\nカネを10枚手に入れた。)",          // a template's
        "この文はどの項目にもない、知らない文です。",                              // unknown
    };
    zw::LogCapture quiet;
    PhraseBook book;
    book.load(PhraseBook::kFile);
    const char* text = kTexts[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(book.getPhrases(text));
}
BENCHMARK(BM_PhraseLookup)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_LayoutMessage(benchmark::State& state) {
    const std::string text = "(その日彼女の笑顔を見たものは誰もいなかった。\n体力を消費しました。)";
    const std::u32string chars = zw::text::toUtf32(text);
    zw::text::PhraseMarks marks;
    if (state.range(0) == 1) {
        zw::LogCapture quiet;
        PhraseBook book;
        book.load(PhraseBook::kFile);
        const zw::TextPhrases phrases = book.getPhrases(text);
        const std::vector<zw::text::DecodedChar> decoded = zw::text::decodeUtf8(text);
        marks.assign(chars.size(), zw::text::PhraseMark::None);
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            for (std::size_t s : phrases.starts)
                if (s == decoded[i].byte) marks[i] = zw::text::PhraseMark::Start;
            for (std::size_t c : phrases.cuts)
                if (c == decoded[i].byte && marks[i] == zw::text::PhraseMark::None) marks[i] = zw::text::PhraseMark::Cut;
        }
    }
    zw::text::GlyphMeasure measure;
    measure.advance = [](char32_t c) { return c < 0x80 ? 40.f : 77.f; };
    for (auto _ : state) benchmark::DoNotOptimize(zw::text::layoutText(chars, 1015.f, measure, marks));
    state.SetLabel(state.range(0) == 1 ? "by phrase" : "by character");
}
BENCHMARK(BM_LayoutMessage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
