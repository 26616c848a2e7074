// Devices of one account that save its row at the same moment, each on a data folder and a computer of its own, all on
// one cloud: the embedded one, and the independent table server. Two and three launches are fed their lines in lock
// step, a few frames of each a turn, so that their reads and saves of the row cross in one order on every machine and
// at every load, or run free beside each other; some are killed at a counted frame or at a named point of the sign-in
// and launched again. However their saves cross, every device and the row come to the balance that the same steps
// give one after the other, the row's balance is what its ledger says, and the row's level never goes down.
#include <fmt/ranges.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "backend/coins/coin_rules.h"
#include "engine/core/paths.h"
#include "platform/cloud_backends.h"
#include "platform/test_server.h"
#include "support/drive.h"
#include "support/kills.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view sync = "tutorials off\nwait 3\ntap btn-play\nwait 6\nclose\n";
constexpr std::string_view signIn = "login acct\nwait 8\n";
constexpr std::string_view account = "acct";

// A refill of the lives on the level that the device stands on, for 10 coins.
std::string refillAt(int level) {
    return fmt::format(
        "tutorials off\nwait 3\nepisode normal\nlives 0\ntap Level-{}\nwait 1\ntap btn-reloadlife\nwait 2\n", level);
}

// The cloud of one try: a folder of its own, reached by the tables or by the proxy, or tables of its own on the
// independent server.
class SharedCloud {
public:
    SharedCloud(const CloudServers* servers, bool byTheProxy) : servers_(servers), byTheProxy_(byTheProxy) {
        static int tries = 0;
        prefix_ = fmt::format("at_once_{}_", ++tries);
        if (servers_) EXPECT_TRUE(operatorSays("cloud seed\n").value("ok", false));
        EXPECT_TRUE(operatorSays("cloud delete pf_gift_tournament_details Id=1\n").value("ok", false));
    }

    // What a launch on `data` is told, the folder prepared for this cloud.
    std::vector<std::string> options(const fs::path& data) const {
        if (byTheProxy_) std::ofstream(data / "cloud-settings.json") << R"({"web": {"road": "proxy"}})";
        if (!servers_) return {"--cloud-dir", folder_.path().string()};
        const Json settings = {
            {"backend", "remote"},
            {"tables", {{"endpoint", servers_->tables->url()}, {"region", "us-east-1"}, {"prefix", prefix_}}},
            {"storage", {{"endpoint", servers_->storage->url()}, {"region", "us-east-1"}, {"pathStyle", true}}},
            {"credentials", {{"accessKeyId", "S3RVER"}, {"secretAccessKey", "S3RVER"}}}};
        std::ofstream(data / "cloud-settings.json") << settings.dump();
        return {};
    }
    // The same, as one line.
    std::string optionsLine(const fs::path& data) const { return fmt::format("{}", fmt::join(options(data), " ")); }

    Json operatorSays(const std::string& script) const {
        const std::vector<Json> answers = driveProgram(operator_.path(), script, optionsLine(operator_.path()));
        return answers.empty() ? Json::object() : answers.back();
    }

    // The account's one row.
    Json accountRow() const {
        const Json rows = operatorSays(fmt::format("cloud rows pf_userprofile FB_Id={}\n", account))["rows"];
        EXPECT_EQ(rows.size(), 1u) << rows.dump();
        return rows.empty() ? Json::object() : rows[0];
    }

private:
    const CloudServers* servers_;
    bool byTheProxy_;
    std::string prefix_;
    TemporaryFolder folder_, operator_;
};

// What the row's ledger comes to, by the coins' own rules: its base, with what its credits and debits count.
int ledgerOf(const Json& row) {
    const auto entries = [&](const char* name) {
        CoinCredits read;
        if (row.contains(name))
            for (const auto& [id, coins] : row[name].items()) read.emplace(id, coins.get<int>());
        return read;
    };
    return std::max(row.value("CoinBase", 0) + counted(entries("CoinCredits"), entries("CoinDebits")).balance, 0);
}

struct Device {
    std::string name;
    TemporaryFolder folder;
};

// One launch's part of a moment when several play at once: its script and where it dies.
struct Part {
    Device* device;
    std::string script;
    Kill kill{};
};

// Each line of a script, its waits cut into `frames` frames each, so that launches fed in turn cross a few frames at a
// time.
std::vector<std::string> linesOf(std::string_view script, int frames) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(script)};
    for (std::string line; std::getline(in >> std::ws, line);) {
        if (!line.starts_with("wait ") || frames == 0) {
            lines.push_back(line);
            continue;
        }
        const long total = std::lround(std::stod(line.substr(5)) * engine::Time::framesPerSecond);
        for (long left = total; left > 0; left -= frames)
            lines.push_back(fmt::format(
                "wait {}", static_cast<double>(std::min<long>(left, frames)) / engine::Time::framesPerSecond));
    }
    return lines;
}

