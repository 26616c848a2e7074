// A login with another account on a device that holds a player's progress: the device goes over to the other account
// whole, or stays as it is until the look-up has answered. Whatever fails or is killed on the way, no player's
// progress is ever filed under another's account, and each finds their own again at their next login.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/event.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "support/game.h"
#include "support/kills.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

class LoginWithAnotherAccount : public testing::Test {
protected:
    // Alice plays on this device, at level 30 with 315 coins; Bob has played on another, at level 12 with 92.
    void SetUp() override {
        driveProgram(device_.path(), "progress 30\ncoins 300\nwait 3\nlogin alice Alice\nwait 5\nlogout\n", options_);
        const TemporaryFolder other;
        driveProgram(other.path(), "progress 12\ncoins 77\nwait 3\nlogin bob Bob\nwait 5\n", options_);
        ASSERT_EQ(profiles("alice").size(), 1u);
        ASSERT_EQ(profiles("bob").size(), 1u);
        alice_ = profiles("alice")[0]["Unique_Id"];
    }

    std::vector<Json> play(std::string_view script) { return driveProgram(device_.path(), script, options_); }
    // The script played on the map, which the launch reaches as a player does.
    std::vector<Json> fromTheMap(std::string_view script) {
        return play(fmt::format("wait 5\nclose\ntap btn-play\nwait 4\nepisode normal\nwait 1\n{}", script));
    }
    // The script played on the sign-in sheet, opened from the map's messages.
    std::vector<Json> fromTheSignInSheet(std::string_view script) {
        return fromTheMap(fmt::format("tap btn-messages\nwait 1\ntap btn_fbLogin\nwait 1\n{}", script));
    }

    // Bob chosen on this device, or another of Alice's, whose launch is killed at the point.
    bool switchKilledAt(const char* point, const fs::path& device = {}) {
        return killedAt(device.empty() ? device_.path() : device, "wait 5\nlogin bob Bob\nwait 10\n", options_, point);
    }

    Json profiles(std::string_view account) {
        const TemporaryFolder operatorDevice;
        return driveProgram(operatorDevice.path(), fmt::format("cloud rows pf_userprofile FB_Id={}\n", account),
                            options_)
            .back()["rows"];
    }

    // Alice's row is hers alone, as she left it, and the only one that carries her account.
    void expectAliceKept(int coins = 315) {
        const Json rows = profiles("alice");
        ASSERT_EQ(rows.size(), 1u) << rows.dump();
        EXPECT_EQ(rows[0]["Unique_Id"], alice_);
        EXPECT_GE(rows[0]["LastUnlockedLevel"], 30);
        EXPECT_EQ(rows[0]["Gold"], coins);
        for (const Json& row : profiles("bob")) EXPECT_NE(row["Unique_Id"], alice_) << "Bob's account on Alice's row";
    }

    // The device is wholly Bob's.
    static void expectBobs(const Json& state) {
        EXPECT_EQ(state["unlocked"], 12) << state.dump();
        EXPECT_EQ(state["coins"], 92) << state.dump();
    }

    // Alice back on the device: how it stands then.
    Json aliceBack() { return play("logout\nlogin alice Alice\nwait 8\nstate\n").back(); }

    // And Alice, back on it, has all of hers.
    void expectAliceBack() {
        const Json back = aliceBack();
        EXPECT_EQ(back["unlocked"], 30) << back.dump();
        EXPECT_EQ(back["coins"], 315) << back.dump();
        EXPECT_EQ(back["player"], alice_);
    }

    // Alice's row holds this balance and her row of level 20 this score.
    void expectAlicesRows(int coins, int score) {
        const Json rows = profiles("alice");
        ASSERT_EQ(rows.size(), 1u) << rows.dump();
        EXPECT_EQ(rows[0]["Gold"], coins) << rows[0].dump();
        const TemporaryFolder operatorDevice;
        const Json levels =
            driveProgram(operatorDevice.path(), fmt::format("cloud rows pf_leveldata Unique_Id={}\n", alice_), options_)
                .back()["rows"];
        const auto row = std::ranges::find_if(levels, [](const Json& each) { return each["LevelNo"] == 20; });
        ASSERT_NE(row, levels.end()) << levels.dump();
        EXPECT_EQ((*row)["LevelScore"], score) << row->dump();
    }

    // A level's best in the saved level progress.
    static int levelScore(const Json& saved, int level) {
        for (const Json& each : saved["document"]["children"])
            if (each["attributes"]["id"] == std::to_string(level))
                return std::stoi(each["attributes"]["score"].get<std::string>());
        return 0;
    }

    // The account's row as an operator writes it over, with one attribute changed.
    void changeRow(std::string_view account, std::string_view name, const Json& value) {
        Json row = profiles(account).at(0);
        row[std::string(name)] = value;
        const TemporaryFolder operatorDevice;
        ASSERT_EQ(
            driveProgram(operatorDevice.path(), fmt::format("cloud put pf_userprofile {}\n", row.dump()), options_)
                .back()["ok"],
            true);
    }

    // The device and the cloud as they were after the set-up.
    void keepStart() {
        fs::copy(device_.path(), start_.path() / "device", fs::copy_options::recursive);
        fs::copy(cloud_.path(), start_.path() / "cloud", fs::copy_options::recursive);
    }
    void backToStart() {
        for (const auto& [from, to] :
             {std::pair{start_.path() / "device", device_.path()}, {start_.path() / "cloud", cloud_.path()}}) {
            fs::remove_all(to);
            fs::copy(from, to, fs::copy_options::recursive);
        }
    }

    // A life refilled on the map, which costs coins.
    static constexpr std::string_view refill =
        "close\ntap btn-play\nwait 4\nclose\nlives 2\ntap EnergyRoot\nwait 1\ntap btn-reloadlife\nwait 1\nclose\n";
    static constexpr std::string_view buy =
        "popup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap btn-store-buy\nwait 3\ntap btn-ok\nwait 1\nclose\n";

    const TemporaryFolder device_, cloud_, start_;
    const std::string options_ = "--cloud-dir " + cloud_.path().string();
    std::string alice_;
};

// Bob is chosen on the sign-in sheet from the map, as a player does it, and the look-up of his account fails while the
// cloud answers everything else. Until the cloud answers it, the device is wholly Alice's, signed in as nobody else,
// and the level she wins meanwhile is saved to her row under her name; the player is told, and the check is asked
// again, never during a level, so that the device is Bob's once the cloud answers. No row ever carries another
// player's name.
TEST_F(LoginWithAnotherAccount, ACheckThatFailsLeavesAliceWholeUntilTheCloudAnswers) {
    keepStart();
    const auto ownNames = [](const Json& rows) {
        for (const Json& row : rows) {
            const std::string account = row.value("FB_Id", "");
            if (account == "alice" || account == "bob")
                EXPECT_EQ(row.value("UserName", ""), account == "alice" ? "Alice" : "Bob") << row.dump();
        }
    };
    for (const char* fault : {"cloud fail 1000 Query pf_userprofile"}) {
        SCOPED_TRACE(fault);
        backToStart();
        const std::vector<Json> answers = fromTheSignInSheet(fmt::format(
            "{}\ntap player_bob\nwait 2\nstate\nsocial state\ntap btn-ok\ntutorials off\nlevel 30\nautoplay\n"
            "settle\nboard\nclose\ntap btn-next\nwait 2\nclose\nwait 2\ncloud rows pf_userprofile\ncloud fail 0\nwait "
            "25\n"
            "state\n",
            fault));
        const Json& waiting = answers.at(13);
        EXPECT_EQ(waiting["unlocked"], 30) << waiting.dump();
        EXPECT_EQ(waiting["coins"], 315);
        EXPECT_EQ(waiting["player"], alice_);
        EXPECT_EQ(waiting["popups"], Json::parse(R"(["p_FB_Login", "p_CommonPopup"])")) << "told, and asked again";
        EXPECT_EQ(answers.at(14)["loggedIn"], false) << answers.at(14).dump();
        EXPECT_EQ(answers.at(14)["me"]["id"], "alice");
        ASSERT_EQ(answers.at(20)["outcome"], "won") << answers.at(20).dump();
        const Json& rows = answers.at(26)["rows"];
        ownNames(rows);
        const auto alices = std::ranges::find_if(rows, [&](const Json& row) { return row["Unique_Id"] == alice_; });
        ASSERT_NE(alices, rows.end());
        EXPECT_EQ((*alices)["LastUnlockedLevel"], 31) << "her win is on her row";
        EXPECT_EQ((*alices)["FB_Id"], "alice");

        expectBobs(answers.back());
        ownNames(profiles("alice"));
        ownNames(profiles("bob"));
        for (const Json& row : profiles("bob")) EXPECT_NE(row["Unique_Id"], alice_);
        const Json back = aliceBack();
        EXPECT_EQ(back["unlocked"], 31) << back.dump();
        EXPECT_EQ(back["player"], alice_);
    }
}

