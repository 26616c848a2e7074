// The map holds only the episodes in view, so a veteran's must cost what a newcomer's does.
#include <benchmark/benchmark.h>

#include "core/constants.h"
#include "map_stage.h"

namespace puffmere {
namespace {

void OpenTheMapAtLevel(benchmark::State& state) {
    const MapStage stage(static_cast<int>(state.range(0)));
    for ([[maybe_unused]] auto _ : state) {
        stage.openMap().object().destroy();
        Application::step();
    }
}
BENCHMARK(OpenTheMapAtLevel)->Arg(1)->Arg(Constants::InGameLevels)->Unit(benchmark::kMicrosecond);

// A frame, drawn, of a quick scroll to and fro over the nine landscapes at the player's end of the map.
void ScrollTheMapAtLevel(benchmark::State& state) {
    const MapStage stage(static_cast<int>(state.range(0)));
    int mostObjects = 0;
    scrollToAndFro(state, stage.openMap().episodeScroll(),
                   [&] { mostObjects = std::max(mostObjects, Object::count()); });
    state.counters["most objects"] = mostObjects;
    state.counters["draw calls"] = static_cast<double>(paintFrame().batches.size());
}
BENCHMARK(ScrollTheMapAtLevel)->Arg(1)->Arg(Constants::InGameLevels)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace puffmere
