// Saving happens in the middle of play, so even a veteran's progress has to be written within a frame. Each round
// raises the last level's best score, as a better win there does, so that every save writes the file and its copy
// rather than finding them unchanged.

#include <benchmark/benchmark.h>

#include "core/constants.h"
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

    int score = 123'450;
    for (auto _ : state) {
        levels.Insert_Level_Data(Constants::InGameLevels, ++score, 3);
        if (!levels.Commit()) state.SkipWithError("the file was not written");
    }
}
BENCHMARK(SaveProgressAtTheLastLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace puffmere