// The check that failed is asked again from the map, after the delay that follows a look-up refused while the cloud
// answered, and the cloud is slow to answer it: Alice starts level 30 meanwhile. The answer waits until she is back on
// the map and is asked again from there, so the level is played and won on her progress, the win is in her row, and
// only then is the device Bob's.
TEST_F(LoginWithAnotherAccount, ARetryAnsweredDuringALevelSwitchesOnlyOnceThePlayerIsBackOnTheMap) {
    const std::vector<Json> answers = fromTheSignInSheet(
        "cloud fail 1000 Query pf_userprofile\ntap player_bob\nwait 2\ntap btn-ok\ncloud fail 0\ncloud delay "
        "10\n"
        "wait 21\ntutorials off\nlevel 30\nwait 40\nstate\nautoplay\nsettle\nstate\nclose\ntap btn-next\nwait 2\n"
        "close\ncloud delay 0\nwait 30\nstate\n");
    const Json& playing = answers.at(20);
    EXPECT_EQ(playing["player"], alice_) << playing.dump();
    EXPECT_EQ(playing["unlocked"], 30);
    EXPECT_NE(std::ranges::find(playing["screens"], "GamePlay"), playing["screens"].end()) << playing.dump();
    ASSERT_EQ(answers.at(21)["outcome"], "won") << answers.at(21).dump();
    EXPECT_EQ(answers.at(23)["player"], alice_) << answers.at(23).dump();
    expectBobs(answers.back());
    const Json rows = profiles("alice");
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(rows[0]["LastUnlockedLevel"], 31) << "her win is on her row";
    EXPECT_EQ(aliceBack()["unlocked"], 31);
}

// The cloud is down when Bob is chosen, and Alice buys coins on the map or wins a level before it is back: the check
// that failed is asked again as soon as the cloud answers again, and Alice's rows hold what she did. A cloud back
// during a level answers its save, and the switch then waits for the map, and comes as soon as she is there.
TEST_F(LoginWithAnotherAccount, ACheckThatFailedIsAskedAgainAsSoonAsTheCloudAnswersAgain) {
    keepStart();
    const struct {
        const char* road;
        // From before the cloud's return to less than three seconds after it.
        const char* meanwhile;
        int coins, level;
    } roads[] = {
        {"a purchase",
         "popup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap btn-store-buy\nwait 2\ncloud fail 0\nwait 3\n", 345,
         30},
        {"a level won", "tutorials off\nlevel 30\ncloud fail 0\nautoplay\nsettle\nclose\ntap btn-next\nwait 2\n", 315,
         31},
    };
    for (const auto& [road, meanwhile, coins, level] : roads) {
        SCOPED_TRACE(road);
        backToStart();
        const std::vector<Json> answers =
            fromTheMap(fmt::format("cloud fail 1000000\nlogin bob Bob\nwait 2\n"
                                   "tap btn-ok\nwait 3\nstate\n{}state\n",
                                   meanwhile));
        EXPECT_EQ(answers.at(11)["player"], alice_) << "the cloud has not answered yet";
        expectBobs(answers.back());
        const Json rows = profiles("alice");
        ASSERT_EQ(rows.size(), 1u) << rows.dump();
        EXPECT_EQ(rows[0]["Gold"], coins) << rows[0].dump();
        EXPECT_EQ(rows[0]["LastUnlockedLevel"], level);
    }
}

// Alice idles on the map, where the game asks the cloud nothing, while the device's network is gone and back: the
// check that failed is asked again as soon as the network is back, whether it failed with the cloud and the network
// went afterwards, or the retry after the delay met the device without one.
TEST_F(LoginWithAnotherAccount, ACheckThatFailedIsAskedAgainAsSoonAsTheNetworkIsBack) {
    keepStart();
    for (const auto& [road, offline] :
         {std::pair{"gone after the failure", "wait 2\n"}, {"gone when the check was asked again", "wait 21\n"}}) {
        SCOPED_TRACE(road);
        backToStart();
        const std::vector<Json> answers =
            fromTheMap(fmt::format("cloud fail 1000000\nlogin bob Bob\nwait 2\n"
                                   "tap btn-ok\nonline off\ncloud fail 0\n{}state\nonline on\nwait 3\nstate\n",
                                   offline));
        EXPECT_EQ(answers.at(13)["player"], alice_) << "the network is not back yet";
        expectBobs(answers.back());
        expectAliceKept();
    }
}

// Alice idles on the map, where the game asks the cloud nothing of its own, and the network stays: the cloud's return
// is heard within moments all the same, through a light question asked while the check waits, no more than once a
// second. So also when only the read of Bob's profile failed, once, and the cloud was there again at once.
TEST_F(LoginWithAnotherAccount, ACheckThatFailedIsAskedAgainSoonAfterTheCloudsReturnOnAnIdleMap) {
    keepStart();
    const struct {
        const char* road;
        const char* fault;
        // How long the cloud stays away, and what brings it back.
        const char* away;
        const char* back;
    } roads[] = {
        {"the cloud gone", "cloud fail 1000000", "wait 30", "cloud fail 0"},
        {"the read of his profile refused once", "cloud fail 1 GetItem pf_userprofile", "wait 0", "wait 0"},
    };
    for (const auto& [road, fault, away, back] : roads) {
        SCOPED_TRACE(road);
        backToStart();
        const std::vector<Json> answers =
            fromTheMap(fmt::format("{}\nlogin bob Bob\nwait 1\nstate\n"
                                   "cloud requests\n{}\ncloud requests\nstate\n{}\nwait 3\nstate\n",
                                   fault, away, back));
        EXPECT_EQ(answers.at(9)["player"], alice_) << answers.at(9).dump();
        EXPECT_EQ(answers.at(9)["popups"], Json::parse(R"(["p_CommonPopup"])")) << "told";
        const Json& asked = answers.at(12)["requests"];
        EXPECT_LE(asked.size(), 35u) << "asked over and over: " << asked.dump();
        EXPECT_EQ(answers.at(13)["player"], alice_) << "the cloud has not answered yet";
        expectBobs(answers.back());
        expectAliceKept();
    }
}

// The cloud drops every request for a long while, and the check fails each time it is asked: the device is Bob's
// within moments of the first request that the cloud answers again, however many it dropped before.
TEST_F(LoginWithAnotherAccount, ASwitchCompletesWithinMomentsOfTheCloudsReturnAfterAnyNumberOfFailures) {
    std::string script = "cloud fail 50\nlogin bob Bob\n";
    constexpr int looks = 300;
    for (int look = 0; look < looks; ++look) script += "wait 0.5\ncloud failing\nstate\n";
    const std::vector<Json> answers = fromTheMap(script);
    std::optional<double> returned, switched;
    for (size_t at = 8; at + 2 < answers.size(); at += 3) {
        const Json& state = answers.at(at + 2);
        if (!returned && answers.at(at + 1)["failing"] == 0) returned = state["seconds"].get<double>();
        if (!switched && state["player"] != alice_) {
            switched = state["seconds"].get<double>();
            expectBobs(state);
        }
    }
    ASSERT_TRUE(returned) << "the cloud dropped requests for all of " << looks / 2 << " s";
    ASSERT_TRUE(switched) << "the cloud answered again at " << *returned << " s";
    EXPECT_GE(*switched, *returned) << "the device went over before the cloud answered";
    EXPECT_LE(*switched - *returned, 3) << "the cloud answered again at " << *returned << " s";
    expectAliceKept();
}

// Only the look-up fails, again and again, while the cloud answers everything else, or while the network comes and
// goes: the cloud's first answer asks the check again, and neither the answers to a purchase nor the network back
// twice ask it once more; the next waits for the delay.
TEST_F(LoginWithAnotherAccount, TheCloudsAnswersAskAFailingCheckAgainOnlyOnce) {
    keepStart();
    const struct {
        const char* road;
        const char* meanwhile;
        // Whether the cloud answered other requests meanwhile.
        bool answered;
    } roads[] = {
        {"a purchase", "popup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap btn-store-buy\nwait 8\n", true},
        {"the network back twice", "online off\nwait 2\nonline on\nwait 2\nonline off\nwait 2\nonline on\nwait 3\n",
         false},
    };
    for (const auto& [road, meanwhile, answered] : roads) {
        SCOPED_TRACE(road);
        backToStart();
        const std::vector<Json> answers = fromTheMap(
            fmt::format("cloud fail 1000 Query pf_userprofile\n"
                        "login bob Bob\nwait 2\ntap btn-ok\nwait 3\ncloud requests\n{}cloud requests\nstate\n",
                        meanwhile));
        const auto lookUps = [](const Json& requests) {
            return std::ranges::count_if(
                requests, [](const Json& line) { return line.get<std::string>().starts_with("Query pf_userprofile"); });
        };
        const Json &before = answers.at(11)["requests"], &requests = answers.at(answers.size() - 2)["requests"];
        if (answered) EXPECT_GT(requests.size(), 2u) << requests.dump();
        // The player's, and the one that the cloud's first answer asked.
        EXPECT_EQ(lookUps(before) + lookUps(requests), 2) << before.dump() << requests.dump();
        EXPECT_EQ(answers.back()["player"], alice_);
    }
}

