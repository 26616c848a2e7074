// Coins that the operators place in a player's profile row reach the wallet exactly once, even when the game is
// killed in the middle of the merge that takes them (after the save that clears them has landed, and after the
// credit), and when the cloud loses its latest writes, as a server may in a power cut or a cloud put back from an
// earlier copy does (the embedded cloud syncs every write before it answers, so a power cut of its own loses none).
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/paths.h"
#include "support/drive.h"
#include "support/kills.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

TEST(CloudKills, AGrantIsPaidOnceWhereverInItsMergeTheGameIsKilled) {
    struct Case {
        const char* name;
        // The row's level and coins when the grant is placed; none to leave the device's.
        std::optional<int> rowLevel, rowGold;
        int paid;
    } cases[] = {
        {"the row level with the device, whose coins stand", {}, {}, 250},
        {"the row ahead, whose coins win", 40, 15, 65},
    };
    for (const Case& c : cases) {
        for (const char* point : {"grant-answered", "grant-credited"}) {
            SCOPED_TRACE(fmt::format("{}, killed at {}", c.name, point));
            const TemporaryFolder data, cloud;
            const std::string options = "--cloud-dir " + cloud.path().string();
            // A player on level 12 with 200 coins, whose row the cloud holds.
            driveProgram(data.path(), "progress 12\ncoins 200\nwait 8\n", options);
            Json row = profileRow(cloud.path());
            ASSERT_EQ(row.value("Gold", -1), 200) << row.dump();

            // The operators grant 50 coins, and the next launch is killed in the middle of paying them.
            if (c.rowLevel) row["LastUnlockedLevel"] = *c.rowLevel;
            if (c.rowGold) row["Gold"] = *c.rowGold;
            row["CoinsToAdd"] = 50;
            operatorSays(cloud.path(), "cloud put pf_userprofile " + row.dump() + "\n");
            ASSERT_TRUE(killedAt(data.path(), "wait 20\n", options, point)) << "the merge never reached the point";

            // Restarted, and once more: the grant is there, once, and the row holds none. Its payment is recorded
            // as one made at once: a purchase of the cloud's coins, and the starter pack no longer on offer.
            for (int launch = 0; launch < 2; ++launch) {
                const std::vector<Json> answers =
                    driveProgram(data.path(), "wait 8\nstate\npurchases\noffer startup\n", options);
                ASSERT_GE(answers.size(), 3u);
                const Json& state = answers[answers.size() - 3];
                EXPECT_EQ(state["coins"], c.paid) << "launch " << launch << ": " << state.dump();
                const Json purchases = answers[answers.size() - 2]["purchases"];
                const auto granted = std::ranges::count_if(purchases, [](const Json& purchase) {
                    return purchase["sku"] == "OrderFromAWS" && purchase["reason"] == -99;
                });
                EXPECT_EQ(granted, 1) << "launch " << launch << ": " << purchases.dump();
                EXPECT_EQ(answers.back()["startup"], false) << "launch " << launch;
            }
            row = profileRow(cloud.path());
            EXPECT_EQ(row.value("CoinsToAdd", -1), 0) << row.dump();
            EXPECT_EQ(row.value("Gold", -1), c.paid) << row.dump();
        }
    }
}

// A copy of the tables' file without its write-ahead log is a cloud that has lost its latest writes: every write since
// the last checkpoint gone, the grant's clear among them. One copy is taken before the game starts, one after each of
// its answers, by which what the command asked of the cloud is committed, and one after it has ended: the same copies
// on every machine. Until the first checkpoint, a cut anywhere in the run leaves what the first holds, the grant still
// in the row.
class PowerCuts {
public:
    PowerCuts(fs::path cloud, fs::path into) : cloud_(std::move(cloud)), into_(std::move(into)) { take(); }

    void take() {
        std::error_code failed;
        const fs::path copy = into_ / fmt::format("tables-{}.sqlite", taken_);
        if (fs::copy_file(cloud_ / "tables.sqlite", copy, fs::copy_options::overwrite_existing, failed)) ++taken_;
    }
    int taken() const { return taken_; }

private:
    fs::path cloud_, into_;
    int taken_ = 0;
};

