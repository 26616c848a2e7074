// Slots of a thousand players and more, as crowded events fill them: ranked, shown on the leaderboard, and scrolled.
#include <benchmark/benchmark.h>

#include "core/profile.h"
#include "drive/frame_profile.h"
#include "engine/render/canvas.h"
#include "engine/ui/scroll_view.h"
#include "online_screens/tournaments/leaderboard_rows.h"
#include "tournaments/ranking.h"

namespace puffmere {
namespace {

// Scores with ties, in the order the cloud returns them; the player somewhere in the middle.
std::vector<TournamentPlayersDetails> crowdedSlot(int players) {
    std::vector<TournamentPlayersDetails> slot;
    slot.reserve(players);
    for (int player = 0; player < players; ++player)
        slot.push_back({fmt::format("player-{}", player), (player * 7919) % 613, fmt::format("Player {}", player)});
    slot[players / 2].Unique_Id = profile().UniqueId = "me";
    return slot;
}

void RankASlot(benchmark::State& state) {
    const std::vector<TournamentPlayersDetails> slot = crowdedSlot(1000);
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(rankSlot(slot));
}
BENCHMARK(RankASlot)->Unit(benchmark::kMicrosecond);

// The board made from its template, every row filled, and the frame that shows it: the frame in which the slot's list
// arrives.
void OpenTheLeaderboard(benchmark::State& state) {
    const std::vector<TournamentPlayersDetails> slot = crowdedSlot(static_cast<int>(state.range(0)));
    const Ref<Object> stage = Object::create("Stage");
    stage->add<Canvas>();
    for ([[maybe_unused]] auto _ : state) {
        const std::vector<RankedEntry> ranked = rankSlot(slot);
        Object& board = instantiate("Tournament/Board", stage);
        board.get<LeaderboardRows>().fill(ranked, {.nameCut = 20, .ownTotal = 300});
        Application::step();
        state.PauseTiming();
        board.destroy();
        Application::step();
        state.ResumeTiming();
    }
    stage->destroy();
}
BENCHMARK(OpenTheLeaderboard)->Arg(1000)->Arg(5000)->Arg(30000)->Unit(benchmark::kMillisecond);

// A fling from the top of the list to its bottom and back, a frame at a time, each painted as the window paints it:
// the longest frame on the clock.
void ScrollTheLeaderboard(benchmark::State& state) {
    const std::vector<TournamentPlayersDetails> slot = crowdedSlot(static_cast<int>(state.range(0)));
    const Ref<Object> stage = Object::create("Stage");
    stage->add<Canvas>();
    Object& board = instantiate("Tournament/Board", stage);
    board.get<LeaderboardRows>().fill(rankSlot(slot), {.nameCut = 20, .ownTotal = 300});
    Application::step();
    engine::ScrollView& view = board.get<engine::ScrollView>("View");
    constexpr int frames = 60;
    driver::FrameCosts costs;
    for ([[maybe_unused]] auto _ : state) {
        const driver::FrameProfile profile;
        for (int frame = 0; frame <= 2 * frames; ++frame) {
            view.setNormalized(static_cast<float>(std::abs(frames - frame)) / frames);
            Application::step();
        }
        costs.add(profile.costs());
    }
    const driver::FrameFigures figures = driver::summarise(std::move(costs));
    state.counters["worst ms"] = figures.worstMs;
    state.counters["worst clock ms"] = figures.worstClockMs;
    board.destroy();
    stage->destroy();
    Application::step();
}
BENCHMARK(ScrollTheLeaderboard)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace puffmere