// The game ends between the login's answer and the look-up's: the next launch does the check that was missed.
TEST_F(LoginWithAnotherAccount, AGameThatEndsBeforeTheCheckAnsweredSwitchesAtTheNextLaunch) {
    const std::vector<Json> ended =
        driveProgram(device_.path(), "wait 5\ncloud delay 20\nlogin bob Bob\n", options_, 1);
    EXPECT_EQ(ended.back()["error"], "the login was not answered") << Json(ended).dump();
    expectAliceKept();
    expectBobs(play("wait 8\nstate\n").back());
    expectAliceKept();
    expectAliceBack();
}

// The prompt that the failed login leaves open offers it again: the sheet asks anew, and the choice goes through.
TEST_F(LoginWithAnotherAccount, APlayerToldThatTheLoginFailedTriesAgainFromThePrompt) {
    const std::vector<Json> answers = fromTheSignInSheet(
        "cloud fail 1000 Query pf_userprofile\ntap player_bob\nwait 2\ntap btn-ok\nwait 1\ntap btn_fbLogin\n"
        "wait 1\nstate\ncloud fail 0\ntap player_bob\nwait 3\nstate\n");
    EXPECT_EQ(answers.at(17)["popups"].back(), "p_LocalSignIn") << answers.at(17).dump();
    EXPECT_EQ(answers.at(17)["player"], alice_);
    expectBobs(answers.back());
    expectAliceKept();
}

// Bob is chosen on the sign-in sheet from the map, as a player does it, and the game ends before the check has
// answered. Nothing changes until it has, and the next launch hands the device over to Bob whole.
TEST_F(LoginWithAnotherAccount, BobChosenOnTheSignInSheetHasTheDeviceOnlyOnceTheCheckHasAnswered) {
    const std::vector<Json> chosen = fromTheSignInSheet("state\ncloud delay 2\ntap player_bob\nwait 1\nstate\n");
    ASSERT_EQ(chosen.at(10)["popups"].back(), "p_LocalSignIn") << chosen.at(10).dump();
    EXPECT_EQ(chosen.back()["unlocked"], 30) << "nothing changes while the check has not answered";
    EXPECT_EQ(chosen.back()["player"], alice_);
    expectAliceKept();

    expectBobs(play("wait 8\nstate\n").back());
    expectAliceKept();
    expectAliceBack();
}

// Alice betters her best of level 17 in a replay, and Bob has the device for a while: the best is hers when she is
// back, on this device and on any other that she logs in on.
TEST_F(LoginWithAnotherAccount, AReplaysNewBestIsStillAlicesAfterBobHadTheDevice) {
    // Her best of level 17, on the device and in her row, is a low one.
    play("login alice Alice\nwait 8\n");
    const TemporaryFolder operatorDevice;
    driveProgram(operatorDevice.path(),
                 fmt::format(R"(cloud put pf_leveldata {{"Unique_Id": "{}", "LevelNo": 17, "LevelScore": 100, )"
                             R"("LevelStar": 1}})"
                             "\n",
                             alice_),
                 options_);
    const auto best = [](const Json& saved) {
        for (const Json& level : saved["document"]["children"])
            if (level["attributes"]["id"] == "17") return std::stoi(level["attributes"]["score"].get<std::string>());
        return 0;
    };
    const std::vector<Json> replay = play(
        "record 17 1 100\nwait 8\ntutorials off\nlevel 17\nautoplay\nsettle\nboard\nlogout\n"
        "login bob Bob\nwait 8\nlogout\nlogin alice Alice\nwait 8\nsaved LevelData.dat\n");
    ASSERT_EQ(replay.at(4)["outcome"], "won") << replay.at(4).dump();
    const int won = replay.at(6)["score"];
    ASSERT_GT(won, 100);
    EXPECT_EQ(best(replay.back()), won) << "this device";

    const TemporaryFolder other;
    driveProgram(other.path(), "progress 1\nwait 3\nlogin alice Alice\nwait 8\n", options_);
    EXPECT_EQ(best(driveProgram(other.path(), "wait 8\nsaved LevelData.dat\n", options_).back()), won)
        << "another device";
    const Json rows =
        driveProgram(operatorDevice.path(), fmt::format("cloud rows pf_leveldata Unique_Id={}\n", alice_), options_)
            .back()["rows"];
    const auto row = std::ranges::find_if(rows, [](const Json& each) { return each["LevelNo"] == 17; });
    ASSERT_NE(row, rows.end()) << rows.dump();
    EXPECT_EQ((*row)["LevelScore"], won) << row->dump();
}

// Over to Bob and back: the identity that the device keeps is each time the one of the id it plays under, so that a
// launch that asks for the id before it has read it finds Alice's again, and files nothing under a new one.
TEST_F(LoginWithAnotherAccount, TheIdentityKeptIsThatOfThePlayerIdAfterEachSwitch) {
    const auto identity = [](const std::vector<Json>& answers, size_t at) {
        return std::pair{answers.at(at)["value"], answers.at(at + 1)["value"]};
    };
    const std::vector<Json> answers = play(
        "logout\nlogin bob Bob\nwait 8\npref UserUniqueId\npref CognitoIdentity.live\nlogout\nlogin alice Alice\n"
        "wait 8\npref UserUniqueId\npref CognitoIdentity.live\n");
    const auto [bobsId, bobsIdentity] = identity(answers, 3);
    EXPECT_EQ(bobsId, profiles("bob")[0]["Unique_Id"]);
    EXPECT_EQ(bobsIdentity, bobsId);
    const auto [alicesId, alicesIdentity] = identity(answers, 8);
    EXPECT_EQ(alicesId, alice_);
    EXPECT_EQ(alicesIdentity, alice_);

    EXPECT_EQ(play("cloud balance\nwait 3\nstate\n").back()["player"], alice_);
    expectAliceKept();

    // A guest who logs in to her account on another device continues under her id, with it as its identity.
    const TemporaryFolder guest;
    const std::vector<Json> joined = driveProgram(
        guest.path(), "progress 5\nwait 3\nlogin alice Alice\nwait 8\npref UserUniqueId\npref CognitoIdentity.live\n",
        options_);
    EXPECT_EQ(identity(joined, joined.size() - 2), std::pair(Json(alice_), Json(alice_)));
}

// The cloud keeps no boosters: each player's stock stays on this computer while the other plays, and is theirs again
// when they are back, twice over. The lives are the device's, and stay as they are.
TEST_F(LoginWithAnotherAccount, EachPlayersBoostersAreTheirsAgainWhenTheyAreBack) {
    const auto stock = [](const Json& state) { return std::pair{state["powers"]["7"], state["powers"]["9"]}; };
    const std::vector<Json> alices = play("powers 7 7\npowers 9 5\nlives 2\nstate\n");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Json bobs = play(fmt::format("logout\nlogin bob Bob\nwait 8\npowers 7 {}\nstate\n", round + 1)).back();
        expectBobs(bobs);
        EXPECT_EQ(bobs["lives"], 2) << "the device's lives";
        const Json back = aliceBack();
        EXPECT_EQ(back["player"], alice_);
        EXPECT_EQ(stock(back), stock(alices.back())) << back.dump();
        EXPECT_EQ(back["lives"], 2);
        const Json bobsAgain = play("logout\nlogin bob Bob\nwait 8\nstate\nlogout\nlogin alice Alice\nwait 8\n").at(3);
        EXPECT_EQ(bobsAgain["powers"]["7"], round + 1) << "Bob's own stock, as he left it";
    }
}

// Killed at each step of the check and of the switch: the next launch finishes the switch, and Alice's row stays hers.
TEST_F(LoginWithAnotherAccount, AKillAtAnyStepOfASwitchLeavesTheDeviceWhollyOnesAndTheRowsTheirOwners) {
    keepStart();
    for (const char* point : {"account-asked", "account-found", "account-switching", "account-stored"}) {
        SCOPED_TRACE(point);
        backToStart();
        ASSERT_TRUE(switchKilledAt(point));
        expectAliceKept();
        expectBobs(play("wait 8\nstate\n").back());
        expectAliceKept();
        expectAliceBack();
    }
}

