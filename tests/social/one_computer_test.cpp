// Players who share this computer, each in a data folder of their own on one cloud folder, as they meet each other
// with the mouse: the sign-in sheet, friends on the map and in a level's leaderboard, a life sent and taken, progress
// that comes back on another folder, and a device that changes hands and back.
#include "engine/core/paths.h"
#include "engine/render/atlas.h"
#include "engine/render/image.h"
#include "engine/scene/object.h"
#include "map/episode_screen_manager.h"
#include "map/friends_on_map.h"
#include "map/scroll/episode_scroll_manager.h"
#include "platform/embedded_cloud.h"
#include "social/facebook_helper.h"
#include "support/game.h"

namespace puffmere {
namespace {

// From a launch to the sheet, through the map's messages button and the connect prompt.
constexpr std::string_view toTheSheet =
    "wait 3\nclose\nwait 2\nepisode normal\nwait 3\nclose\nwait 1\ntap btn-messages\nwait 1\ntap btn_fbLogin\nwait 2\n";

std::string cloudOption() { return "--cloud-dir " + cloudFolder().string(); }

// A new player signs in from the sheet on a device of their own; their id.
std::string newPlayerOnItsOwnFolder(std::string_view folder, std::string_view name, int level,
                                    std::string_view afterwards = "") {
    const std::vector<Json> answers = driveProgram(
        engine::dataFolder() / folder,
        fmt::format(
            "pref GDPRComply int 1\nprogress {}\n{}tap field-name\ntype {}\ntap btn-signin\nwait 6\n{}social state",
            level, toTheSheet, name, afterwards),
        cloudOption());
    if (answers.empty()) return {};
    EXPECT_EQ(answers.back()["me"]["name"], name) << answers.back().dump();
    return answers.back()["me"]["id"];
}

// The game in this process, on its map, with the sheet open.
void openTheSheet() {
    tapButton("btn-messages");
    tapButton("btn_fbLogin");
    drive("wait 1");
    ASSERT_EQ(drive("state")["popups"].back(), "p_LocalSignIn");
}

void goToTheMap(int level) {
    drive(fmt::format("pref GDPRComply int 1\nprogress {}\nwait 3", level));
    tapButton("btn-play");
    drive("wait 4\nclose\nwait 1\nepisode normal\nwait 2\nclose\nwait 1");
}

bool hasFrameOf(const std::string& id) {
    return static_cast<bool>(
        EpisodeScreenManager::instance->scrollMap()->friendContainer().find("FBLevelFRImg_1_" + id));
}

// A text of that id can be seen.
bool isShown(std::string_view id) {
    const Json texts = drive("ui")["texts"];
    return std::ranges::any_of(texts, [&](const Json& text) { return text["id"] == id; });
}

std::vector<std::string> friendNames() {
    std::vector<std::string> names;
    const Json state = drive("social state");
    for (const Json& row : state["friends"]) names.push_back(row["name"]);
    std::ranges::sort(names);
    return names;
}

TEST(OneComputer, TwoPlayersSignInFromTheSheetBecomeFriendsAndALifeArrives) {
    const std::string ann =
        newPlayerOnItsOwnFolder("ann", "Ann", 6, "level 5\nsettle\nautoplay\nsettle\nwait 6\nlives 3\nwait 1\n");

    goToTheMap(6);
    openTheSheet();
    EXPECT_TRUE(Object::findActive("player_" + ann)) << "Ann, who signed in on this computer, is offered";
    drive("tap field-name\ntype Bob");
    tapButton("btn-signin");
    drive("wait 6");
    const Json state = drive("social state");
    ASSERT_EQ(state["me"]["name"], "Bob") << state.dump();
    EXPECT_THAT(friendNames(), testing::ElementsAre("Ann", "Bob")) << "friends from the moment Bob signed in";
    EXPECT_TRUE(hasFrameOf(ann)) << "Ann stands on Bob's map";

    // Bob sends Ann a life from the messages' send-lives list, and is told that it went.
    tapButton("btn-messages");
    drive("wait 2");
    tapButton("btn-invite");
    drive("wait 2");
    ASSERT_EQ(drive("state")["popups"].back(), "p_FBSendLife");
    tapButton("FB_FriendsContainer_0");
    tapButton("btn_asklive");
    drive("wait 3");
    EXPECT_EQ(drive("state")["popups"].back(), "p_CommonPopup");
    EXPECT_TRUE(isShown("txt_lifeSent")) << "one friend, one life";
    drive("close\nwait 1");

    // Both have played level 5: Bob's result screen ranks them, with nothing written over the rows.
    drive("level 5\nsettle\nautoplay\nsettle\nwait 4");
    EXPECT_TRUE(Object::findActive("leaderboard_1")) << drive("state").dump();
    EXPECT_TRUE(Object::findActive("leaderboard_2")) << "Ann ranks beside Bob";
    EXPECT_FALSE(Object::findActive("txt-nobodyToInvite"));

    // Ann takes the life from her messages.
    const std::vector<Json> taken = driveProgram(
        engine::dataFolder() / "ann",
        "wait 4\nclose\nwait 2\nepisode normal\nwait 3\nclose\nwait 1\nstate\ntap btn-messages\nwait 2\nsocial state\n"
        "tap btn_msg\nwait 3\nstate",
        cloudOption());
    ASSERT_GE(taken.size(), 4u);
    const Json& before = *std::ranges::find_if(taken, [](const Json& a) { return a.contains("lives"); });
    const Json& inbox = taken[taken.size() - 4];
    ASSERT_EQ(inbox["inbox"].size(), 1u) << inbox.dump();
    EXPECT_EQ(inbox["inbox"][0]["kind"], "send_life");
    EXPECT_EQ(taken.back()["lives"], before["lives"].get<int>() + 1) << taken.back().dump();
}

// Ann is playing when Bob first signs in on his own folder and sends her a life: the life brings Bob into her friends,
// and her send-lives list right after taking it offers him.
// The sheet shows each player beside the picture that the service gave them, as a network's sign-in does.
TEST(OneComputer, TheSheetShowsEachPlayerBesideTheirOwnPicture) {
    const std::string ann = newPlayerOnItsOwnFolder("ann", "Ann", 6);
    const std::string bob = newPlayerOnItsOwnFolder("bob", "Bob", 6);
    goToTheMap(6);
    openTheSheet();
    std::set<std::string> pictures;
    for (const std::string& id : {ann, bob}) {
        const Ref<Object> row = Object::findActive("player_" + id);
        ASSERT_TRUE(row) << id;
        const engine::SpriteFrame* picture = row->child("img-avatar").get<Image>().frame();
        ASSERT_TRUE(picture);
        EXPECT_NE(picture->name, "avatar") << "the drawn face is for a player without a picture";
        pictures.insert(picture->name);
    }
    EXPECT_EQ(pictures.size(), 2u) << "each has a picture of their own";
}

TEST(OneComputer, AFriendWhoSignsInLaterReachesTheListsWithTheLifeHeSent) {
    goToTheMap(6);
    openTheSheet();
    drive("tap field-name\ntype Ann");
    tapButton("btn-signin");
    drive("wait 6");
    ASSERT_THAT(friendNames(), testing::ElementsAre("Ann"));

    newPlayerOnItsOwnFolder("bob", "Bob", 6,
                            "tap btn-messages\nwait 2\ntap btn-invite\nwait 2\ntap FB_FriendsContainer_0\n"
                            "tap btn_asklive\nwait 3\n");
    tapButton("btn-messages");
    drive("wait 3");
    ASSERT_EQ(drive("social state")["inbox"].size(), 1u) << "Bob's life is in Ann's messages";
    tapButton("btn_msg");
    drive("wait 3\nclose\nwait 1");
    EXPECT_THAT(friendNames(), testing::ElementsAre("Ann", "Bob"));

    tapButton("btn-messages");
    drive("wait 2");
    tapButton("btn-invite");
    drive("wait 2");
    ASSERT_EQ(drive("state")["popups"].back(), "p_FBSendLife");
    if (const char* folder = std::getenv("PUFFMERE_SHOTS"))
        drive(fmt::format("shot {}/send-lives-later-friend.png", folder));
    EXPECT_FALSE(isShown("txt_dontPlayAloneHere"));
    EXPECT_TRUE(Object::findActive("FB_FriendsContainer_0")) << "Bob is offered a life back";
}

// Ann's two folders, the second signed in by choosing her on the sheet: coins that one buys in the shop are in the
// other's balance after its next sync, once.
TEST(OneComputer, CoinsBoughtOnAFolderThatChoseThePlayerAreInTheFirstFoldersBalanceOnce) {
    const std::string ann = newPlayerOnItsOwnFolder("ann", "Ann", 12);
    const std::vector<Json> chosen =
        driveProgram(engine::dataFolder() / "other",
                     fmt::format("pref GDPRComply int 1\n{}tap player_{}\nwait 8\nstate\nsocial state\nclose\nwait "
                                 "1\npopup ShopScreen\nwait 10\n"
                                 "tap Row-1/btn-buy\nwait 1\ntap btn-store-buy\nwait 3\ntap btn-ok\nwait 3\nstate",
                                 toTheSheet, ann),
                     cloudOption());
    const auto first = [&](const char* key) {
        return *std::ranges::find_if(chosen, [&](const Json& a) { return a.contains(key); });
    };
    ASSERT_EQ(first("me")["me"]["id"], ann) << first("me").dump();
    const int before = first("coins")["coins"];
    const int balance = chosen.back()["coins"];
    ASSERT_GT(balance, before) << chosen.back().dump();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const char* folder : {"ann", "other"})
            EXPECT_EQ(driveProgram(engine::dataFolder() / folder, "wait 8\nstate", cloudOption()).back()["coins"],
                      balance)
                << folder;
    }
}