class Devices {
public:
    Devices(const CloudServers* servers, bool byTheProxy) : cloud(servers, byTheProxy) {}

    Device& operator[](const std::string& name) {
        for (auto& device : devices_)
            if (device->name == name) return *device;
        devices_.push_back(std::make_unique<Device>());
        devices_.back()->name = name;
        return *devices_.back();
    }

    std::vector<std::string> launchOptions(Device& device) const {
        std::vector<std::string> options{"--machine", device.name};
        std::ranges::copy(cloud.options(device.folder.path()), std::back_inserter(options));
        return options;
    }

    // Plays the script in one launch of the device, alone; the balance and level that it shows at the end.
    Json play(const std::string& name, std::string_view script) {
        Device& device = (*this)[name];
        DriveLaunch launch(device.folder.path(), launchOptions(device));
        for (const std::string& line : linesOf(script, 0))
            EXPECT_TRUE(launch.say(line).has_value()) << name << ": " << line;
        const Json state = launch.say("state").value_or(Json::object());
        EXPECT_EQ(launch.end(), 0) << name;
        record_ += fmt::format("  {} alone: {} coins, level {}\n", name, state.value("coins", -1),
                               state.value("unlocked", -1));
        return state;
    }

    // Plays each part in a launch of its own, all at once: fed in lock step, `frames` frames of each a turn in the
    // order given, or with none each as fast as it goes, in a thread of its own.
    void atOnce(std::vector<Part> parts, int frames) {
        std::vector<std::unique_ptr<DriveLaunch>> launches;
        for (const Part& part : parts)
            launches.push_back(
                std::make_unique<DriveLaunch>(part.device->folder.path(), launchOptions(*part.device), part.kill));
        if (frames > 0) {
            std::vector<std::vector<std::string>> lines;
            for (const Part& part : parts) lines.push_back(linesOf(part.script, frames));
            for (size_t turn = 0, left = parts.size(); left > 0; ++turn) {
                left = 0;
                for (size_t at = 0; at < parts.size(); ++at)
                    if (turn < lines[at].size() && !launches[at]->dead()) {
                        launches[at]->say(lines[at][turn]);
                        ++left;
                    }
            }
        } else {
            std::vector<std::thread> threads;
            for (size_t at = 0; at < parts.size(); ++at)
                threads.emplace_back([&, at] {
                    for (const std::string& line : linesOf(parts[at].script, 0))
                        if (!launches[at]->say(line)) break;
                });
            for (std::thread& thread : threads) thread.join();
        }
        for (size_t at = 0; at < parts.size(); ++at) {
            launches[at]->end();
            record_ +=
                fmt::format("  {} at once{}\n", parts[at].device->name, launches[at]->diedOnItsOwn() ? ", killed" : "");
        }
    }

    // Every device syncs in turn, and then the first again: each shows `due`, and so does the row, whose ledger says
    // the same and whose level is `level`.
    void allSyncedAt(const std::vector<std::string>& order, int due, int level) {
        for (const std::string& name : order) play(name, sync);
        for (const std::string& name : order) {
            const Json state = play(name, sync);
            EXPECT_EQ(state.value("coins", -1), due) << name << "\n" << record_;
            EXPECT_EQ(state.value("unlocked", -1), level) << name << "\n" << record_;
        }
        const Json row = cloud.accountRow();
        EXPECT_EQ(row.value("Gold", -1), due) << row.dump() << "\n" << record_;
        EXPECT_EQ(ledgerOf(row), due) << row.dump() << "\n" << record_;
        EXPECT_EQ(row.value("LastUnlockedLevel", -1), level) << row.dump() << "\n" << record_;
    }

    // The row's balance is its ledger's, and its level is not below `level`.
    void rowHolds(int level) {
        const Json row = cloud.accountRow();
        EXPECT_EQ(row.value("Gold", -1), ledgerOf(row)) << row.dump() << "\n" << record_;
        EXPECT_GE(row.value("LastUnlockedLevel", -1), level) << row.dump() << "\n" << record_;
    }

    SharedCloud cloud;

private:
    std::vector<std::unique_ptr<Device>> devices_;
    std::string record_;
};

// How the launches that play at once cross: a few frames of each a turn in lock step (none: free), which of them
// starts, and where they die.
struct Crossing {
    int frames;
    bool reversed;
    std::int64_t killFrame = 0;
    const char* killPoint = nullptr;
    // The account's own device syncs beside the two.
    bool three = false;