// Killed at each step of the check and of the switch, and relaunched twice while the cloud refuses every request: each
// launch shows Alice's progress or Bob's, never a new game's, and coins bought meanwhile stay bought. Once the cloud
// answers, the device is Bob's, with those coins on top of his.
TEST_F(LoginWithAnotherAccount, AKillDuringASwitchShowsAliceOrBobWhileTheCloudRefusesAndBobOnceItAnswers) {
    keepStart();
    const std::string refused = "cloud fail 1000000\n";
    for (const char* point : {"account-asked", "account-found", "account-switching", "account-stored"}) {
        SCOPED_TRACE(point);
        backToStart();
        ASSERT_TRUE(switchKilledAt(point));

        const std::vector<Json> first = play(fmt::format("{}wait 8\nstate\n{}state\n", refused, buy));
        const Json& shown = first.at(2);
        const bool alices = shown["player"] == alice_;
        EXPECT_EQ(shown["unlocked"], alices ? 30 : 12) << shown.dump();
        EXPECT_EQ(shown["coins"], alices ? 315 : 92) << shown.dump();
        const int bought = first.back()["coins"].get<int>() - shown["coins"].get<int>();
        ASSERT_GT(bought, 0) << first.back().dump();
        const Json again = play(refused + "wait 8\nstate\n").back();
        EXPECT_EQ(again["unlocked"], shown["unlocked"]) << again.dump();
        EXPECT_EQ(again["coins"], first.back()["coins"]) << again.dump();

        const Json answered = play("wait 8\nstate\n").back();
        EXPECT_EQ(answered["unlocked"], 12) << answered.dump();
        EXPECT_EQ(answered["coins"], 92 + (alices ? 0 : bought)) << "Alice's purchase is hers: " << answered.dump();
        expectAliceKept(315 + (alices ? bought : 0));
        const Json back = aliceBack();
        EXPECT_EQ(back["unlocked"], 30) << back.dump();
        EXPECT_EQ(back["coins"], 315 + (alices ? bought : 0)) << back.dump();
    }
}

// Killed once the switch to Bob is stored, the device opens on Bob's 92 coins while the cloud refuses every request,
// and the player earns coins, spends some on a life and buys some. Meanwhile Bob's other device leaves 120 in his row.
// Once the cloud answers, the device has Bob's 120 with all that the player did on top, and so does his row: also when
// the merge's save is lost on its way or its answer is, or the game is killed while the merge takes a grant of 30 that
// waits in his row, and the next launch merges again, which adds nothing twice.
TEST_F(LoginWithAnotherAccount, WhatThePlayerEarnsAndSpendsBeforeTheMergeGoesOnTopOfTheAccountsBalance) {
    keepStart();
    struct Cut {
        const char* script;
        const char* killedAt;
        int grant;
    } cuts[] = {
        {"", nullptr, 0},
        {"cloud fail 1 UpdateItem pf_userprofile\n", nullptr, 0},
        {"cloud lose 1 UpdateItem pf_userprofile\n", nullptr, 0},
        {"", "grant-answered", 30},
        {"", "grant-credited", 30},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.killedAt ? cut.killedAt : cut.script);
        backToStart();
        ASSERT_TRUE(switchKilledAt("account-stored"));

        const std::vector<Json> refused =
            play(fmt::format("cloud fail 1000000\nwait 8\nstate\ncoins 142\n{}state\n{}state\n", buy, refill));
        std::vector<Json> states;
        std::ranges::copy_if(refused, std::back_inserter(states),
                             [](const Json& each) { return each.contains("coins"); });
        ASSERT_EQ(states.size(), 3u);
        const std::string bob = profiles("bob")[0]["Unique_Id"];
        ASSERT_EQ(states[0]["player"], bob) << states[0].dump();
        EXPECT_EQ(states[0]["coins"], 92) << states[0].dump();
        const int bought = states[1]["coins"].get<int>() - 142;
        ASSERT_GT(bought, 0) << states[1].dump();
        const int spent = states[1]["coins"].get<int>() - states[2]["coins"].get<int>();
        ASSERT_GT(spent, 0) << states[2].dump();
        const int meanwhile = 50 - spent;
        EXPECT_EQ(play("cloud fail 1000000\nwait 8\nstate\n").back()["coins"], states[2]["coins"]);

        changeRow("bob", "Gold", 120);
        const int expected = 120 + meanwhile + bought + cut.grant;
        if (cut.grant > 0) {
            const TemporaryFolder operatorDevice;
            driveProgram(operatorDevice.path(), fmt::format("cloud grant {} {}\n", cut.grant, bob), options_);
        }
        if (cut.killedAt) {
            ASSERT_TRUE(killedAt(device_.path(), "wait 8\n", options_, cut.killedAt));
        } else {
            const std::vector<Json> merging =
                play(std::string(cut.script) + "wait 8\nstate\npref AccountChangePending\n");
            const Json& merged = merging.at(merging.size() - 2);
            EXPECT_EQ(merged["coins"], expected) << merged.dump();
            EXPECT_EQ(merging.back()["value"], *cut.script ? 1 : 0) << "the device knows whether the merge was saved";
        }
        const std::vector<Json> merged = play("wait 8\nstate\npref SpentCoinStatus\n");
        const Json& again = merged.at(merged.size() - 2);
        EXPECT_EQ(again["coins"], expected) << again.dump();
        EXPECT_EQ(merged.back()["value"], spent) << "on top of the none that Bob's row counts";
        EXPECT_EQ(play("wait 8\nstate\n").back()["coins"], expected);
        EXPECT_EQ(profiles("bob")[0]["Gold"], expected);
        expectAliceKept();
    }
}

// Alice plays on while the switch to Bob waits, and wins a better result of level 20 than the cloud has heard of: her
// coins and her result are in her rows before the device is Bob's, whether it was the check that the cloud refused
// for a while, her row's save or the read of her results. Until then the device is hers, and the player is told.
TEST_F(LoginWithAnotherAccount, WhatAliceDidWhileTheSwitchWaitedIsInHerRowsBeforeTheDeviceIsBobs) {
    keepStart();
    for (const char* fault : {"cloud fail 1000 Query pf_userprofile", "cloud fail 1000 UpdateItem pf_userprofile",
                              "cloud fail 1000 Query pf_leveldata"}) {
        SCOPED_TRACE(fault);
        backToStart();
        const std::vector<Json> answers = fromTheSignInSheet(
            fmt::format("{}\ntap player_bob\nwait 2\nstate\ntap btn-ok\nwait 1\ncoins 400\nrecord 20 3 987654\n"
                        "cloud fail 0\nwait 25\nstate\n",
                        fault));
        const Json& waiting = answers.at(13);
        EXPECT_EQ(waiting["player"], alice_) << waiting.dump();
        EXPECT_EQ(waiting["coins"], 315);
        EXPECT_EQ(waiting["popups"].back(), "p_CommonPopup") << "told, and asked again";
        expectBobs(answers.back());
        expectAlicesRows(400, 987654);
        EXPECT_EQ(profiles("bob")[0]["Gold"], 92);

        const Json back = aliceBack();
        EXPECT_EQ(back["player"], alice_);
        EXPECT_EQ(back["coins"], 400) << back.dump();
        EXPECT_EQ(levelScore(play("saved LevelData.dat\n").back(), 20), 987654);
    }
}

// Killed at each step of putting Alice's progress away before the switch: the next launch puts it away and switches,
// and nothing of hers is lost.
TEST_F(LoginWithAnotherAccount, AKillWhileAlicesProgressIsPutAwayLosesNothingOfHers) {
    play("coins 400\nrecord 20 3 987654\n");
    keepStart();
    for (const char* point : {"leaving-saving", "leaving-saved", "leaving-levels-sent"}) {
        SCOPED_TRACE(point);
        backToStart();
        ASSERT_TRUE(switchKilledAt(point));
        expectBobs(play("wait 8\nstate\n").back());
        expectAlicesRows(400, 987654);
        EXPECT_EQ(aliceBack()["coins"], 400);
    }
}

// The device went over to Bob, and he earned coins before the cloud took his merge; then Alice signs in again while
// that merge is still unsaved. His row is given the merge, with what he did on top, before the device is hers.
TEST_F(LoginWithAnotherAccount, BobLeavingBeforeHisMergeWasSavedKeepsWhatHeDidMeanwhile) {
    ASSERT_TRUE(switchKilledAt("account-stored"));
    play("cloud fail 1000000\nwait 8\ncoins 142\n");
    const std::vector<Json> switched = play(
        "cloud fail 1 UpdateItem pf_userprofile\nwait 8\npref AccountChangePending\nlogout\nlogin alice Alice\n"
        "wait 12\nstate\n");
    EXPECT_EQ(switched.at(2)["value"], 1) << "his merge is not saved yet";
    EXPECT_EQ(switched.back()["player"], alice_) << switched.back().dump();
    EXPECT_EQ(switched.back()["coins"], 315);
    EXPECT_EQ(profiles("bob")[0]["Gold"], 142);
    const Json back = play("logout\nlogin bob Bob\nwait 8\nstate\n").back();
    EXPECT_EQ(back["coins"], 142) << back.dump();
    expectAliceKept();
}

