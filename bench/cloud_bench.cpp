// The embedded cloud answers within a frame: a friend's profile among a hundred thousand players, read through the
// secondary index, and a session's level rows read back by their key.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/paths.h"
#include "platform/cloud_seed.h"
#include "platform/embedded_cloud.h"
#include "platform/embedded_tables.h"
#include "prelude/prelude.h"

namespace puffmere {
namespace {

constexpr int players = 100'000;

const TableSchema profiles{"pf_userprofile", {"Unique_Id"}, {}, {{"FB_Id-index", {"FB_Id"}}}};

EmbeddedTables& filledTables() {
    static const engine::TemporaryFolder folder;
    static EmbeddedTables tables(folder.path() / "tables.sqlite");
    static const bool filled = [] {
        if (!tables.createTable(profiles).ok()) return false;
        for (int first = 0; first < players; first += static_cast<int>(TableStore::batchLimit)) {
            BatchWrites writes;
            for (int player = first; player < first + static_cast<int>(TableStore::batchLimit); ++player) {
                writes["pf_userprofile"].push_back({Item{{"Unique_Id", fmt::format("us-east-1:player-{:06}", player)},
                                                         {"FB_Id", fmt::format("{}", 10'000'000 + player)},
                                                         {"LastUnlockedLevel", player % 4335 + 1},
                                                         {"Gold", player % 900},
                                                         {"UserName", "Guest User"}}});
            }
            if (!tables.batchWrite(writes).ok()) return false;
        }
        return true;
    }();
    if (!filled) throw std::runtime_error("the bench's rows cannot be written");
    return tables;
}

void QueryAFriendAmongAHundredThousandPlayers(benchmark::State& state) {
    EmbeddedTables& tables = filledTables();
    int friendNumber = 0;
    for (auto _ : state) {
        const QueryRequest request{"pf_userprofile",
                                   "FB_Id-index",
                                   "FB_Id = :fb",
                                   {},
                                   {},
                                   {},
                                   {{":fb", fmt::format("{}", 10'000'000 + (friendNumber++ * 7919) % players)}}};
        const PageResult page = tables.query(request);
        if (page.items.size() != 1) state.SkipWithError("the friend was not found once");
    }
}
BENCHMARK(QueryAFriendAmongAHundredThousandPlayers)->Unit(benchmark::kMicrosecond);

// What the first request of a new player's first launch pays for: making the cloud's file and seeding it. Closing
// the file and removing the folder come at no launch, and are left out of the time.
void OpenANewCloud(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<engine::TemporaryFolder>();
        state.ResumeTiming();
        auto tables = std::make_unique<EmbeddedTables>(folder->path() / "tables.sqlite");
        seedCloud(*tables, folder->path());
        state.PauseTiming();
        if (!tables->schema("pf_userprofile")) state.SkipWithError("the cloud was not seeded");
        tables.reset();
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenANewCloud)->Unit(benchmark::kMillisecond);

// What a new player's frames pay for it now that the game starts it ahead of its first request: starting the thread
// that makes and seeds the cloud, and, in a later frame, taking the tables from it. The thread's own time, while the
// splash and the welcome show, is left out.
void OpenANewCloudAheadOfItsFirstRequest(benchmark::State& state) {
    const std::filesystem::path before = cloudFolder();
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<engine::TemporaryFolder>();
        setCloudFolder(folder->path());
        state.ResumeTiming();
        EmbeddedCloud::instance().openAhead();
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        state.ResumeTiming();
        EmbeddedTables& tables = EmbeddedCloud::instance().tables();
        state.PauseTiming();
        if (!tables.schema("pf_userprofile")) state.SkipWithError("the cloud was not seeded");
        setCloudFolder(before);
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenANewCloudAheadOfItsFirstRequest)->Unit(benchmark::kMillisecond)->Iterations(20);

// And every later launch: opening a seeded cloud.
void OpenASeededCloud(benchmark::State& state) {
    static const engine::TemporaryFolder folder;
    {
        EmbeddedTables tables(folder.path() / "tables.sqlite");
        seedCloud(tables, folder.path());
    }
    for (auto _ : state) {
        EmbeddedTables tables(folder.path() / "tables.sqlite");
        seedCloud(tables, folder.path());
    }
}
BENCHMARK(OpenASeededCloud)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace puffmere
