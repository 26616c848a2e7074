// Saving happens in the middle of play, so even a veteran's progress has to be written within a frame.

#include <benchmark/benchmark.h>

#include "app/core/constants.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "save/level_progress.h"

namespace puffmere {
namespace {

void SaveProgressAtTheLastLevel(benchmark::State& state) {
    static const engine::TemporaryFolder folder;
    engine::setDataFolder(folder.path());
    engine::setFileSyncing(true);
    LevelProgress levels;
    for (int level = 1; level <= Constants::InGameLevels; ++level) levels.Insert_Level_Data(level, 123'450, 3);

    for (auto _ : state) {
        if (!levels.Commit()) state.SkipWithError("the file was not written");
    }
}
BENCHMARK(SaveProgressAtTheLastLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace puffmere