// Alice's two devices go over to Bob while the cloud refuses, and she gets 50 coins on the first and 10 on the second.
// The first one's merge lands with its answer lost, the second merges after it, and the first merges again: Bob's
// balance holds each device's coins once.
TEST_F(LoginWithAnotherAccount, TwoDevicesThatWentOverToOneAccountEachBringTheirCoinsOnce) {
    const TemporaryFolder tablet;
    fs::remove_all(tablet.path());
    fs::copy(device_.path(), tablet.path(), fs::copy_options::recursive);
    const auto onTablet = [&](std::string_view script) { return driveProgram(tablet.path(), script, options_); };
    ASSERT_TRUE(switchKilledAt("account-stored"));
    ASSERT_TRUE(switchKilledAt("account-stored", tablet.path()));
    EXPECT_EQ(play("cloud fail 1000000\nwait 8\ncoins 142\nstate\n").back()["coins"], 142);
    EXPECT_EQ(onTablet("cloud fail 1000000\nwait 8\ncoins 102\nstate\n").back()["coins"], 102);

    play("cloud lose 1 UpdateItem pf_userprofile\nwait 8\n");
    ASSERT_EQ(profiles("bob")[0]["Gold"], 142) << "the first device's merge landed";
    EXPECT_EQ(onTablet("wait 8\nstate\n").back()["coins"], 152);
    EXPECT_EQ(play("wait 8\nstate\n").back()["coins"], 152) << "the first device's 50 are in Bob's row already";
    EXPECT_EQ(onTablet("wait 8\nstate\n").back()["coins"], 152);
    EXPECT_EQ(profiles("bob")[0]["Gold"], 152);
    expectAliceKept();
}

// The same two devices also spend coins and are given some while the cloud refuses. After the first device's merge
// that landed unanswered and the second's, the first finds its mark: the coins spent and given that Bob's row counts
// hold each device's once, and what the first does afterwards goes on top of both.
TEST_F(LoginWithAnotherAccount, TwoDevicesThatWentOverToOneAccountEachCountTheirSpentAndFreeCoinsOnce) {
    const TemporaryFolder tablet;
    fs::remove_all(tablet.path());
    fs::copy(device_.path(), tablet.path(), fs::copy_options::recursive);
    const auto onTablet = [&](std::string_view script) { return driveProgram(tablet.path(), script, options_); };
    const Json bob = profiles("bob").at(0);
    const int spent = bob.value("SpentCoins", 0), free = bob.value("FreeCoins", 0);
    ASSERT_TRUE(switchKilledAt("account-stored"));
    ASSERT_TRUE(switchKilledAt("account-stored", tablet.path()));
    // Lives bought for 10 coins each at the level where Bob stands, and coins given.
    const auto refills = [](int count) {
        std::string lines;
        for (int refill = 0; refill < count; ++refill)
            lines += "episode normal\nlives 0\ntap Level-12\nwait 1\ntap btn-reloadlife\nwait 1\n";
        return lines + "close\n";
    };
    const std::string_view meanwhile = "cloud fail 1000000\nwait 8\n{}grant Coin_{}\nwait 1\n";
    play(fmt::format(fmt::runtime(meanwhile), refills(4), 7));
    onTablet(fmt::format(fmt::runtime(meanwhile), refills(3), 5));

    play("cloud lose 1 UpdateItem pf_userprofile\nwait 8\n");
    onTablet("wait 8\n");
    ASSERT_EQ(profiles("bob")[0]["SpentCoins"], spent + 70);
    const std::vector<Json> settled = play("wait 8\npref SpentCoinStatus\npref FreeCoinStatus\n");
    EXPECT_EQ(settled.at(settled.size() - 2)["value"], spent + 70);
    EXPECT_EQ(settled.back()["value"], free + 12);
    EXPECT_EQ(profiles("bob")[0]["SpentCoins"], spent + 70);
    EXPECT_EQ(profiles("bob")[0]["FreeCoins"], free + 12);

    play("wait 8\n" + refills(1) + "cloud balance\n");
    EXPECT_EQ(profiles("bob")[0]["SpentCoins"], spent + 80);
    EXPECT_EQ(profiles("bob")[0]["FreeCoins"], free + 12);
}

// Bob's row holds a balance that the game cannot read. The device that goes over to him, killed once the switch is
// stored and launched while the cloud refuses, shows none of it rather than a new game's, and whatever the merges and
// saves, the row's balance is left as it was for the operators to mend; once they have, the coins that the player got
// meanwhile come on top of it.
TEST_F(LoginWithAnotherAccount, ABalanceThatCannotBeReadIsLeftAloneAndTheSwitchTakesItOnceMended) {
    changeRow("bob", "Gold", "ninety-two");
    ASSERT_TRUE(switchKilledAt("account-stored"));
    const Json shown = play("cloud fail 1000000\nwait 8\nstate\n").back();
    EXPECT_EQ(shown["unlocked"], 12) << shown.dump();
    EXPECT_EQ(shown["coins"], 0) << shown.dump();

    const Json answered = play("wait 8\ncoins 25\ncloud balance\nwait 3\nstate\n").back();
    EXPECT_EQ(answered["coins"], 25) << answered.dump();
    EXPECT_EQ(play("wait 8\nstate\n").back()["coins"], 25);
    EXPECT_EQ(profiles("bob")[0]["Gold"], "ninety-two");
    EXPECT_EQ(profiles("bob")[0]["LastUnlockedLevel"], 12);

    changeRow("bob", "Gold", 92);
    EXPECT_EQ(play("wait 8\nstate\n").back()["coins"], 117);
    EXPECT_EQ(profiles("bob")[0]["Gold"], 117);
    expectAliceKept();
}

// Bob's row holds no balance at all, as a row written by hand may: it counts as none, so the device that goes over to
// him merges with the coins that the player got meanwhile as his balance, and the merge is saved.
TEST_F(LoginWithAnotherAccount, ARowWithoutABalanceTakesTheSwitchsMergeWithTheCoinsGotMeanwhile) {
    Json row = profiles("bob").at(0);
    row.erase("Gold");
    const TemporaryFolder operatorDevice;
    ASSERT_EQ(driveProgram(operatorDevice.path(), fmt::format("cloud put pf_userprofile {}\n", row.dump()), options_)
                  .back()["ok"],
              true);
    ASSERT_FALSE(profiles("bob").at(0).contains("Gold"));
    ASSERT_TRUE(switchKilledAt("account-stored"));
    EXPECT_EQ(play("cloud fail 1000000\nwait 8\nstate\n").back()["coins"], 0);
    play("cloud fail 1000000\nwait 8\ncoins 25\n");

    const std::vector<Json> merged = play("wait 8\nstate\npref AccountChangePending\n");
    EXPECT_EQ(merged.at(merged.size() - 2)["coins"], 25) << merged.at(merged.size() - 2).dump();
    EXPECT_EQ(merged.back()["value"], 0) << "the merge is saved";
    EXPECT_EQ(profiles("bob")[0]["Gold"], 25);
    EXPECT_EQ(play("wait 8\nstate\n").back()["coins"], 25);
    expectAliceKept();
}

// Wherever the disk stands when the game dies during the switch, the next start finds one player's progress whole:
// never the wiped files under the first player's id, which a save would then write over that player's row, and
// never a new game under the second's, offline as it is.
TEST(AccountSwitchOnDisk, EveryStateThatAKillCanLeaveIsOnePlayersWhole) {
    bootGame();
    drive("progress 30\ncoins 300\nwait 3\nlogin alice Alice\nwait 5\nlogout");
    const Json alice = drive("state");
    ASSERT_EQ(alice["coins"], 315);
    drive(
        R"(cloud put pf_userprofile {"Unique_Id": "local:bob", "FB_Id": "bob", "LastUnlockedLevel": 12, "Gold": 92})");

    DiskCopies kills;
    drive("login bob Bob\nwait 8");
    kills.stop();
    ASSERT_EQ(drive("state")["player"], "local:bob");

    for (const fs::path& folder : kills.folders()) {
        SCOPED_TRACE(folder.filename());
        const Json state = driveProgram(folder, "wait 3\nstate\n", "--offline").back();
        if (state["player"] == alice["player"]) {
            EXPECT_EQ(state["unlocked"], 30) << state.dump();
            EXPECT_EQ(state["coins"], 315) << state.dump();
        } else {
            EXPECT_EQ(state["player"], "local:bob") << state.dump();
            EXPECT_EQ(state["unlocked"], 12) << "Bob's, not a new game's: " << state.dump();
            EXPECT_EQ(state["coins"], 92) << state.dump();
        }
    }
}