// The settings' social button: logs out after the warning, then opens the sheet again.
void logOutFromTheSettings() {
    tapButton("btn-slider");
    tapButton("btn-settings");
    tapButton("btn-facebooksettings");
    tapButton("btn-disconnect");
    drive("wait 1");
    ASSERT_FALSE(drive("social state")["loggedIn"]);
}

void signInFromTheSettingsAs(const std::string& id) {
    tapButton("btn-facebooksettings");
    drive("wait 1");
    ASSERT_EQ(drive("state")["popups"].back(), "p_LocalSignIn");
    // Another account starts another run of the game, so the tap waits for nothing of this one.
    waitForTouch();
    drive("tap player_" + id + "\nwait 6");
}

// Whoever the device has become, the map it returns to is theirs.
void backOnTheMap() {
    drive("close\nwait 1");
    if (drive("state")["screens"].back() == "MainScreen") tapButton("btn-play");
    drive("wait 4\nclose\nwait 1\nepisode normal\nwait 2\nclose\nwait 1");
}

TEST(OneComputer, AThirdFolderSignsInAsTheFirstPlayerAndTheDeviceSwitchesAccountsAndBack) {
    const std::string ann = newPlayerOnItsOwnFolder("ann", "Ann", 12);
    const std::string bob = newPlayerOnItsOwnFolder("bob", "Bob", 5);

    // A device that Ann has never used, where a guest has played a level, takes her progress once she is chosen.
    goToTheMap(2);
    openTheSheet();
    EXPECT_TRUE(Object::findActive("player_" + bob));
    waitForTouch();
    drive("tap player_" + ann + "\nwait 6");
    Json state = drive("state");
    EXPECT_EQ(state["unlocked"], 12) << state.dump();
    EXPECT_EQ(drive("social state")["me"]["id"], ann);
    EXPECT_THAT(friendNames(), testing::ElementsAre("Ann", "Bob"));

    backOnTheMap();
    logOutFromTheSettings();
    signInFromTheSettingsAs(bob);
    state = drive("state");
    EXPECT_EQ(state["unlocked"], 5) << "Bob's progress, not Ann's: " << state.dump();
    Json social = drive("social state");
    EXPECT_EQ(social["me"]["id"], bob);
    EXPECT_THAT(friendNames(), testing::ElementsAre("Ann", "Bob"));
    for (const Json& row : social["friends"])
        EXPECT_EQ(row["level"], row["id"] == ann ? 12 : 5) << "each stands at their own level: " << social.dump();
    backOnTheMap();
    EXPECT_TRUE(hasFrameOf(ann)) << "Ann now stands on this map as Bob's friend";
    EXPECT_FALSE(hasFrameOf(bob));

    logOutFromTheSettings();
    signInFromTheSettingsAs(ann);
    state = drive("state");
    EXPECT_EQ(state["unlocked"], 12) << state.dump();
    EXPECT_EQ(drive("social state")["me"]["id"], ann);
    backOnTheMap();
    EXPECT_TRUE(hasFrameOf(bob));
    EXPECT_FALSE(hasFrameOf(ann)) << "nothing of Bob's session is left";
}

}  // namespace
}  // namespace puffmere
