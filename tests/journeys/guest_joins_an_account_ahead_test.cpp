// A guest who logs in for the first time to an account whose profile stands further on than its level rows (an upload
// lost or never sent): the device goes over to where the account stands, with the levels below it passed on the map,
// but the scores made up for them stay on the device. Whatever road the login takes to the level sync, the account's
// rows hold no score but the player's own, where their friends' leaderboards would read it.
#include <fstream>
#include <map>

#include "engine/core/paths.h"
#include "support/board_fixture.h"
#include "support/drive.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

// The account: a profile at level 300 with 500 coins, and no level rows.
constexpr std::string_view account = "wren";
constexpr std::string_view accountId = "local:wren";
constexpr int accountLevel = 300;

// One run of the guest's device: a script, and the kill point at which the game dies in it, if any.
struct Launch {
    std::string script;
    const char* killedAt = nullptr;
};

struct Road {
    const char* name;
    // The level that the guest has reached before the login, with every level below it won.
    int guestLevel;
    std::vector<Launch> launches;
    // Where the device stands at the end, and whether it plays under the account's id.
    int unlocked;
    bool playsUnderTheAccount;
};

// The scores of the levels that the player won themselves, in a saved level progress.
std::map<int, int> ownScores(const Json& saved) {
    std::map<int, int> scores;
    for (const Json& level : saved["document"]["children"]) {
        const Json& attributes = level["attributes"];
        const int score = std::stoi(attributes.value("score", "0"));
        if (score > 0 && !attributes.contains("substitute")) scores[std::stoi(attributes.value("id", "0"))] = score;
    }
    return scores;
}

// How many levels the saved progress shows passed, whoever's their scores are.
size_t passed(const Json& saved) {
    size_t count = 0;
    for (const Json& level : saved["document"]["children"])
        if (std::stoi(level["attributes"].value("score", "0")) > 0) ++count;
    return count;
}

// The guest's device and the cloud that it shares with the account's other devices.
class Devices {
public:
    Devices() {
        operatorSays(cloud_.path(), fmt::format(R"(cloud put pf_userprofile {{"Unique_Id": "{}", "FB_Id": "{}", )"
                                                R"("LastUnlockedLevel": {}, "Gold": 500}})",
                                                accountId, account, accountLevel));
    }

    std::vector<Json> play(std::string_view script) { return driveProgram(guest_.path(), script, options_); }
    const fs::path& cloud() const { return cloud_.path(); }
    bool killedAt(std::string_view script, const char* point) {
        return puffmere::killedAt(guest_.path(), script, options_, point);
    }

    // The guest, who has never signed in, has reached `level` and synced its progress under its own id.
    std::map<int, int> guestAt(int level) {
        return ownScores(play(fmt::format("progress {}\nwait 5\nsaved LevelData.dat\n", level)).back());
    }

    // Every row of the account's levels that holds a score, by its player id and level: those under the account's
    // id, and those that carry the account.
    std::map<std::pair<std::string, int>, int> scoredRows() const {
        std::map<std::pair<std::string, int>, int> scores;
        for (const std::string& filter : {fmt::format("Unique_Id={}", accountId), fmt::format("FB_Id={}", account)})
            for (const Json& row : cloudRows(cloud_.path(), "pf_leveldata", filter))
                if (row.value("LevelScore", 0) != 0) scores[{row["Unique_Id"], row["LevelNo"]}] = row["LevelScore"];
        return scores;
    }

    // The rows that hold a score which the player did not make: any other than their own result of that level.
    std::vector<std::string> madeUpRows(const std::map<int, int>& own) const {
        std::vector<std::string> madeUp;
        for (const auto& [key, score] : scoredRows()) {
            const auto mine = own.find(key.second);
            if (mine == own.end() || mine->second != score)
                madeUp.push_back(fmt::format("{} level {}: {}", key.first, key.second, score));
        }
        return madeUp;
    }

private:
    const engine::TemporaryFolder guest_, cloud_;
    const std::string options_ = "--cloud-dir " + cloud_.path().string();
};