// A guest's first login, killed on the way: the next launch links the device once, with one bonus, or merges the
// account's profile.
TEST(FirstLoginOfAGuest, AKillAtAnyStepOfAFirstLoginLinksOnceAndPaysOneBonus) {
    struct Case {
        const char* point;
        bool known;  // whether another device has made the account's profile
    };
    for (const Case& kill : {Case{"account-asked", false}, Case{"account-found", false}, Case{"account-linked", false},
                             Case{"account-asked", true}, Case{"account-found", true}}) {
        SCOPED_TRACE(fmt::format("{}, {}", kill.point, kill.known ? "known" : "new"));
        const TemporaryFolder device, cloud;
        const std::string options = "--cloud-dir " + cloud.path().string();
        if (kill.known) {
            const TemporaryFolder other;
            driveProgram(other.path(), "progress 12\ncoins 77\nwait 3\nlogin cat Cat\nwait 5\n", options);
        }
        driveProgram(device.path(), "progress 5\ncoins 40\nwait 5\n", options);
        ASSERT_TRUE(killedAt(device.path(), "wait 5\nlogin cat Cat\nwait 10\n", options, kill.point));

        for (int launch = 0; launch < 2; ++launch) {
            const Json state = driveProgram(device.path(), "wait 8\nstate\n", options).back();
            EXPECT_EQ(state["unlocked"], kill.known ? 12 : 5) << state.dump();
            EXPECT_EQ(state["coins"], kill.known ? 92 : 55) << state.dump();
        }
        const TemporaryFolder operatorDevice;
        const Json rows =
            driveProgram(operatorDevice.path(), "cloud rows pf_userprofile FB_Id=cat\n", options).back()["rows"];
        EXPECT_EQ(rows.size(), 1u) << rows.dump();
    }
}

// A guest logs in to an account that another device plays, and the look-up of its profiles fails while the cloud
// answers everything else; the guest wins a level meanwhile. Until a look-up has answered, nothing that the guest's
// device saves carries the account: the account's own profile is the only one that does, and the level's rows are the
// guest's. Then the whole cloud goes for a while: the device is the account's within moments of its return, on the
// account's own profile, and a third device that logs in to the account continues on that profile, with the account's
// coins and, where the guest stood further on, the guest's on top of them.
TEST(FirstLoginOfAGuest, ALookUpThatFailedFilesNothingUnderTheAccountUntilItAnswersAgain) {
    const struct {
        const char* road;
        int guestLevel;
        const char* failing;
    } roads[] = {{"the guest behind the account", 20, "Query"},
                 {"the guest ahead of the account", 80, "Query"},
                 {"the account's profile unread once looked up", 80, "GetItem"}};
    for (const auto& [road, guestLevel, failing] : roads) {
        SCOPED_TRACE(road);
        const TemporaryFolder home, guest, newcomer, cloud;
        const std::string options = "--cloud-dir " + cloud.path().string();
        driveProgram(home.path(), "progress 50\ncoins 500\nwait 3\nlogin acct Bob\nwait 5\n", options);
        const Json homeRows = cloudRows(cloud.path(), "pf_userprofile", "FB_Id=acct");
        ASSERT_EQ(homeRows.size(), 1u) << homeRows.dump();
        const Json homeRow = homeRows[0];
        driveProgram(guest.path(), fmt::format("progress {}\nwait 8\n", guestLevel), options);
        const Json guestsRows = cloudRows(cloud.path(), "pf_userprofile", "FB_Id=1111111");
        ASSERT_EQ(guestsRows.size(), 1u) << guestsRows.dump();
        const Json guestsOwn = guestsRows[0];

        std::string script = fmt::format(
            "wait 3\ncloud fail 1000 {} pf_userprofile\nlogin acct Bob\nwait 5\ntutorials off\nlevel {}\nautoplay\n"
            "settle\nboard\nclose\ntap btn-next\nwait 2\nclose\nwait 30\ncloud rows pf_userprofile FB_Id=acct\n"
            "cloud rows pf_leveldata FB_Id=acct\npref AccountOfProgress\ncloud fail 0\ncloud fail 30\n",
            failing, guestLevel);
        constexpr int looks = 240;
        for (int look = 0; look < looks; ++look) script += "wait 0.5\ncloud failing\npref AccountOfProgress\nstate\n";
        const std::vector<Json> answers = driveProgram(guest.path(), script, options);
        ASSERT_EQ(answers.at(8)["outcome"], "won") << answers.at(8).dump();
        const Json& profiles = answers.at(14)["rows"];
        ASSERT_EQ(profiles.size(), 1u) << "the guest's saves carry the account: " << profiles.dump();
        EXPECT_EQ(profiles[0]["Unique_Id"], homeRow["Unique_Id"]);
        for (const Json& row : answers.at(15)["rows"])
            EXPECT_EQ(row["Unique_Id"], homeRow["Unique_Id"]) << "a level row of the guest's: " << row.dump();
        EXPECT_EQ(answers.at(16)["value"], "1111111") << "the device is not the account's before a look-up answered";

        std::optional<double> returned, joined;
        Json joinedState, guestState;
        for (size_t at = 19; at + 3 < answers.size(); at += 4) {
            const Json& state = answers.at(at + 3);
            if (!returned && answers.at(at + 1)["failing"] == 0) returned = state["seconds"].get<double>();
            if (!joined && answers.at(at + 2)["value"] == "acct") {
                joined = state["seconds"].get<double>();
                joinedState = state;
            }
            if (!joined) guestState = state;
        }
        ASSERT_TRUE(returned) << "the cloud dropped requests for all of " << looks / 2 << " s";
        ASSERT_TRUE(joined) << "the cloud answered again at " << *returned << " s";
        EXPECT_GE(*joined, *returned) << "the device went over before the cloud answered";
        EXPECT_LE(*joined - *returned, 3) << "the cloud answered again at " << *returned << " s";

        // The device continues on the account's own profile, the only one that carries the account, at the further
        // level of the two. Where the account stood further on, its coins win; where the guest did, the guest's come
        // on top of them, once. The guest's own row stays the guest's, with its own name.
        const bool guestAhead = guestLevel > 50;
        const Json accountRows = cloudRows(cloud.path(), "pf_userprofile", "FB_Id=acct");
        ASSERT_EQ(accountRows.size(), 1u) << accountRows.dump();
        const Json& accountRow = accountRows[0];
        EXPECT_EQ(accountRow["Unique_Id"], homeRow["Unique_Id"]) << accountRow.dump();
        EXPECT_EQ(joinedState["player"], homeRow["Unique_Id"]) << joinedState.dump();
        EXPECT_EQ(joinedState["unlocked"], guestAhead ? guestLevel + 1 : 50) << joinedState.dump();
        EXPECT_EQ(accountRow["LastUnlockedLevel"], joinedState["unlocked"]) << accountRow.dump();
        const int coins = homeRow["Gold"].get<int>() + (guestAhead ? guestState["coins"].get<int>() : 0);
        EXPECT_EQ(joinedState["coins"], coins) << guestState.dump() << joinedState.dump();
        EXPECT_EQ(accountRow["Gold"], coins) << accountRow.dump();
        const Json guestsRow = cloudRows(cloud.path(), "pf_userprofile",
                                         fmt::format("Unique_Id={}", guestsOwn["Unique_Id"].get<std::string>()))
                                   .at(0);
        EXPECT_EQ(guestsRow["FB_Id"], "1111111") << guestsRow.dump();
        EXPECT_EQ(guestsRow.value("UserName", ""), guestsOwn.value("UserName", "")) << guestsRow.dump();

        const Json arrived =
            driveProgram(newcomer.path(), "progress 1\nwait 3\nlogin acct Bob\nwait 10\nstate\n", options).back();
        EXPECT_EQ(arrived["player"], homeRow["Unique_Id"]) << arrived.dump();
        EXPECT_EQ(arrived["unlocked"], accountRow["LastUnlockedLevel"]) << arrived.dump();
        EXPECT_EQ(arrived["coins"], coins) << "the account's own coins, with the guest's: " << arrived.dump();
    }
}

// A guest's first login whose look-up has answered but whose merge with the account's profile has not landed: the
// account's profile could not be read, or the merge was made and its save lost and the next launch's look-up fails.
// Only the rows of the account's own profile carry the account: the guest's are the guest's, and the account's row
// stays the account's, so that every device that logs in to it finds it.
TEST(FirstLoginOfAGuest, OnlyTheAccountsOwnRowsCarryItWhileItsMergeHasNotLanded) {
    const struct {
        const char* road;
        const char* login;
        const char* relaunch;
    } roads[] = {
        {"the account's profile unread", "cloud fail 1000 GetItem pf_userprofile\nlogin kit Kit\nwait 5\n", nullptr},
        {"the merge's save lost", "cloud fail 1000 UpdateItem pf_userprofile\nlogin kit Kit\nwait 10\n",
         "cloud fail 1000 Query pf_userprofile\nwait 5\n"},
    };
    for (const auto& [road, login, relaunch] : roads) {
        SCOPED_TRACE(road);
        const TemporaryFolder home, guest, cloud;
        const std::string options = "--cloud-dir " + cloud.path().string();
        driveProgram(home.path(), "progress 10\ncoins 300\nwait 3\nlogin kit Kit\nwait 5\n", options);
        const Json homeRow = cloudRows(cloud.path(), "pf_userprofile", "FB_Id=kit").at(0);
        driveProgram(guest.path(), "progress 20\nwait 5\n", options);
        // The rows are read while the merge waits: a later launch whose look-up answers mends them.
        std::string play =
            "tutorials off\nlevel 20\nautoplay\nsettle\nclose\ntap btn-next\nwait 2\nclose\nwait 10\n"
            "cloud rows pf_userprofile FB_Id=kit\ncloud rows pf_leveldata FB_Id=kit\n";
        if (relaunch) {
            driveProgram(guest.path(), fmt::format("wait 3\n{}", login), options);
            play = relaunch + play;
        } else {
            play = fmt::format("wait 3\n{}{}", login, play);
        }
        const std::vector<Json> answers = driveProgram(guest.path(), play, options);
        const Json& profiles = answers.at(answers.size() - 2)["rows"];
        const Json& levels = answers.back()["rows"];
        ASSERT_EQ(profiles.size(), 1u) << profiles.dump();
        EXPECT_EQ(profiles[0]["Unique_Id"], homeRow["Unique_Id"]) << profiles.dump();
        for (const Json& row : levels)
            EXPECT_EQ(row["Unique_Id"], homeRow["Unique_Id"]) << "a level row of the guest's: " << row.dump();
    }
}

