// What rasterising one letter costs, by its size and its outline: the glyph atlas counts a frame's letters by it.
#include <benchmark/benchmark.h>

#include <string_view>

#include "engine/sdl/font.h"

namespace engine {
namespace {

// Round letters and straight ones, wide and narrow, with and without descenders: the score's digits and the praise.
constexpr std::u32string_view letters = U"0123456789AaBbeGgMmoWwy!";

// Arguments: the size in pixels, the outline as hundredths of it (0 for a plain letter), and 1 where the letter before,
// plain or outlined as this one, was of another size, as the first letter of a text is: the typeface is then set to the
// size anew.
void RasteriseALetter(benchmark::State& state) {
    const int pixels = static_cast<int>(state.range(0));
    const int outline = state.range(1) > 0 ? std::max(1, static_cast<int>(pixels * state.range(1) / 100)) : 0;
    const bool newSize = state.range(2) != 0;
    std::size_t next = 0;
    for ([[maybe_unused]] auto _ : state) {
        if (newSize) {
            state.PauseTiming();
            benchmark::DoNotOptimize(font::rasterise(letters[next], pixels + 1, outline));
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(font::rasterise(letters[next], pixels, outline));
        next = (next + 1) % letters.size();
    }
    state.counters["outline"] = outline;
}
BENCHMARK(RasteriseALetter)
    ->ArgsProduct({{8, 11, 16, 23, 32, 45, 64, 91, 128, 181, 256}, {0, 6, 12, 18}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
