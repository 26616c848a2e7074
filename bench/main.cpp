// puffmere-bench: the game's benchmarks. The whole run keeps to a temporary folder of its own: a benchmark that
// chooses no data folder, or reaches the cloud before choosing one, must never fall back to the data of the player
// who runs it.
#include <benchmark/benchmark.h>

#include "engine/core/paths.h"

int main(int argc, char** argv) {
    // Static, so that it goes after the cloud and the writers, which the benchmarks leave open, have closed in it.
    static const engine::TemporaryFolder data;
    engine::setDataFolder(data.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