    std::string name() const {
        return fmt::format("{}{}{}{}{}", frames > 0 ? fmt::format("{} frames a turn", frames) : "free",
                           three ? ", three at once" : "", reversed ? ", the last first" : "",
                           killFrame > 0 ? fmt::format(", killed at frame {}", killFrame) : "",
                           killPoint ? fmt::format(", killed at {}", killPoint) : "");
    }
};

// The parts in the crossing's order, with the sync of `third` (the account's own device) where three play at once.
std::vector<Part> inOrder(std::vector<Part> parts, const Crossing& crossing, Device* third = nullptr) {
    if (crossing.three && third) parts.push_back({third, std::string(sync)});
    if (crossing.reversed) std::ranges::reverse(parts);
    return parts;
}

// The clouds that the tries run on: the embedded one, by the tables or by the proxy, and the independent table server,
// where it is installed.
// Each test's crossings are tried in two halves, which run apart.
struct OnTheCloud {
    const char* name;
    bool independent, byTheProxy;
    int half;
};

class SavesAtOnce : public testing::TestWithParam<OnTheCloud> {
protected:
    void SetUp() override {
        if (!GetParam().independent) return;
        if (std::optional<CloudServers> started = startCloudServers()) servers_.emplace(std::move(*started));
        if (!servers_) GTEST_SKIP() << "the independent servers are not installed here";
    }
    Devices devices() const { return Devices(servers_ ? &*servers_ : nullptr, GetParam().byTheProxy); }

    // The crossings that this half tries: of all of them on the embedded cloud by its tables, of the first few by the
    // other roads.
    std::vector<Crossing> crossings(std::vector<Crossing> all) const {
        if ((GetParam().independent || GetParam().byTheProxy) && all.size() > 5) all.resize(5);
        std::vector<Crossing> half;
        for (size_t at = static_cast<size_t>(GetParam().half); at < all.size(); at += 2) half.push_back(all[at]);
        return half;
    }

private:
    std::optional<CloudServers> servers_;
};

// The account's device A at level 40 with 515 coins; B behind it and G ahead of it sign in, and G spends 10 on a
// refill. Then G and B sync at once: the spend never comes back, on any device or in the row.
TEST_P(SavesAtOnce, ASpendStaysSpent) {
    for (const Crossing& crossing : crossings({{2, false},
                                               {3, true, 0, nullptr, true},
                                               {2, false, 300},
                                               {0, false},
                                               {0, true, 0, nullptr, true},
                                               {5, true},
                                               {1, false, 0, nullptr, true},
                                               {3, true, 420},
                                               {4, false, 360, nullptr, true},
                                               {0, false},
                                               {0, true}})) {
        SCOPED_TRACE(crossing.name());
        Devices devices = this->devices();
        ASSERT_EQ(devices.play("A", "progress 40\ncoins 500\nlogin acct Acc\nwait 5\n").value("coins", -1), 515);
        devices.play("G", fmt::format("progress 55\n{}", sync));
        devices.play("B", fmt::format("progress 27\n{}", sync));
        ASSERT_EQ(devices.play("B", signIn).value("coins", -1), 515);
        ASSERT_EQ(devices.play("G", signIn).value("coins", -1), 530);
        ASSERT_EQ(devices.play("G", refillAt(55)).value("coins", -1), 520);

        devices.atOnce(inOrder({{&devices["G"], std::string(sync), {.frame = crossing.killFrame}},
                                {&devices["B"], std::string(sync)}},
                               crossing, &devices["A"]),
                       crossing.frames);
        devices.rowHolds(55);
        devices.allSyncedAt({"A", "B", "G"}, 520, 55);
        if (HasFailure()) return;
    }
}

// Guests behind the account's row and ahead of it sign in at once, and a third behind them signs in after: the row
// keeps the level of the one ahead, so the third, behind it, brings none of its balance.
TEST_P(SavesAtOnce, TheRowsLevelNeverGoesDown) {
    for (const Crossing& crossing : crossings({{2, true},
                                               {3, false, 0, nullptr, true},
                                               {2, false, 0, "account-merged"},
                                               {0, false},
                                               {0, true, 0, nullptr, true},
                                               {4, true},
                                               {1, true, 0, nullptr, true},
                                               {3, true, 0, "account-merged", true},
                                               {2, false, 330},
                                               {5, false, 420, nullptr, true},
                                               {0, false},
                                               {0, true}})) {
        SCOPED_TRACE(crossing.name());
        Devices devices = this->devices();
        ASSERT_EQ(devices.play("A", "progress 40\ncoins 500\nlogin acct Acc\nwait 5\n").value("coins", -1), 515);
        devices.play("B", fmt::format("progress 20\n{}", sync));
        devices.play("G", fmt::format("progress 48\n{}", sync));
        ASSERT_EQ(
            devices.play("H", fmt::format("progress 43\nwait 3\ngrant Coin_50\nwait 1\n{}", sync)).value("coins", -1),
            65);

        devices.atOnce(
            inOrder({{&devices["B"], std::string(signIn)},
                     {&devices["G"], std::string(signIn), {.frame = crossing.killFrame, .point = crossing.killPoint}}},
                    crossing, &devices["A"]),
            crossing.frames);
        // A sign-in killed on its way takes up where it stopped at the next launch.
        if (crossing.killFrame > 0 || crossing.killPoint) devices.play("G", "wait 8\n");
        devices.rowHolds(48);
        devices.play("H", signIn);
        devices.allSyncedAt({"A", "B", "G", "H"}, 530, 48);
        if (HasFailure()) return;
    }
}

