#include "engine/core/paths.h"
#include "platform/embedded_cloud.h"
#include "support/drive.h"
#include "support/game.h"

namespace puffmere {
namespace {

// Two drivers on one cloud folder are two players who can be friends.
TEST(SocialCommands, TwoPlayersOnOneCloudFolderSeeEachOthersRequests) {
    const std::string options = "--cloud-dir " + (engine::dataFolder() / "shared-cloud").string();
    driveProgram(engine::dataFolder() / "ann", "login 1001 Ann", options);
    const std::vector<Json> bob = driveProgram(engine::dataFolder() / "bob",
                                               "login 1002 Bob\nsocial friend 1001 Ann\nsocial request 1001 ask_life\n"
                                               "social requests",
                                               options);
    ASSERT_EQ(bob.size(), 4u);
    EXPECT_EQ(bob[0]["id"], "1002");
    EXPECT_EQ(bob[2]["request"].get<std::string>().substr(17), "1002");
    ASSERT_EQ(bob[3]["requests"].size(), 0u) << "a request that arrived is not one the player sent";

    const std::vector<Json> ann = driveProgram(engine::dataFolder() / "ann",
                                               "login\nsocial request 1002 send_life 1\nsocial requests\nlogout\n"
                                               "login refuse",
                                               options);
    ASSERT_EQ(ann.size(), 5u);
    EXPECT_EQ(ann[0]["name"], "Ann") << "the device signs in as it did before";
    ASSERT_EQ(ann[2]["requests"].size(), 1u) << "what came from Ann is what Ann sent";
    EXPECT_EQ(ann[2]["requests"][0]["to"]["id"], "1002");
    EXPECT_EQ(ann[2]["requests"][0]["data"], "ask_life|");
    EXPECT_EQ(ann[3]["loggedIn"], false);
    EXPECT_EQ(ann[4]["loggedIn"], false);
    EXPECT_EQ(ann[4]["error"], "cancelled");

    const Json sent = driveProgram(engine::dataFolder() / "bob", "login\nsocial requests", options).back();
    ASSERT_EQ(sent["requests"].size(), 1u);
    EXPECT_EQ(sent["requests"][0]["data"], "send_life|1");
    EXPECT_EQ(sent["requests"][0]["from"]["name"], "Bob");
}

TEST(SocialCommands, RefuseWhatTheServiceCannotDo) {
    drive("social fail 1");
    EXPECT_EQ(drive("login 1001 Ann")["error"], "network");
    EXPECT_EQ(drive("login 1001 Ann")["id"], "1001");
    EXPECT_FALSE(driver::run("social request 1002 ask_life")["ok"]) << "from a stranger";
    EXPECT_FALSE(driver::run("social friend 1001 Me")["ok"]) << "the player";
    EXPECT_FALSE(driver::run("login ../x Eve")["ok"]);
    drive("social friend 1002 Bob pictures/bob.png");
    EXPECT_TRUE(drive("social request 1002 ask_move")["request"].is_string());
}

// A login without an id, once the game is up, goes through the game's own sign-in without waiting on the sheet that
// asks the player: a new player the first time, and after a logout the one the device signed in as.
TEST(SocialCommands, ALoginWithoutAnIdSignsInOnceTheGameIsUpAndAgainAfterALogout) {
    bootGame();
    drive("progress 30\nwait 3");
    const Json first = drive("login");
    EXPECT_EQ(first["loggedIn"], true) << first.dump();
    EXPECT_EQ(first.value("name", ""), "Player");
    drive("wait 3\nlogout\nwait 2");
    const Json again = drive("login");
    EXPECT_EQ(again["loggedIn"], true) << again.dump();
    EXPECT_EQ(again.value("id", ""), first.value("id", "-")) << "the device signs in as it did before";
    drive("wait 3\nlogout\nwait 2\nlogin 1001 Ann\nwait 5\nlogout\nwait 2");
    const Json afterAnother = drive("login");
    EXPECT_EQ(afterAnother.value("id", ""), "1001") << afterAnother.dump();
    EXPECT_EQ(afterAnother.value("name", ""), "Ann");
    EXPECT_TRUE(drive("state")["popups"].empty()) << "no sign-in sheet is left waiting";
}

// Signing in to another account starts the run again on that account's progress; the answer is the new run's login.
TEST(SocialCommands, ALoginIntoAnotherAccountAnswersAsTheAccountItReached) {
    bootGame();
    drive("progress 30\nwait 3\nlogin 1001 Ann\nwait 5\nlogout\nwait 2");
    for (const auto& [id, name] : {std::pair{"1002", "Bob"}, {"1001", "Ann"}}) {
        const Json answer = drive(fmt::format("login {} {}", id, name));
        EXPECT_EQ(answer["loggedIn"], true) << answer.dump();
        EXPECT_EQ(answer.value("id", ""), id) << answer.dump();
        EXPECT_EQ(answer.value("name", ""), name) << answer.dump();
        drive("wait 5\nlogout\nwait 2");
    }
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// Whether the connecting popup covers the map's buttons.
bool coveredByConnecting() {
    const Json buttons = drive("ui")["buttons"];
    return std::ranges::any_of(
        buttons, [](const Json& button) { return button.value("covered", "").ends_with("/p_FBConnecting"); });
}

// The map's login, answered late or never: the connecting popup waits for the answer, and gives up after its time.
void logInFromTheMapAnsweredAfter(std::string_view delay, float waited, bool signedIn) {
    setCloudFolder(engine::dataFolder() / "cloud");
    drive("pref GDPRComply int 1\nprogress 20\nwait 3");
    tapButton("btn-play");
    drive(fmt::format("wait 4\nepisode normal\nwait 1\nsocial delay {}", delay));
    tapButton("btn-messages");
    tapButton("btn_fbLogin");
    drive("wait 1");
    ASSERT_EQ(drive("state")["popups"].back(), "p_LocalSignIn") << drive("state").dump();
    drive("tap btn-signin\nwait 3");
    EXPECT_TRUE(coveredByConnecting()) << "the answer is awaited, and the map covered meanwhile";
    EXPECT_FALSE(drive("social state")["loggedIn"]);

    drive(fmt::format("wait {}", waited - 3));
    EXPECT_EQ(drive("social state")["loggedIn"], signedIn);
    EXPECT_FALSE(coveredByConnecting());
    EXPECT_EQ(drive("state")["errors"], 0);
}

TEST(SocialCommands, ALateLoginKeepsTheGameWaitingAndThenSignsIn) { logInFromTheMapAnsweredAfter("5", 9, true); }

TEST(SocialCommands, ALoginNeverAnsweredEndsTheWaitAfterItsTime) { logInFromTheMapAnsweredAfter("never", 16, false); }

// A friend who plays: on the map at the level they have reached, on the level's board of friends with their score.
TEST(SocialCommands, AFriendWhoPlaysHasALevelAndScoresInTheCloud) {
    setCloudFolder(engine::dataFolder() / "cloud");
    drive("pref GDPRComply int 1\nprogress 20\nwait 3\nlogin 1001 Ann\nwait 2");
    drive("social friend 1002 Bob --level 9 --score 3 4200 --score 4 900\nsocial friend 1003 Cy");
    EXPECT_EQ(drive("cloud rows pf_userprofile FB_Id=1002")["rows"][0]["LastUnlockedLevel"], 9);
    EXPECT_EQ(drive("cloud rows pf_leveldata FB_Id=1002")["rows"].size(), 2u);
    drive("logout\nlogin 1001 Ann\nwait 4");
    const Json state = drive("social state");
    Json bob;
    for (const Json& row : state["friends"])
        if (row["id"] == "1002") bob = row;
    EXPECT_EQ(bob.value("level", 0), 9) << state.dump();
    EXPECT_EQ(state["invitable"], Json::parse(R"(["1003"])")) << "one who does not play is one to invite";

    const std::string uid = drive("cloud rows pf_userprofile FB_Id=1002")["rows"][0]["Unique_Id"];
    drive("social friend 1002 Bob --level 12");
    const Json rows = drive("cloud rows pf_userprofile FB_Id=1002")["rows"];
    ASSERT_EQ(rows.size(), 1u) << "the friend keeps one profile";
    EXPECT_EQ(rows[0]["Unique_Id"], uid);
    EXPECT_EQ(rows[0]["LastUnlockedLevel"], 12);
    EXPECT_FALSE(driver::run("social friend 1004 Di --level 0")["ok"]);
    EXPECT_FALSE(driver::run("social friend 1004 Di --score 3")["ok"]);
}

// The request dialog closed by the player sends nothing and leaves the ask in the inbox; a request's data is taken as
// it stands.
TEST(SocialCommands, ACancelledRequestDialogSendsNothing) {
    drive("login 1001 Ann\nsocial friend 1002 Bob\nsocial request 1002 --data ask_life|\nlogout");
    drive("pref GDPRComply int 1\nprogress 20\nwait 2\nlogin 1001 Ann\nwait 1");
    tapButton("btn-play");
    drive("wait 4\nclose\nwait 1");
    tapButton("btn-messages");
    drive("wait 3");
    ASSERT_EQ(drive("social state")["inbox"].size(), 1u);
    EXPECT_EQ(drive("social state")["inbox"][0]["kind"], "ask_life");

    drive("social cancel\ntap FB_MessageContainer_0/btn_msg\nwait 3");
    EXPECT_TRUE(drive("social requests")["requests"].empty());
    EXPECT_EQ(drive("social state")["inbox"].size(), 1u) << "the ask waits";
    drive("tap FB_MessageContainer_0/btn_msg\nwait 3");
    const Json sent = drive("social requests")["requests"];
    ASSERT_EQ(sent.size(), 1u) << "only the next dialog was closed";
    EXPECT_EQ(sent[0]["data"], "send_life|");
    EXPECT_TRUE(drive("social state")["inbox"].empty());
}

// What a share from the result screen would have posted, which this machine's service posts nowhere.
TEST(SocialCommands, AShareIsSeenAsItWouldHaveBeenPosted) {
    drive(
        "pref GDPRComply int 1\nprogress 6\nwait 2\nlogin 1001 Ann\nwait 3\nlevel 5\nsettle\nautoplay\nsettle\nwait 4");
    tapButton("btn-FBShare");
    drive("wait 2");
    const Json posts = drive("social posts")["posts"];
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["kind"], "share");
    EXPECT_FALSE(posts[0]["link"].get<std::string>().empty()) << posts.dump();
    EXPECT_THAT(posts[0]["picture"].get<std::string>(), testing::HasSubstr("fbpost")) << posts.dump();
    EXPECT_TRUE(drive("social posts")["posts"].empty()) << "each is told once";
}

}  // namespace
}  // namespace puffmere