// A guest's first login whose look-up answers and whose load of the account's profile keeps failing is asked again in
// the background: the loading cover that the load shows goes with its failure, and the player goes on playing.
TEST(FirstLoginOfAGuest, ALoadThatKeepsFailingLeavesThePlayerTheScreen) {
    const TemporaryFolder home, guest, cloud;
    const std::string options = "--cloud-dir " + cloud.path().string();
    driveProgram(home.path(), "progress 10\nwait 3\nlogin kit Kit\nwait 5\n", options);
    driveProgram(guest.path(), "progress 20\nwait 5\n", options);
    std::string script = "wait 3\ncloud fail 1000 GetItem pf_userprofile\nlogin kit Kit\nwait 3\n";
    constexpr int looks = 60;
    for (int look = 0; look < looks; ++look) script += "wait 1\nstate\n";
    const std::vector<Json> answers = driveProgram(guest.path(), script, options);
    int covered = 0;
    for (const Json& answer : answers)
        if (answer.contains("covered") && answer["covered"] == true) ++covered;
    EXPECT_LE(covered, looks / 10) << "the cover was up for " << covered << " of " << looks << " s";
}

// A guest who bought coins and then logs in to an account that another device has taken further keeps what it paid
// for: the account's balance wins, with the coins bought on top, once, and the account's other device gets them too.
TEST(FirstLoginOfAGuest, CoinsBoughtAsAGuestComeOnTopOfTheAccountsBalanceOnce) {
    const TemporaryFolder ann, guest, cloud;
    const std::string options = "--cloud-dir " + cloud.path().string();
    driveProgram(ann.path(), "progress 30\ncoins 300\nwait 3\nlogin ann Ann\nwait 5\n", options);
    const int anns = driveProgram(ann.path(), "wait 8\nstate\n", options).back()["coins"];
    driveProgram(guest.path(), "progress 5\ncoins 40\nwait 5\n", options);
    const Json bought = driveProgram(guest.path(),
                                     "wait 8\npopup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap "
                                     "btn-store-buy\nwait 3\ntap btn-ok\nwait 3\nstate\n",
                                     options)
                            .back();
    const int paid = bought["coins"].get<int>() - 40;
    ASSERT_GT(paid, 0) << bought.dump();

    const Json joined = driveProgram(guest.path(), "login ann Ann\nwait 10\nstate\n", options).back();
    EXPECT_EQ(joined["unlocked"], 30) << joined.dump();
    EXPECT_EQ(joined["coins"], anns + paid) << joined.dump();
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        EXPECT_EQ(driveProgram(guest.path(), "wait 8\nstate\n", options).back()["coins"], anns + paid);
        EXPECT_EQ(driveProgram(ann.path(), "wait 8\nstate\n", options).back()["coins"], anns + paid);
    }
}

// A guest at level 20 buys 100 coins (115 with its first 15), spends 110 of them on eleven refills of its lives and
// holds 5; then it signs in to an account at level 50 with 515. Behind the account it brings what it bought less what
// it spent beyond what it was given, one level ahead its whole balance: either way every device and the row hold 520,
// also where the game dies once the merge is made, and no coin that the guest spent comes back. The row's statistics
// count what the guest brought once: behind, its purchases and the part of them that it spent; ahead, all it bought,
// was given and spent.
TEST(FirstLoginOfAGuest, AGuestBringsNoCoinThatItSpentWhereverItStands) {
    const struct {
        int guestLevel;
        const char* killedAt;
        int purchased, spent, given;
    } roads[] = {{20, nullptr, 100, 95, 0}, {20, "account-merged", 100, 95, 0}, {51, nullptr, 100, 110, 15}};
    for (const auto& [guestLevel, point, purchased, spent, given] : roads) {
        SCOPED_TRACE(fmt::format("guest at {}{}", guestLevel, point ? ", killed once merged" : ""));
        const TemporaryFolder home, guest, cloud;
        const std::string options = "--cloud-dir " + cloud.path().string();
        ASSERT_EQ(driveProgram(home.path(), "progress 50\ncoins 500\nlogin acctX Xan\nwait 5\nstate\n", options)
                      .back()["coins"],
                  515);
        const Json before = cloudRows(cloud.path(), "pf_userprofile", "FB_Id=acctX").at(0);
        const std::vector<Json> played = driveProgram(guest.path(), buysCoinsThenRefills(guestLevel, 11), options);
        ASSERT_EQ(played.at(11)["coins"], 115) << played.at(11).dump();
        ASSERT_EQ(played.back()["coins"], 5) << played.back().dump();

        const std::string login = "login acctX Xan\nwait 10\nstate\n";
        if (point)
            ASSERT_TRUE(killedAt(guest.path(), login, options, point));
        else
            EXPECT_EQ(driveProgram(guest.path(), login, options).back()["coins"], 520);
        for (const fs::path& device : {guest.path(), home.path(), guest.path()})
            EXPECT_EQ(driveProgram(device, "wait 8\nstate\n", options).back()["coins"], 520) << device;
        const Json rows = cloudRows(cloud.path(), "pf_userprofile", "FB_Id=acctX");
        ASSERT_EQ(rows.size(), 1u) << rows.dump();
        EXPECT_EQ(rows[0]["Gold"], 520) << rows.dump();
        EXPECT_EQ(rows[0]["PurchasedCoins"], before["PurchasedCoins"].get<int>() + purchased) << rows.dump();
        EXPECT_EQ(rows[0]["SpentCoins"], before["SpentCoins"].get<int>() + spent) << rows.dump();
        EXPECT_EQ(rows[0]["FreeCoins"], before["FreeCoins"].get<int>() + given) << rows.dump();
    }
}

// A guest behind the account, given 50 coins in the launch of its sign-in with no save between, or in the launch
// before, whose load at the next launch syncs them: what it was given stays with its own row, which holds its balance
// of 65, and the account's balance stands on every device.
TEST(FirstLoginOfAGuest, WhatAGuestBehindWasGivenJustBeforeItsSignInStaysWithItsOwnRow) {
    constexpr std::string_view given = "tutorials off\nwait 3\ngrant Coin_50\nwait 1\n",
                               login = "login acct Acc\nwait 10\nstate\n";
    for (const bool syncedBetween : {false, true}) {
        SCOPED_TRACE(syncedBetween ? "a sync between" : "no save between");
        const TemporaryFolder home, guest, cloud;
        const std::string options = "--cloud-dir " + cloud.path().string();
        ASSERT_EQ(driveProgram(home.path(), "progress 40\ncoins 500\nlogin acct Acc\nwait 5\nstate\n", options)
                      .back()["coins"],
                  515);
        const Json own = driveProgram(guest.path(), "progress 19\nwait 5\nstate\n", options).back();
        ASSERT_EQ(own["coins"], 15) << own.dump();
        if (syncedBetween) driveProgram(guest.path(), given, options);
        const Json joined =
            driveProgram(guest.path(), fmt::format("{}{}", syncedBetween ? "wait 5\n" : given, login), options).back();
        EXPECT_EQ(joined["coins"], 515) << joined.dump();
        const Json rows =
            cloudRows(cloud.path(), "pf_userprofile", fmt::format("Unique_Id={}", own["player"].get<std::string>()));
        ASSERT_EQ(rows.size(), 1u) << rows.dump();
        EXPECT_EQ(rows[0]["Gold"], 65) << rows.dump();
        EXPECT_EQ(rows[0]["FB_Id"], "1111111") << rows.dump();
        for (const fs::path& device : {home.path(), guest.path()})
            EXPECT_EQ(driveProgram(device, "wait 8\nstate\n", options).back()["coins"], 515) << device;
    }
}

