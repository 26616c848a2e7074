// Saving happens in the middle of play: the frame makes a veteran's progress into its enciphered text, and the writer
// puts it on the disk away from the frame. Each round raises the last level's best score, as a better win there does,
// so that every save writes the file and its copy rather than finding them unchanged: the frame's share, and the
// whole save until the disk has it.

#include <benchmark/benchmark.h>

#include "core/constants.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "save/level_progress.h"

namespace puffmere {
namespace {

// A veteran's progress saved, each save raising one level's best: the last level's, as a win does, or the first's, as
// what the title counts on the session's level does (the first login's coins).
void saveProgress(benchmark::State& state, int changed) {
    static const engine::TemporaryFolder folder;
    engine::setDataFolder(folder.path());
    engine::setFileSyncing(true);
    LevelProgress levels;
    for (int level = 1; level <= Constants::InGameLevels; ++level) levels.Insert_Level_Data(level, 123'450, 3);

    const bool untilOnTheDisk = state.range(0) != 0;
    int score = 123'450;
    for (auto _ : state) {
        levels.Insert_Level_Data(changed, ++score, 3);
        if (!levels.Commit()) state.SkipWithError("the file was not written");
        if (untilOnTheDisk) engine::finishWrites();
    }
    engine::finishWrites();
    if (engine::savingHasFailed()) state.SkipWithError("the file was not written");
}
void SaveProgressAtTheLastLevel(benchmark::State& state) { saveProgress(state, Constants::InGameLevels); }
void SaveProgressAtTheFirstLevel(benchmark::State& state) { saveProgress(state, 1); }
BENCHMARK(SaveProgressAtTheLastLevel)->ArgName("untilOnTheDisk")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveProgressAtTheFirstLevel)->ArgName("untilOnTheDisk")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace puffmere
