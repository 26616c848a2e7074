// The heaviest cascade that one move sets off, frame by frame: every frame's logic and draw list must fit in a
// fraction of the 16.7 ms that a frame has, however much is going on.
#include <benchmark/benchmark.h>

#include <numeric>

#include "bot/bot.h"
#include "drive/commands.h"
#include "drive/frame_profile.h"
#include "drive/level_play.h"
#include "engine/core/paths.h"
#include "engine/render/screen.h"
#include "engine/storage/safe_file.h"

namespace puffmere {
namespace {

// Late enough in the campaign that no lesson interrupts it.
constexpr int levelNumber = 1000;

// A new game, as the driver boots it, for a player who has reached that level.
void bootOnce() {
    static const bool booted = [] {
        static const engine::TemporaryFolder folder;
        engine::setDataFolder(folder.path());
        engine::setFileSyncing(false);
        bot::seedGameAndBot(1);
        Time::setWall(1773144000);
        Screen::setWindowSize(designSize);
        for (const std::string& line : {std::string("pref HelpPowerComboNormal int 1"),
                                        fmt::format("progress {}", levelNumber), std::string("wait 3")}) {
            const driver::Json answer = driver::run(line);
            if (!answer["ok"]) throw std::runtime_error(line + ": " + answer.dump());
        }
        return true;
    }();
    (void)booted;
}

struct Swap {
    CellPos from, to;
};
// Two butterflies clear the whole board; a butterfly and a wrapper make wrappers of a colour, which go off in turn.
constexpr std::array<Swap, 2> swaps{{{{4, 3}, {4, 4}}, {{4, 4}, {3, 4}}}};

// Each iteration opens the level anew and makes the same swap; what falls in differs, so each cascade runs its own way.
void TheHeaviestCascade(benchmark::State& state) {
    const Swap swap = swaps.at(static_cast<size_t>(state.range(0)));
    const std::optional<std::string> document = readFile(PUFFMERE_BENCH_FOLDER "/heaviest_cascade.xml");
    if (!document) return state.SkipWithError("the level is missing");
    bootOnce();
    driver::FrameCosts costs;
    for ([[maybe_unused]] auto _ : state) {
        driver::enterLevel(levelNumber, driver::LevelFile{"heaviest_cascade.xml", *document});
        driver::settle();
        const driver::FrameProfile profile;
        driver::swipe(swap.from, swap.to);
        driver::settle();
        costs.add(profile.costs());
        const std::vector<double>& times = profile.costs().milliseconds;
        state.SetIterationTime(std::accumulate(times.begin(), times.end(), 0.0) / 1000);
    }
    const driver::FrameFigures figures = driver::summarise(std::move(costs));
    state.counters["frames"] = static_cast<double>(figures.frames);
    state.counters["p99 ms"] = figures.p99Ms;
    state.counters["worst ms"] = figures.worstMs;
    state.counters["draw calls"] = static_cast<double>(figures.mostDrawCalls);
    state.counters["median pixels"] = figures.medianPixels;
    state.counters["most pixels"] = figures.mostPixels;
}
BENCHMARK(TheHeaviestCascade)
    ->ArgName("swap")
    ->DenseRange(0, swaps.size() - 1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace puffmere
