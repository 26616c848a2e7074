// The session-start level sync of a player who has won every built-in level, on the embedded cloud and on an
// independent server over the signed client: once against a cloud that lacks the rows (all of them go up, 25 a batch),
// once against one that holds them (they are read back, page by page, and nothing goes up). Each iteration is a whole
// sync, frames included; the counters say how many requests it sent, and the label how many of each kind (the
// operation and its table).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "backend/level_sync.h"
#include "core/constants.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/core/paths.h"
#include "engine/storage/preferences.h"
#include "platform/cloud_seed.h"
#include "platform/curl_http.h"
#include "platform/embedded_cloud.h"
#include "platform/forwarding_tables.h"
#include "platform/remote_cloud.h"
#include "platform/test_server.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"

namespace puffmere {
namespace {

constexpr std::string_view player = "us-east-1:0f8b6c2e-1d3a-4b5c-9e7f-a1b2c3d4e5f6";

// A device on its own data folder whose player has won levels 1 to 4,334 and stands on 4,335, with consent, a type
// and an id, so that the sync sends nothing but its own requests.
void veteranDevice(const std::filesystem::path& data) {
    setDataFolder(data);
    prefs::GDPRComply.set(1);
    engine::StringPref{"InternetIPAddress"}.set("198.51.100.1");
    IpAddressManager::Instance().CheckForLocalUser();
    profile().UniqueId = player;
    LevelProgress& levels = gameData().levels;
    levels.Delete_All_Level_Data();
    for (int level = 1; level < Constants::InGameLevels; ++level) levels.Insert_Level_Data(level, 123'450 + level, 3);
    levels.CreateNode(Constants::InGameLevels);
    levels.GetLevelDetails();
    levels.Commit();
}

// The longest frame on the clock of the last sync, in milliseconds, as a player meets it: an answer's work is done in a
// frame, and what these frames without a display's pace wait for the cloud's commits and the writer is left out.
double longestFrame = 0;
// Called after every frame of a sync, for a record of requests that keeps only the latest.
std::function<void()> afterEachFrame;

// Runs frames until the sync and its upload have ended, in real time, as a server on the network answers.
bool sync() {
    GetUserLevelsData();
    longestFrame = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (isLevelSyncRunning()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        const auto began = std::chrono::steady_clock::now();
        const double waitedBefore = Application::unpacedWaitMs();
        Application::step();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
        longestFrame = std::max(longestFrame, took.count() - (Application::unpacedWaitMs() - waitedBefore));
        if (afterEachFrame) afterEachFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

void deleteLevelRows(TableStore& tables) {
    for (int first = 1; first <= Constants::InGameLevels; first += static_cast<int>(TableStore::batchLimit)) {
        BatchWrites writes;
        for (int level = first; level < first + static_cast<int>(TableStore::batchLimit); ++level)
            writes[std::string(levelTable)].push_back(
                {.deleteKey = Item{{"Unique_Id", std::string(player)}, {"LevelNo", AttributeValue(level)}}});
        bool answered = false;
        tables.batchWrite(writes, [&](BatchWriteResult) { answered = true; });
        while (!answered) Application::step();
    }
}

// The requests that a sync sent, by kind: the operation and its table.
using RequestKinds = std::map<std::string, size_t>;

struct Requests {
    std::function<RequestKinds()> take;
};

void syncLevels(benchmark::State& state, bool cloudHoldsThem, const Requests& requests) {
    TableStore& tables = tableStore();
    RequestKinds sent;
    double longest = 0;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        if (!cloudHoldsThem) deleteLevelRows(tables);
        requests.take();
        state.ResumeTiming();
        if (!sync()) state.SkipWithError("the sync did not end");
        state.PauseTiming();
        sent = requests.take();
        longest = std::max(longest, longestFrame);
        state.ResumeTiming();
    }
    size_t total = 0;
    std::string label;
    for (const auto& [kind, count] : sent) {
        total += count;
        label += (label.empty() ? "" : ", ") + kind + " " + std::to_string(count);
    }
    state.counters["requests"] = static_cast<double>(total);
    state.counters["longestFrameMs"] = longest;
    state.SetLabel(label);
}

// The embedded cloud's record of a request starts with its operation and its table.
RequestKinds kindsOf(const std::vector<std::string>& requests) {
    RequestKinds kinds;
    for (const std::string& request : requests) {
        const size_t operation = request.find(' ');
        const size_t table = operation == std::string::npos ? operation : request.find(' ', operation + 1);
        std::string kind = request.substr(0, table);
        while (!kind.empty() && kind.back() == ' ') kind.pop_back();
        ++kinds[kind];
    }
    return kinds;
}

void SyncLevelsOnTheEmbeddedCloud(benchmark::State& state) {
    static const engine::TemporaryFolder folder;
    setCloudFolder(folder.path() / "cloud");
    veteranDevice(folder.path() / "data");
    // The cloud keeps only its latest requests: they are counted frame by frame.
    static RequestKinds noted;
    const auto note = [] {
        for (const auto& [kind, count] : kindsOf(EmbeddedCloud::instance().takeRequests())) noted[kind] += count;
    };
    afterEachFrame = note;
    // The first sync sends every row up, so that the cloud holds them for the second case.
    sync();
    syncLevels(state, state.range(0) == 1, {[note] {
                   note();
                   return std::exchange(noted, {});
               }});
    afterEachFrame = {};
}
BENCHMARK(SyncLevelsOnTheEmbeddedCloud)->ArgName("cloudHoldsThem")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A table store that counts what passes through it.
class CountingTables : public ForwardingTables {
public:
    explicit CountingTables(std::unique_ptr<TableStore> inner) : ForwardingTables(*inner), owned_(std::move(inner)) {}
    using ForwardingTables::batchWrite, ForwardingTables::getItem, ForwardingTables::putItem, ForwardingTables::query,
        ForwardingTables::scan, ForwardingTables::updateItem;

    RequestKinds sent;

    void getItem(GetItemRequest request, Reply<GetItemResult> done) override {
        ++sent["GetItem " + request.table];
        ForwardingTables::getItem(std::move(request), std::move(done));
    }
    void putItem(PutItemRequest request, Reply<WriteResult> done) override {
        ++sent["PutItem " + request.table];
        ForwardingTables::putItem(std::move(request), std::move(done));
    }
    void updateItem(UpdateItemRequest request, Reply<WriteResult> done) override {
        ++sent["UpdateItem " + request.table];
        ForwardingTables::updateItem(std::move(request), std::move(done));
    }
    void query(QueryRequest request, Reply<PageResult> done) override {
        ++sent["Query " + request.table];
        ForwardingTables::query(std::move(request), std::move(done));
    }
    void scan(ScanRequest request, Reply<PageResult> done) override {
        ++sent["Scan " + request.table];
        ForwardingTables::scan(std::move(request), std::move(done));
    }
    void batchWrite(BatchWrites writes, Reply<BatchWriteResult> done) override {
        ++sent["BatchWriteItem"];
        ForwardingTables::batchWrite(std::move(writes), std::move(done));
    }

private:
    std::unique_ptr<TableStore> owned_;
};

void SyncLevelsOnAnIndependentServer(benchmark::State& state) {
    const auto servers = cloudServersFolder();
    if (servers.empty()) return state.SkipWithError("the independent servers are not installed (./check)");
    setenv("no_proxy", "*", 1);
    static const TestServer server({"node", (servers / "serve.js").string(), "tables", "{port}"});
    if (!server.running()) return state.SkipWithError("the table server does not start");
    static const std::unique_ptr<Http> http = makeCurlHttp();
    auto remote =
        std::make_unique<RemoteTableStore>(*http, std::make_shared<CredentialSource>(AwsCredentials{"bench", "bench"}),
                                           ServiceSettings{server.url(), "us-east-1"}, "bench_");
    auto counting = std::make_unique<CountingTables>(std::move(remote));
    CountingTables& counter = *counting;
    TableStorePort::install(std::move(counting));

    static const engine::TemporaryFolder folder;
    static const bool made = [&] {
        bool answered = false, ok = false;
        counter.createTable({std::string(levelTable), {"Unique_Id"}, {{"LevelNo", AttributeValue::Type::Number}}},
                            [&](CreateTableResult result) {
                                answered = true;
                                ok = result.ok() || result.error.fault == CloudFault::TableExists;
                            });
        while (!answered) Application::step();
        return ok;
    }();
    if (!made) return state.SkipWithError("the level table cannot be made");
    veteranDevice(folder.path() / "data");
    sync();
    syncLevels(state, state.range(0) == 1, {[&] { return std::exchange(counter.sent, {}); }});
    TableStorePort::install(nullptr);
}
BENCHMARK(SyncLevelsOnAnIndependentServer)
    ->ArgName("cloudHoldsThem")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace puffmere
