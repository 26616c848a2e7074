#include <sys/wait.h>

#include <fstream>

#include "engine/core/paths.h"
#include "support/drive.h"
#include "support/kills.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

// What a round does again and again until it is killed, and the figure that it only ever raises: the restarted game
// must show at least what the last answer showed.
struct Round {
    const char* name;
    std::string (*turn)(int reached, int turn, int seed);
    int (*shown)(const Json& state);
};

int unlocked(const Json& state) { return state["unlocked"]; }
int coins(const Json& state) { return state["coins"]; }
int swaps(const Json& state) { return state["powers"]["2"]; }

const Round rounds[] = {
    {"play",
     [](int reached, int turn, int seed) {
         return fmt::format("seed {}\nlevel {}\nautoplay\nstate\n", seed, reached + turn / 3);
     },
     unlocked},
    {"saving",  // nothing but writing: a balance and the whole progress file, a little more each time
     [](int reached, int turn, int) {
         return fmt::format("coins {}\nprogress {}\nstate\n", 1000 + turn, std::min(reached + turn / 50, 4335));
     },
     coins},
    {"buying coins",
     [](int, int, int) {
         return std::string(
             "popup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap btn-store-buy\nwait 3\ntap btn-ok\nwait "
             "1\nstate\n");
     },
     coins},
    {"buying powers",
     [](int, int, int) {
         return std::string("scene power-shop\nwait 0.5\ntap Power-1/Btn-Buy\nwait 0.5\nstate\nclose\n");
     },
     swaps},
    {"monkey", [](int, int, int seed) { return fmt::format("monkey 30 {}\nstate\n", seed); }, unlocked},
};

// Each kill comes at a frame or an answer drawn for it, a level taking some 4000 frames. PUFFMERE_KILLS=500 makes a
// long run of it, killed at moments of the wall clock, which also land inside a write.
TEST(Kills, AtRandomMomentsOfPlaySavingAndBuyingLoseNothingThatWasShownAndDamageNoFile) {
    const char* wanted = std::getenv("PUFFMERE_KILLS");
    const int kills = wanted ? std::stoi(wanted) : 10;
    const TemporaryFolder data;
    int reached = 32;
    driveProgram(data.path(), fmt::format("progress {}\n", reached));

    std::map<std::string, int> answered;  // kills after which there was something to compare, by kind of round
    int midSave = 0;                      // kills that left a file half written
    for (int kill = 0; kill < kills; ++kill) {
        const Round& round = rounds[kill % std::size(rounds)];
        SCOPED_TRACE(round.name);
        // Buying powers needs coins; a balance that is set before the first answer is only a start.
        std::string script = round.shown == swaps ? "coins 100000\nwait 5\n" : "wait 5\n";
        for (int turn = 0; turn < 3000; ++turn) script += round.turn(reached, turn, kill * 3000 + turn);
        const Kill moment = wanted ? Kill{.lifetime = std::chrono::milliseconds(rng().range(20, 1000))}
                                   : Kill{.frame = rng().range(1, 15000), .answers = rng().range(1, 60)};
        const Json shown = lastStateBeforeAKill(data.path(), script, moment);

        for (const auto& file : fs::directory_iterator(data.path())) {
            const std::string name = file.path().filename();
            if (name.ends_with(".new") || name == "unfinished-save") {
                ++midSave;
                break;
            }
        }
        const Json restarted = driveProgram(data.path(), "wait 3\nstate\n", "--now 1773144000").at(1);
        if (shown.contains("unlocked")) {
            ++answered[round.name];
            ASSERT_GE(unlocked(restarted), unlocked(shown)) << round.name << ", kill " << kill;
            ASSERT_GE(round.shown(restarted), round.shown(shown)) << round.name << ", kill " << kill;
        }
        reached = restarted["unlocked"];
        for (const auto& file : fs::recursive_directory_iterator(data.path()))
            ASSERT_EQ(file.path().string().find(".damaged"), std::string::npos) << file.path() << ", kill " << kill;
    }
    for (const auto& [name, count] : answered) RecordProperty(name, count);
    RecordProperty("mid-save", midSave);
    // Over a long run some kills must land inside a write, or the run has not shown what it is for.
    if (kills >= 100) EXPECT_GT(midSave, 0);
    RecordProperty("reached", reached);
}

