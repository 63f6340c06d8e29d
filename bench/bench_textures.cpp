// Asking the texture cache for a picture it already holds, as every sprite made
// from a file name does: with the full-size set, and with the half-size set, whose
// lookup also finds the picture's half-size copy.
#include <benchmark/benchmark.h>

#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Texture.h"

namespace {

void BM_AddImageAlreadyCached(benchmark::State& state) {
    zw::LogCapture quiet;
    zw::TextureCache& cache = zw::TextureCache::instance();
    cache.setHalfSet(state.range(0) != 0);
    const char* const kPictures[] = {"room.png", "shop.png", "Push_Gold_0.png", "alert_back.png"};
    for (const char* name : kPictures)
        if (!cache.addImage(name)) state.SkipWithError("a picture of the game is missing: run from the checkout");
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(cache.addImage(kPictures[i++ % 4]));
    state.SetLabel(state.range(0) ? "half-size set" : "full-size set");
    cache.removeAll();
    cache.setHalfSet(false);
}
BENCHMARK(BM_AddImageAlreadyCached)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
