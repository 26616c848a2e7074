// A slot of a thousand players, as a crowded event would fill one: ranked, and shown on the leaderboard.
#include <benchmark/benchmark.h>

#include "core/profile.h"
#include "engine/render/canvas.h"
#include "online_screens/tournaments/leaderboard_rows.h"
#include "tournaments/ranking.h"

namespace puffmere {
namespace {

constexpr int players = 1000;

// Scores with ties, in the order the cloud returns them; the player somewhere in the middle.
std::vector<TournamentPlayersDetails> crowdedSlot() {
    std::vector<TournamentPlayersDetails> slot;
    for (int player = 0; player < players; ++player)
        slot.push_back({fmt::format("player-{}", player), (player * 7919) % 613, fmt::format("Player {}", player)});
    slot[players / 2].Unique_Id = profile().UniqueId = "me";
    return slot;
}

void RankASlot(benchmark::State& state) {
    const std::vector<TournamentPlayersDetails> slot = crowdedSlot();
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(rankSlot(slot));
}
BENCHMARK(RankASlot)->Unit(benchmark::kMicrosecond);

// The board made from its template, every row filled, and the frame that shows it.
void OpenTheLeaderboard(benchmark::State& state) {
    const std::vector<TournamentPlayersDetails> slot = crowdedSlot();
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
BENCHMARK(OpenTheLeaderboard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace puffmere