// A copy taken while a checkpoint wrote into the file may be torn; such a cloud is another fault than lost writes.
bool intact(const fs::path& tables) {
    sqlite3* file = nullptr;
    bool fine = sqlite3_open_v2(tables.c_str(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* check = nullptr;
    fine = fine && sqlite3_prepare_v2(file, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
           sqlite3_step(check) == SQLITE_ROW &&
           std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    sqlite3_close(file);
    return fine;
}

TEST(CloudKills, APowerCutThatLosesTheGrantsClearPaysItNoMoreAndLosesNoLevel) {
    const TemporaryFolder data, cloud, cuts;
    const std::string options = "--cloud-dir " + cloud.path().string();
    driveProgram(data.path(), "progress 12\ncoins 200\nwait 8\n", options);
    const std::string id = profileRow(cloud.path())["Unique_Id"];
    operatorSays(cloud.path(), fmt::format("cloud grant 50 {}\n", id));

    // The grant is paid, and levels are won and saved, while the cloud's file is copied at random moments.
    std::string play = "wait 8\nstate\n";
    for (int level = 12; level < 16; ++level) play += fmt::format("tutorials off\nlevel {}\nautoplay\nwait 3\n", level);
    play += "state\n";
    PowerCuts copier(cloud.path(), cuts.path());
    std::vector<Json> answers;
    {
        DriveLaunch launch(data.path(), {"--cloud-dir", cloud.path().string()});
        std::istringstream lines(play);
        for (std::string line; std::getline(lines, line);) {
            const std::optional<Json> answer = launch.say(line);
            ASSERT_TRUE(answer && answer->value("ok", false)) << line << ": " << (answer ? answer->dump() : "none");
            answers.push_back(*answer);
            copier.take();
        }
        const int status = launch.end();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    copier.take();
    const int copies = copier.taken();
    ASSERT_EQ(answers[1]["coins"], 250) << answers[1].dump();
    const Json played = answers.back();
    ASSERT_GE(copies, 2) << "the copies before and after the run";

    int tried = 0, lostClears = 0;
    // A dozen cuts, spread over the run from its first copy to its last, are enough: each relaunch takes a second.
    std::set<int> chosen{copies - 1};
    for (int cut = 0; cut < 12; ++cut) chosen.insert(cut * (copies - 1) / 11);
    for (const int copy : chosen) {
        const fs::path tables = cuts.path() / fmt::format("tables-{}.sqlite", copy);
        if (!intact(tables)) continue;
        SCOPED_TRACE(fmt::format("cut {} of {}", copy, copies));
        ++tried;
        // The device as the game left it, relaunched on what the cut left of its cloud; and so again after the
        // operators have added to the grant on the cut cloud, which is paid once with nothing of the first.
        for (const int more : {0, 30}) {
            SCOPED_TRACE(fmt::format("{} coins granted after the cut", more));
            const TemporaryFolder device, cutCloud;
            fs::copy(data.path(), device.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            fs::copy(cloud.path(), cutCloud.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            for (const char* log : {"tables.sqlite-wal", "tables.sqlite-shm"}) fs::remove(cutCloud.path() / log);
            fs::copy_file(tables, cutCloud.path() / "tables.sqlite", fs::copy_options::overwrite_existing);

            const std::string cutOptions = "--cloud-dir " + cutCloud.path().string();
            if (profileRow(cutCloud.path()).value("CoinsToAdd", 0) > 0 && more == 0) ++lostClears;
            if (more > 0) operatorSays(cutCloud.path(), fmt::format("cloud grant {} {}\n", more, id));
            const int coins = played["coins"].get<int>() + more;
            const Json relaunched = driveProgram(device.path(), "wait 8\nstate\n", cutOptions).back();
            EXPECT_EQ(relaunched["coins"], coins) << "no grant paid twice";
            EXPECT_GE(relaunched["unlocked"], played["unlocked"]);
            const Json row = profileRow(cutCloud.path());
            EXPECT_EQ(row.value("CoinsToAdd", -1), 0) << row.dump();
            EXPECT_EQ(row["Gold"], coins);
            EXPECT_GE(row["LastUnlockedLevel"], played["unlocked"]) << "the device's level is the cloud's again";
            std::set<int> won;
            const Json levelRows = cloudRows(cutCloud.path(), "pf_leveldata");
            for (const Json& level : levelRows)
                if (level.value("LevelStar", 0) > 0) won.insert(level.value("LevelNo", 0));
            for (int level = 1; level < played["unlocked"].get<int>(); ++level)
                EXPECT_TRUE(won.contains(level))
                    << "level " << level << " is the device's and lost to the cloud, which has " << levelRows.size()
                    << " of the player's levels";
        }
    }
    EXPECT_GT(tried, 0);
    // The cut before the run's first checkpoint, which brings the paid grant back into the row, is always among them.
    EXPECT_GT(lostClears, 0) << "no cut lost the grant's clear";
    RecordProperty("cuts", tried);
    RecordProperty("lost clears", lostClears);
}

// A cut right after each launch loses the clear of the grant that it paid, and the operators add to that grant before
// the next: three cuts in a row, and every coin is paid once.
TEST(CloudKills, PowerCutsInARowEachFollowedByAFurtherGrantPayEveryCoinOnce) {
    const TemporaryFolder data, cloud;
    const std::string options = "--cloud-dir " + cloud.path().string();
    driveProgram(data.path(), "progress 12\ncoins 200\nwait 8\n", options);
    const std::string id = profileRow(cloud.path())["Unique_Id"];
    int coins = 200;
    for (const int granted : {50, 30, 20}) {
        SCOPED_TRACE(fmt::format("{} coins granted", granted));
        operatorSays(cloud.path(), fmt::format("cloud grant {} {}\n", granted, id));
        // What the cut will leave: the cloud's file as it stands with no game running, the grant waiting in it.
        const TemporaryFolder kept;
        fs::copy_file(cloud.path() / "tables.sqlite", kept.path() / "tables.sqlite");
        coins += granted;
        const Json played = driveProgram(data.path(), "wait 8\nstate\n", options).back();
        EXPECT_EQ(played["coins"], coins) << "only what the operators added since the last launch";
        EXPECT_EQ(profileRow(cloud.path()).value("CoinsToAdd", -1), 0);

        for (const char* log : {"tables.sqlite-wal", "tables.sqlite-shm"}) fs::remove(cloud.path() / log);
        fs::copy_file(kept.path() / "tables.sqlite", cloud.path() / "tables.sqlite",
                      fs::copy_options::overwrite_existing);
        ASSERT_GT(profileRow(cloud.path()).value("CoinsToAdd", 0), 0) << "the cut lost the grant's clear";
    }
    const Json relaunched = driveProgram(data.path(), "wait 8\nstate\n", options).back();
    EXPECT_EQ(relaunched["coins"], coins) << "nothing more after the last cut";
    const Json row = profileRow(cloud.path());
    EXPECT_EQ(row.value("CoinsToAdd", -1), 0) << row.dump();
    EXPECT_EQ(row["Gold"], coins);
}

// A cut that loses what the operators placed after the device was paid, with the clear that paid it: a grant whole,
// or coins added to one that waited. What was paid stays paid, and the coins that the operators place afterwards are
// paid once in full, whether the device synced between or not, and also when they go on top of the grant that waits.
TEST(CloudKills, CoinsGrantedAfterACutThatLostAnEarlierPlacementArePaidInFull) {
    struct Case {
        const char* name;
        // Granted before the cloud's copy that the cut goes back to, and after it.
        int kept, lost;
    } cases[] = {
        {"a grant lost whole", 0, 30},
        {"coins added to a grant lost", 30, 20},
    };
    for (const Case& c : cases) {
        for (const bool syncedBetween : {true, false}) {
            SCOPED_TRACE(
                fmt::format("{}, {}", c.name, syncedBetween ? "synced after the cut" : "granted straight after it"));
            const TemporaryFolder data, cloud, kept;
            const std::string options = "--cloud-dir " + cloud.path().string();
            driveProgram(data.path(), "progress 12\ncoins 200\nwait 8\n", options);
            const std::string id = profileRow(cloud.path())["Unique_Id"];
            if (c.kept > 0) operatorSays(cloud.path(), fmt::format("cloud grant {} {}\n", c.kept, id));
            fs::copy_file(cloud.path() / "tables.sqlite", kept.path() / "tables.sqlite");

            operatorSays(cloud.path(), fmt::format("cloud grant {} {}\n", c.lost, id));
            const int paid = 200 + c.kept + c.lost;
            ASSERT_EQ(driveProgram(data.path(), "wait 8\nstate\n", options).back()["coins"], paid);
            for (const char* log : {"tables.sqlite-wal", "tables.sqlite-shm"}) fs::remove(cloud.path() / log);
            fs::copy_file(kept.path() / "tables.sqlite", cloud.path() / "tables.sqlite",
                          fs::copy_options::overwrite_existing);
            ASSERT_EQ(profileRow(cloud.path()).value("CoinsToAdd", -1), c.kept) << "what the cut left waiting";
            if (syncedBetween) {
                EXPECT_EQ(driveProgram(data.path(), "wait 8\nstate\n", options).back()["coins"], paid);
                EXPECT_EQ(profileRow(cloud.path()).value("Gold", -1), paid);
            }

            operatorSays(cloud.path(), fmt::format("cloud grant 7 {}\n", id));
            for (int launch = 0; launch < 2; ++launch) {
                EXPECT_EQ(driveProgram(data.path(), "wait 8\nstate\n", options).back()["coins"], paid + 7)
                    << "launch " << launch;
                const Json row = profileRow(cloud.path());
                EXPECT_EQ(row.value("CoinsToAdd", -1), 0) << row.dump();
                EXPECT_EQ(row.value("Gold", -1), paid + 7) << row.dump();
            }
        }
    }
}

}  // namespace
}  // namespace puffmere