TEST(AGuestJoiningAnAccountAheadOfItsRows, SendsNoScoreThePlayerDidNotMakeOnAnyRoad) {
    const std::string join = fmt::format("login {} Wren\nwait 10\n", account);
    const std::vector<Road> roads{
        // The check's merge, saved at once, and the level sync that follows it.
        {"TheChecksMerge", 5, {{join}}, accountLevel, true},
        // A guest further on than the account takes the account's id with its own progress: nothing is made up.
        {"AGuestAheadOfTheAccount", accountLevel + 10, {{join}}, accountLevel + 10, true},
        // The merge's save is lost, and the game ends before it is saved: the next launch merges again.
        {"ARelaunchBeforeTheMergeWasSaved",
         5,
         {{"cloud fail 1 UpdateItem pf_userprofile\n" + join}, {"wait 10\n"}},
         accountLevel,
         true},
        // The level rows cannot be read after the merge's save: the next launch's sync merges them.
        {"TheLevelRowsUnreadAfterTheMerge",
         5,
         {{"cloud fail 1 Query pf_leveldata\n" + join}, {"wait 10\n"}},
         accountLevel,
         true},
        // A return after a long pause starts a new session, which loads the profile and syncs the levels again.
        {"ANewSessionAfterAPause", 5, {{join + "pause\nwait 130\nresume\nwait 10\n"}}, accountLevel, true},
        // The game dies once the merge is made, before its save.
        {"AKillOnceMerged", 5, {{join, "account-merged"}, {"wait 10\n"}}, accountLevel, true},
        // The player leaves the account for another and comes back: the device puts the account's progress away in
        // its rows before it goes over, and takes it up again on the way back.
        {"LeavingTheAccountAndComingBack",
         5,
         {{join}, {"logout\nlogin okapi Okapi\nwait 10\n"}, {fmt::format("logout\nlogin {} Wren\nwait 10\n", account)}},
         accountLevel,
         true},
        // The game dies while the account's progress is put away, before its levels have gone up and after: the
        // next launch puts it away again and goes over to the other account, a new one.
        {"AKillBeforeTheLevelsOfTheAccountLeftGoUp",
         5,
         {{join}, {"logout\nlogin okapi Okapi\nwait 10\n", "leaving-saved"}, {"wait 10\n"}},
         1,
         false},
        {"AKillOnceTheLevelsOfTheAccountLeftWentUp",
         5,
         {{join}, {"logout\nlogin okapi Okapi\nwait 10\n", "leaving-levels-sent"}, {"wait 10\n"}},
         1,
         false},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Devices devices;
        const std::map<int, int> own = devices.guestAt(road.guestLevel);
        ASSERT_EQ(own.size(), static_cast<size_t>(road.guestLevel - 1));
        for (const Launch& launch : road.launches) {
            if (launch.killedAt)
                ASSERT_TRUE(devices.killedAt(launch.script, launch.killedAt));
            else
                devices.play(launch.script);
        }
        const std::vector<Json> after = devices.play("wait 3\nstate\nsaved LevelData.dat\n");
        const Json& state = after.at(after.size() - 2);
        EXPECT_EQ(state["unlocked"], road.unlocked) << state.dump();
        EXPECT_EQ(state["player"] == accountId, road.playsUnderTheAccount) << state.dump();
        EXPECT_EQ(passed(after.back()), static_cast<size_t>(road.unlocked - 1))
            << "the levels below the device's place are passed";
        EXPECT_THAT(devices.madeUpRows(own), testing::IsEmpty());
        if (road.guestLevel < accountLevel) {
            // The guest's own results are the account's now.
            std::map<std::pair<std::string, int>, int> expected;
            for (const auto& [level, score] : own) expected[{std::string(accountId), level}] = score;
            std::map<std::pair<std::string, int>, int> underTheAccount;
            for (const auto& [key, score] : devices.scoredRows())
                if (key.first == accountId) underTheAccount.emplace(key, score);
            EXPECT_EQ(underTheAccount, expected);
        }
    }
}

// The player's first own win of a level that the account's place passed is a first win: its real result goes up, and
// nothing made up goes with it. A loss of another such level goes up as the loss of a level never won, without the
// score made up for it.
TEST(AGuestJoiningAnAccountAheadOfItsRows, OnlyThePlayersOwnResultsOfPassedLevelsGoUp) {
    Devices devices;
    std::map<int, int> own = devices.guestAt(5);
    devices.play(fmt::format("login {} Wren\nwait 10\n", account));

    const std::vector<Json> played = devices.play("tutorials off\nlevel 7\nsettle\nautoplay\nsettle\nboard\nwait 5\n");
    const Json& board = played.at(5);
    ASSERT_EQ(board["outcome"], "won") << board.dump();
    own[7] = board["score"];
    EXPECT_THAT(devices.madeUpRows(own), testing::IsEmpty());
    const std::pair<std::string, int> row{accountId, 7};
    EXPECT_EQ(devices.scoredRows()[row], own[7]) << "the win's row, under the account";

    const engine::TemporaryFolder documents;
    const fs::path oneMove = documents.path() / "one move.xml";
    std::ofstream(oneMove) << boardText("1 2 1 1 3 / 3 4 5 2 4 / 5 1 3 4 5", tag("NoOfMoves", "1"));
    const Json lost =
        devices
            .play(fmt::format("tutorials off\nlevel 8 {}\nsettle\nautoplay\nboard\nback\nwait 3\n", oneMove.string()))
            .at(4);
    ASSERT_EQ(lost["outcome"], "lost") << lost.dump();
    const std::vector<Json> rows = cloudRows(devices.cloud(), "pf_leveldata", fmt::format("Unique_Id={}", accountId));
    const auto eight = std::ranges::find_if(rows, [](const Json& each) { return each["LevelNo"] == 8; });
    ASSERT_NE(eight, rows.end()) << "the loss goes up";
    EXPECT_EQ(eight->value("LevelScore", 0), 0) << eight->dump();
    EXPECT_EQ(eight->value("LevelRetry", 0), 1) << eight->dump();
    devices.play("wait 10\n");
    EXPECT_THAT(devices.madeUpRows(own), testing::IsEmpty()) << "nor at the next launch";
}

}  // namespace
}  // namespace puffmere