// A guest further on than the account that it logs in to, whose game dies once the merge is made and before its save,
// or whose merge's save the cloud loses: the next launch merges again, and the account's coins and the guest's are in
// the balance once, on the guest's device, in the account's own row and on the account's other device.
TEST(FirstLoginOfAGuest, AGuestAheadOfTheAccountBringsItsCoinsOnceWhateverStopsItsMerge) {
    const struct {
        const char* road;
        const char* failure;
        const char* killedAt;
    } roads[] = {{"killed once merged", "", "account-merged"},
                 {"the merge's save lost", "cloud fail 1 UpdateItem pf_userprofile\n", nullptr}};
    for (const auto& [road, failure, point] : roads) {
        SCOPED_TRACE(road);
        const TemporaryFolder home, guest, cloud;
        const std::string options = "--cloud-dir " + cloud.path().string();
        driveProgram(home.path(), "progress 10\ncoins 300\nwait 3\nlogin kit Kit\nwait 5\n", options);
        const Json homeRow = cloudRows(cloud.path(), "pf_userprofile", "FB_Id=kit").at(0);
        const int guests =
            driveProgram(guest.path(), "progress 20\ncoins 40\nwait 5\nstate\n", options).back()["coins"];
        const int coins = homeRow["Gold"].get<int>() + guests;

        const std::string login = fmt::format("wait 5\n{}login kit Kit\nwait 10\n", failure);
        if (point)
            ASSERT_TRUE(killedAt(guest.path(), login, options, point));
        else
            driveProgram(guest.path(), login, options);
        for (int launch = 0; launch < 2; ++launch) {
            const Json state = driveProgram(guest.path(), "wait 8\nstate\n", options).back();
            EXPECT_EQ(state["player"], homeRow["Unique_Id"]) << launch << state.dump();
            EXPECT_EQ(state["unlocked"], 20) << launch << state.dump();
            EXPECT_EQ(state["coins"], coins) << launch << state.dump();
        }
        const Json rows = cloudRows(cloud.path(), "pf_userprofile", "FB_Id=kit");
        ASSERT_EQ(rows.size(), 1u) << rows.dump();
        EXPECT_EQ(rows[0]["Gold"], coins) << rows.dump();
        EXPECT_EQ(driveProgram(home.path(), "wait 8\nstate\n", options).back()["coins"], coins);
    }
}

// A guest further on than the account was given coins and spent them, down to none or to some that it holds, before it
// logs in; its merge is saved, or the game dies once the merge is made, before its save. The row's coin statistics
// count the guest's coins given and spent once, also where its balance brought no coins, and keep them through the
// syncs of the account's devices.
TEST(FirstLoginOfAGuest, TheRowCountsWhatAGuestAheadWasGivenAndSpentOnce) {
    const struct {
        const char* road;
        int guestCoins;
        const char* killedAt;
    } roads[] = {{"all spent", 20, nullptr},
                 {"all spent, killed once merged", 20, "account-merged"},
                 {"some held, killed once merged", 40, "account-merged"}};
    for (const auto& [road, guestCoins, point] : roads) {
        SCOPED_TRACE(road);
        const TemporaryFolder home, guest, cloud;
        const std::string options = "--cloud-dir " + cloud.path().string();
        driveProgram(home.path(), "progress 10\ncoins 300\nwait 3\nlogin kit Kit\nwait 5\n", options);
        const Json before = cloudRows(cloud.path(), "pf_userprofile", "FB_Id=kit").at(0);
        std::string play = fmt::format("progress 20\ncoins {}\nwait 5\n", guestCoins);
        for (int refill = 0; refill < 2; ++refill)
            play += "episode normal\nlives 0\ntap Level-20\nwait 1\ntap btn-reloadlife\nwait 1\n";
        play += "close\nlives 5\nstate\npref FreeCoinStatus\npref SpentCoinStatus\n";
        const std::vector<Json> played = driveProgram(guest.path(), play, options);
        const int held = played.at(played.size() - 3)["coins"], given = played.at(played.size() - 2)["value"],
                  spent = played.back()["value"];
        ASSERT_EQ(held, guestCoins - 20);
        ASSERT_EQ(spent, 20);

        const std::string login = "wait 5\nlogin kit Kit\nwait 10\n";
        if (point)
            ASSERT_TRUE(killedAt(guest.path(), login, options, point));
        else
            driveProgram(guest.path(), login, options);
        for (const fs::path& device : {guest.path(), home.path(), guest.path(), home.path()})
            EXPECT_EQ(driveProgram(device, "wait 8\nstate\n", options).back()["coins"],
                      before["Gold"].get<int>() + held);
        const Json rows = cloudRows(cloud.path(), "pf_userprofile", "FB_Id=kit");
        ASSERT_EQ(rows.size(), 1u) << rows.dump();
        EXPECT_EQ(rows[0]["FreeCoins"], before["FreeCoins"].get<int>() + given) << rows.dump();
        EXPECT_EQ(rows[0]["SpentCoins"], before["SpentCoins"].get<int>() + spent) << rows.dump();
    }
}

// An account whose profile stands further on than its level rows (an upload lost or never sent): the device goes over
// to where the account stands, with the levels below it won, but no score that the player did not make goes up, where
// their friends' leaderboards would read it. The first result of their own of such a level goes up as it is, and the
// next launch sends no more.
TEST(LoginToAnAccountAheadOfItsRows, SendsNoScoreThePlayerDidNotMake) {
    const TemporaryFolder device, cloud;
    const std::string options = "--cloud-dir " + cloud.path().string();
    driveProgram(device.path(),
                 "progress 5\nwait 3\nlogin okapi Okapi\nwait 5\nsocial friend wren Wren --level 300\nlogout\n",
                 options);
    const auto scoredRows = [&] {
        std::map<int, int> scores;
        for (const Json& row : cloudRows(cloud.path(), "pf_leveldata", "FB_Id=wren"))
            if (row.value("LevelScore", 0) != 0) scores[row["LevelNo"]] = row["LevelScore"];
        return scores;
    };

    const std::vector<Json> joined =
        driveProgram(device.path(), "login wren Wren\nwait 10\nstate\nsaved LevelData.dat\n", options);
    EXPECT_EQ(joined[joined.size() - 2]["unlocked"], 300);
    std::set<int> won;
    for (const Json& level : joined.back()["document"]["children"]) {
        const Json& attributes = level["attributes"];
        if (std::stoi(attributes.value("score", "0")) > 0) won.insert(std::stoi(attributes.value("id", "0")));
    }
    EXPECT_EQ(won.size(), 299u) << "the levels below the account's place are won on the device";
    EXPECT_THAT(scoredRows(), testing::IsEmpty());

    const Json played =
        driveProgram(device.path(), "tutorials off\nlevel 1\nsettle\nautoplay\nsettle\nboard\nwait 5\n", options).at(5);
    ASSERT_EQ(played["outcome"], "won") << played.dump();
    const std::map<int, int> own{{1, played["score"].get<int>()}};
    EXPECT_EQ(scoredRows(), own);
    driveProgram(device.path(), "wait 10\n", options);
    EXPECT_EQ(scoredRows(), own);
}

// The levels that such an account puts the device on are passed on the map, but none of them is won by the player:
// their first own win of one is their first win, and does what a first win does. Level 10's starts the gift event of
// the device, which a replay never does; its row takes the story of the win, and the result screen shows no new best.
TEST(LoginToAnAccountAheadOfItsRows, ThePlayersFirstOwnWinOfALevelBelowIsAFirstWin) {
    const TemporaryFolder device, cloud;
    const std::string options = "--cloud-dir " + cloud.path().string();
    driveProgram(device.path(),
                 "progress 5\nwait 3\nlogin okapi Okapi\nwait 5\nsocial friend wren Wren --level 300\nlogout\n"
                 "login wren Wren\nwait 10\n",
                 options);

    const std::vector<Json> played =
        driveProgram(device.path(),
                     "tutorials off\nlevel 10\nsettle\nautoplay\nboard\nwait 1\ntree 1 img-newScore\nwait 5\n"
                     "pref GiftEventOffline\nsaved LevelData.dat\nstate\n",
                     options);
    const Json& board = played.at(4);
    ASSERT_EQ(board["outcome"], "won") << board.dump();
    EXPECT_FALSE(played.at(6)["tree"].value("active", true)) << "a first win shows no new best";
    EXPECT_EQ(played.at(8)["value"], 1) << "the first win of level 10 starts the device's gift event";
    EXPECT_EQ(played.back()["unlocked"], 300);
    const Json& levels = played.at(9)["document"]["children"];
    const auto saved = std::ranges::find_if(levels, [](const Json& each) { return each["attributes"]["id"] == "10"; });
    ASSERT_NE(saved, levels.end());
    const Json& attributes = (*saved)["attributes"];
    EXPECT_FALSE(attributes.contains("substitute")) << attributes.dump();
    EXPECT_EQ(attributes["score"], std::to_string(board["score"].get<int>())) << attributes.dump();

    const std::vector<Json> rows = cloudRows(cloud.path(), "pf_leveldata", "FB_Id=wren");
    const auto row = std::ranges::find_if(rows, [](const Json& each) { return each["LevelNo"] == 10; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ((*row)["LevelScore"], board["score"]) << row->dump();
}

}  // namespace
}  // namespace puffmere