// A sign-in killed once merged and launched again beside the account device's sync, which dies at a frame, and a
// third sign-in beside the account's next sync: the row holds what the first brought when the next reads it.
TEST_P(SavesAtOnce, ASignInBesideASyncKeepsWhatItBrought) {
    for (const Crossing& crossing : crossings({{2, true, 300},
                                               {3, false, 360},
                                               {0, false, 300},
                                               {2, false, 480},
                                               {4, true, 420},
                                               {5, true, 600},
                                               {1, true, 540},
                                               {0, true, 420},
                                               {0, false, 480}})) {
        SCOPED_TRACE(crossing.name());
        Devices devices = this->devices();
        ASSERT_EQ(devices.play("A", "progress 40\ncoins 870\nlogin acct Acc\nwait 5\n").value("coins", -1), 885);
        devices.play("G", fmt::format("progress 50\ncoins 105\n{}", sync));
        devices.play("H", fmt::format("progress 45\ncoins 60\n{}", sync));
        ASSERT_TRUE(killedAt(devices["G"].folder.path(), signIn,
                             fmt::format("--machine G {}", devices.cloud.optionsLine(devices["G"].folder.path())),
                             "account-merged"));

        devices.atOnce(
            inOrder({{&devices["G"], "wait 8\n"}, {&devices["A"], std::string(sync), {.frame = crossing.killFrame}}},
                    crossing),
            crossing.frames);
        devices.rowHolds(50);
        devices.atOnce(inOrder({{&devices["H"], std::string(signIn)}, {&devices["A"], std::string(sync)}}, crossing),
                       crossing.frames);
        devices.allSyncedAt({"A", "G", "H"}, 990, 50);
        if (HasFailure()) return;
    }
}

// The operators grant the account 50 coins, and two of its devices take the grant at once, with the third syncing
// beside them in some crossings: each save plans the same grant, one clears it, and the others take its coins from the
// row, so that the grant is in every balance once.
TEST_P(SavesAtOnce, AGrantTakenByTwoAtOnceIsPaidOnce) {
    for (const Crossing& crossing : crossings({{2, false},
                                               {3, true, 0, nullptr, true},
                                               {2, true, 0, "grant-answered"},
                                               {0, false},
                                               {0, true, 0, nullptr, true},
                                               {1, false, 0, "grant-credited", true},
                                               {4, true, 300},
                                               {0, false, 420}})) {
        SCOPED_TRACE(crossing.name());
        Devices devices = this->devices();
        ASSERT_EQ(devices.play("A", "progress 40\ncoins 500\nlogin acct Acc\nwait 5\n").value("coins", -1), 515);
        devices.play("B", fmt::format("progress 27\n{}", sync));
        ASSERT_EQ(devices.play("B", signIn).value("coins", -1), 515);
        devices.play("G", fmt::format("progress 30\n{}", sync));
        ASSERT_EQ(devices.play("G", signIn).value("coins", -1), 515);
        const std::string id = devices.cloud.accountRow().value("Unique_Id", "");
        ASSERT_TRUE(devices.cloud.operatorSays(fmt::format("cloud grant 50 {}\n", id)).value("ok", false));

        devices.atOnce(
            inOrder({{&devices["B"], std::string(sync), {.frame = crossing.killFrame, .point = crossing.killPoint}},
                     {&devices["G"], std::string(sync)}},
                    crossing, &devices["A"]),
            crossing.frames);
        devices.rowHolds(40);
        devices.allSyncedAt({"A", "B", "G"}, 565, 40);
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Clouds, SavesAtOnce,
                         testing::Values(OnTheCloud{"Embedded", false, false, 0},
                                         OnTheCloud{"EmbeddedToo", false, false, 1},
                                         OnTheCloud{"EmbeddedByTheProxy", false, true, 0},
                                         OnTheCloud{"EmbeddedByTheProxyToo", false, true, 1},
                                         OnTheCloud{"IndependentServer", true, false, 0},
                                         OnTheCloud{"IndependentServerToo", true, false, 1}),
                         [](const testing::TestParamInfo<OnTheCloud>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace puffmere