// Two players who take turns on one device, killed at each step of a login's account check and of the switch that
// follows, and at random moments between: after each kill the device holds one player's progress whole, as that
// player's, and each profile row stays as its player left it. Among them, guests whose first login is killed just
// after its bonus: they have it once, and their account one profile.
TEST(Kills, AtEachStepOfAnAccountCheckNoPlayerIsFiledUnderAnother) {
    const char* wanted = std::getenv("PUFFMERE_KILLS");
    const int kills = std::max((wanted ? std::stoi(wanted) : 10) / 5, 5);
    const TemporaryFolder data, cloud;
    const std::string options = "--cloud-dir " + cloud.path().string();
    // The rows of the two players' accounts, by id.
    const auto rows = [&] {
        const TemporaryFolder operatorDevice;
        std::map<std::string, Json> byId;
        const Json found = driveProgram(operatorDevice.path(), "cloud rows pf_userprofile\n", options).back()["rows"];
        for (const Json& row : found)
            if (row["FB_Id"] == "alice" || row["FB_Id"] == "bob")
                byId[row["Unique_Id"]] = {
                    {"account", row["FB_Id"]}, {"unlocked", row["LastUnlockedLevel"]}, {"coins", row["Gold"]}};
        return byId;
    };
    // Alice on this device, at level 30 with 315 coins; Bob on another, at 12 with 92.
    driveProgram(data.path(), "progress 30\ncoins 300\nwait 3\nlogin alice Alice\nwait 5\n", options);
    {
        const TemporaryFolder other;
        driveProgram(other.path(), "progress 12\ncoins 77\nwait 3\nlogin bob Bob\nwait 5\n", options);
    }
    const std::map<std::string, Json> players = rows();
    ASSERT_EQ(players.size(), 2u);

    std::string turns = "wait 3\n";
    for (int turn = 0; turn < 50; ++turn) turns += "logout\nlogin bob Bob\nwait 3\nlogout\nlogin alice Alice\nwait 3\n";
    const std::vector<std::string> launched{"--cloud-dir", cloud.path().string()};
    // A guest on a device of their own, whose first login to a new account is killed once it has its bonus.
    const auto firstLogin = [&](int kill) {
        const TemporaryFolder guest;
        const std::string account = fmt::format("new{}", kill);
        driveProgram(guest.path(), "progress 5\ncoins 40\nwait 5\n", options);
        ASSERT_TRUE(killDuring(guest.path(), fmt::format("wait 5\nlogin {} New\nwait 10\n", account),
                               {.point = "account-linked"}, launched)
                        .atItsPoint)
            << "it never came to account-linked";
        for (int launch = 0; launch < 2; ++launch)
            EXPECT_EQ(driveProgram(guest.path(), "wait 8\nstate\n", options).back()["coins"], 55)
                << "launch " << launch;
        const TemporaryFolder operatorDevice;
        const Json linked =
            driveProgram(operatorDevice.path(), fmt::format("cloud rows pf_userprofile FB_Id={}\n", account), options)
                .back()["rows"];
        EXPECT_EQ(linked.size(), 1u) << linked.dump();
    };

    const std::array<const char*, 6> points{"account-asked",  "account-found",  "account-switching",
                                            "account-stored", "account-linked", nullptr};
    std::map<std::string, int> killedAt;
    for (int kill = 0; kill < kills; ++kill) {
        const char* point = points[kill % points.size()];
        const std::string moment = point ? point : "a random moment";
        SCOPED_TRACE(fmt::format("kill {} at {}", kill, moment));
        ++killedAt[moment];
        if (moment == "account-linked") {
            firstLogin(kill);
            continue;
        }
        // Each turn of the two takes some 800 frames.
        const Killed killed = killDuring(data.path(), turns,
                                         point ? Kill{.point = point} : Kill{.frame = rng().range(1, 4000)}, launched);
        if (point) ASSERT_TRUE(killed.atItsPoint) << "it never came to its point";

        const std::vector<Json> restarted = driveProgram(data.path(), "wait 8\nstate\nsocial state\n", options);
        const Json& state = restarted.at(1);
        const Json& social = restarted.at(2);
        const auto owner = players.find(state["player"]);
        ASSERT_NE(owner, players.end()) << state.dump();
        EXPECT_EQ(state["unlocked"], owner->second["unlocked"]) << state.dump();
        EXPECT_EQ(state["coins"], owner->second["coins"]) << state.dump();
        if (social["loggedIn"]) EXPECT_EQ(social["me"]["id"], owner->second["account"]) << social.dump();
        ASSERT_EQ(rows(), players);
    }
    for (const auto& [moment, count] : killedAt) RecordProperty(moment, count);
}

// The operators' coins, granted again before each launch, which is killed at a random moment or at one of the
// grant's own points: after the save that clears them has landed, and after the credit. PUFFMERE_KILLS=500 makes a
// long run of it too.
TEST(Kills, AGrantIsPaidOnceWhereverTheGameIsKilled) {
    const char* wanted = std::getenv("PUFFMERE_KILLS");
    const int kills = wanted ? std::stoi(wanted) : 10;
    const TemporaryFolder data, cloud, operatorDevice;
    const std::vector<std::string> options{"--cloud-dir", cloud.path().string()};
    const std::string cloudOption = "--cloud-dir " + cloud.path().string();
    const auto row = [&] {
        const Json rows =
            driveProgram(operatorDevice.path(), "cloud rows pf_userprofile\n", cloudOption).back()["rows"];
        return rows.empty() ? Json::object() : rows[0];
    };
    int coins = 200;
    driveProgram(data.path(), fmt::format("progress 12\ncoins {}\nwait 8\n", coins), cloudOption);
    const std::string id = row()["Unique_Id"];

    const char* points[] = {nullptr, "grant-answered", "grant-credited"};
    std::map<std::string, int> killed;
    for (int kill = 0; kill < kills; ++kill) {
        const char* point = points[kill % std::size(points)];
        SCOPED_TRACE(fmt::format("kill {} {}", kill, point ? point : "at random"));
        driveProgram(operatorDevice.path(), fmt::format("cloud grant 50 {}\n", id), cloudOption);
        const Json shown =
            lastStateBeforeAKill(data.path(), "wait 1\nstate\nwait 30\nstate\n",
                                 point ? Kill{.point = point} : Kill{.frame = rng().range(1, 2000)}, options);
        ++killed[point ? point : shown.contains("coins") ? "random, after the first answer" : "random, at the start"];

        coins += 50;
        const Json restarted = driveProgram(data.path(), "wait 8\nstate\n", "--now 1773144000 " + cloudOption).back();
        ASSERT_EQ(restarted["coins"], coins) << restarted.dump();
        const Json now = row();
        ASSERT_EQ(now.value("CoinsToAdd", -1), 0) << now.dump();
        ASSERT_EQ(now.value("Gold", -1), coins) << now.dump();
    }
    for (const auto& [how, count] : killed) RecordProperty(how, count);
}

}  // namespace
}  // namespace puffmere
