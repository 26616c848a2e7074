#include "core/level_track.h"
#include "core/lives.h"
#include "core/profile.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "engine/core/paths.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/scene/object.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "locale/locale_manager.h"
#include "map/episode_screen_manager.h"
#include "map/friends_on_map.h"
#include "map/scroll/episode_scroll_manager.h"
#include "map/scroll/level_button.h"
#include "platform/embedded_cloud.h"
#include "platform/local_device.h"
#include "screens/social/post_level.h"
#include "services/adverts/banner.h"
#include "social/facebook_helper.h"
#include "support/game.h"

namespace puffmere {
namespace {

std::string sharedCloud() { return "--cloud-dir " + cloudFolder().string(); }

// Other players on this machine who have befriended Ann, each with a script of their own.
void playerOnThisMachine(std::string_view id, std::string_view name, std::string_view script = {}) {
    driveProgram(engine::dataFolder() / std::string(id),
                 fmt::format("login {} {}\nsocial friend 1001 Ann\n{}", id, name, script), sharedCloud());
}

// Closes what the map brings up on arrival.
void clearTheMap() {
    for (int tries = 0; tries < 6 && !drive("state")["popups"].empty(); ++tries) drive("back\nwait 1");
}

// Ann, at level 20, whose friends with these ids have sent what the script says, opens her inbox on the map.
void annOpensTheInbox(std::initializer_list<const char*> friends, std::string_view requests) {
    drive("login 1001 Ann\nlogout");
    for (const char* id : friends) playerOnThisMachine(id, fmt::format("Friend{}", id));
    drive(fmt::format("login 1001 Ann\n{}\nlogout", requests));
    drive("progress 20\nwait 2\nlogin 1001 Ann\nwait 1");
    tapButton("btn-play");
    drive("wait 4");
    clearTheMap();
    tapButton("btn-messages");
    drive("wait 3");
}

// Ann on the map at level 20, below the levels that bring the tournaments, logged in, with friends at the levels given.
void annOnTheMap(const std::vector<std::pair<std::string, int>>& friendsAt) {
    drive("login 1001 Ann\nlogout");
    for (const auto& [id, level] : friendsAt) playerOnThisMachine(id, "Friend" + id);
    drive("progress 20\nwait 2\nlogin 1001 Ann\nwait 1");
    FacebookHelper& social = FacebookHelper::Instance();
    for (const auto& [id, level] : friendsAt)
        if (ServerFriendsData* row = social.friendRow(id)) row->LastUnlockLevel = level;
    tapButton("btn-play");
    drive("wait 4");
    clearTheMap();
}

// Whether a is drawn after b: later in the walk of the scene, children after their parent.
bool drawnOver(const Object& a, const Object& b) {
    const auto chain = [](const Object& object) {
        std::vector<int> indices;
        for (const Object* at = &object; at->parent(); at = at->parent())
            indices.insert(indices.begin(), at->siblingIndex());
        return indices;
    };
    return chain(a) > chain(b);
}

void shoot(std::string_view name) {
    if (const char* folder = std::getenv("PUFFMERE_SHOTS")) drive(fmt::format("shot {}/{}.png", folder, name));
}

TEST(SocialScreens, FriendsStandBesideTheirLevelsOneFrameALevel) {
    annOnTheMap({{"1002", 18}, {"1003", 18}, {"1004", 16}, {"1005", 9000}});
    FacebookEpisodeFriendsData::ShowFriendsData();
    drive("wait 0.5");
    shoot("map-friends");
    EXPECT_TRUE(Object::findActive("FBLevelFRImg_2_18")) << "two friends on one level share a frame";
    EXPECT_TRUE(Object::findActive("FBLevelFRImg_1_1004"));
    EXPECT_EQ(FacebookHelper::Instance().friendRow("1005")->LastUnlockLevel, levelWorld().TOTAL_LEVELS)
        << "a level beyond the map stands on its last";

    tapButton("FBLevelFRImg_2_18");
    drive("wait 1");
    shoot("gift-group");
    const Json state = drive("state");
    EXPECT_EQ(state["popups"].back(), "p_FBFriendGiftDialog");

    drive("logout\nwait 0.5");
    EXPECT_FALSE(Object::findActive("FBLevelFRImg_1_1004")) << "a logout takes every frame away";
}

TEST(SocialScreens, AFrameTakenDownWithItsEpisodeServesTheNextLevelWithItsOwnFriend) {
    annOnTheMap({{"1002", 18}, {"1003", 200}});
    FacebookHelper& social = FacebookHelper::Instance();
    social.friendRow("1002")->SpritePhoto = "crown";
    social.friendRow("1002")->isImageLoaded = true;
    FacebookEpisodeFriendsData::ShowFriendsData();
    drive("wait 0.5");
    EpisodeScrollManager& map = *EpisodeScreenManager::instance->scrollMap();
    const Ref<Object> frame = map.friendContainer().find("FBLevelFRImg_1_1002");
    ASSERT_TRUE(frame);
    const Image& picture = frame->get<Image>("user_fb_Image");
    EXPECT_EQ(picture.sprite(), "crown");

    map.MoveEpisodeToLevel1(200);
    drive("wait 1");
    ASSERT_TRUE(frame) << "kept when its episode went";
    EXPECT_EQ(frame->name, "FBLevelFRImg_1_1003") << "and standing for the friend at level 200";
    EXPECT_LT(glm::distance(Vec2(frame->position), Vec2(map.button(200)->object().position)), 100);
    EXPECT_EQ(picture.sprite(), "friend-picture-1003") << "with its own friend's picture, not the last friend's";
    EXPECT_TRUE(drawnOver(*frame, map.button(200)->object())) << "over the buttons made since";
}

TEST(SocialScreens, AFriendsFrameIsDrawnOverAButtonBroughtToTheFrontWithWhatItCarries) {
    annOnTheMap({{"1002", 18}});
    FacebookEpisodeFriendsData::ShowFriendsData();
    drive("wait 0.5");
    EpisodeScrollManager& map = *EpisodeScreenManager::instance->scrollMap();
    const Ref<Object> frame = Object::findActive("FBLevelFRImg_1_1002");
    ASSERT_TRUE(frame);
    // As a gift box on the level does, so that the box reaches over the neighbouring buttons.
    Object& button = map.button(18)->object();
    button.moveToFront();
    Object& box = Object::create("Box", &button);
    EXPECT_TRUE(drawnOver(*frame, box));
    for (const int level : {17, 19}) EXPECT_TRUE(drawnOver(*frame, map.button(level)->object())) << level;
    map.MoveEpisodeToLevel1(200);
    drive("wait 1");
    map.MoveEpisodeToLevel1(18);
    drive("wait 1");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(drawnOver(*frame, map.button(18)->object())) << "and over a button made again after a scroll";
}

TEST(SocialScreens, AnAskForALifeIsAnsweredOnceFromTheInboxAndGoneOnBothSides) {
    drive("login 1001 Ann\nlogout");
    playerOnThisMachine("1002", "Bob");
    // The life comes later than the ask, so it is listed first.
    drive("login 1001 Ann\nsocial request 1002 ask_life\nclock 5\nsocial request 1002 send_life\nlogout");
    drive("progress 20\nwait 2\nlogin 1001 Ann\nwait 1");
    lives().setEnergy(3);
    tapButton("btn-play");
    drive("wait 4");
    clearTheMap();
    EXPECT_EQ(textOf("btn-messages/img-bage/txt-count"), "2") << "the message button counts what waits";
    shoot("map-badge");
    tapButton("btn-messages");
    drive("wait 3");
    shoot("inbox");
    ASSERT_TRUE(Object::findActive("FB_MessageContainer_1")) << drive("state").dump();
    // The rows stand one below the other, and the list is as tall as they are, so that a scroll reaches the last.
    const Rect newest = Object::findActive("FB_MessageContainer_0")->worldRect();
    const Rect older = Object::findActive("FB_MessageContainer_1")->worldRect();
    EXPECT_LT(older.max.y, newest.min.y);
    EXPECT_GE(older.min.y, Object::findActive("Content-FBFriends")->worldRect().min.y);
    // The ask's blue button letters its word for blue, not in the green of the button that takes a life.
    const auto outlineOf = [](int row) {
        return Object::findActive(fmt::format("FB_MessageContainer_{}/btn_msg/Text", row))->get<Text>().outline;
    };
    EXPECT_NE(outlineOf(1), outlineOf(0));

    // Newest first: Bob's life, then his ask, which moves up. Two quick presses on one row act once.
    drive("tap FB_MessageContainer_0/btn_msg\nwait 1");
    EXPECT_EQ(lives().Energy(), 4);
    drive("tap FB_MessageContainer_0/btn_msg\nwait 0.1");
    EXPECT_FALSE(driver::run("tap FB_MessageContainer_0/btn_msg")["ok"]) << "the first press holds the gate";
    drive("wait 2");
    const Json sent = drive("social requests");
    ASSERT_EQ(sent["requests"].size(), 1u) << sent.dump();
    EXPECT_EQ(sent["requests"][0]["data"], "send_life|");
    EXPECT_EQ(sent["requests"][0]["to"]["id"], "1002");
    const Json after = drive("social state");
    EXPECT_TRUE(after["inbox"].empty()) << after.dump();
    EXPECT_TRUE(after["friends"][1]["canSendLife"]) << "answering an ask starts no wait";
    shoot("inbox-empty");

    const Json bobs = driveProgram(engine::dataFolder() / "1002", "login\nsocial requests", sharedCloud()).back();
    EXPECT_TRUE(bobs["requests"].empty()) << "Bob's ask was handled and deleted";
}

// A friend's life and moves are the account's once: listed on two devices of the player's, each is taken on the
// device that takes it first, and the other one's row only goes.
TEST(SocialScreens, AGiftListedOnTwoDevicesOfOnePlayerIsTakenOnce) {
    annOpensTheInbox({"1002", "1003"}, "social request 1003 send_move\nclock 5\nsocial request 1002 send_life");
    ASSERT_TRUE(Object::findActive("FB_MessageContainer_1")) << drive("state").dump();
    lives().setEnergy(3);
    const int moves = profile().GetExtraMoves;

    const std::vector<Json> other =
        driveProgram(engine::dataFolder() / "ann-tablet",
                     "progress 20\nwait 2\nlogin 1001 Ann\nwait 3\nlives 3\npopup p_FBMessageBox\nwait 4\n"
                     "tap FB_MessageContainer_0/btn_msg\nwait 2\ntap FB_MessageContainer_0/btn_msg\nwait 2\nstate\n"
                     "pref GetExtraMoves",
                     sharedCloud());
    ASSERT_EQ(other.at(other.size() - 2)["lives"], 4) << "the other device took the life";
    ASSERT_EQ(other.back()["value"], 1) << "and the moves";

    drive("tap FB_MessageContainer_0/btn_msg\nwait 2");
    EXPECT_EQ(lives().Energy(), 3) << "a life taken on the other device is not taken again";
    EXPECT_FALSE(Object::findActive("FB_MessageContainer_1")) << "its row goes";
    drive("tap FB_MessageContainer_0/btn_msg\nwait 2");
    EXPECT_EQ(profile().GetExtraMoves, moves);
    EXPECT_TRUE(Object::findActive("InviteFriendContainer"));
    EXPECT_TRUE(drive("social state")["inbox"].empty());
}

// Offline, a life stays in the inbox to be taken later, and is not given meanwhile.
TEST(SocialScreens, ALifeThatTheNetworkDidNotHearTakenStaysToBeTakenLater) {
    annOpensTheInbox({"1002"}, "social request 1002 send_life");
    ASSERT_TRUE(Object::findActive("FB_MessageContainer_0")) << drive("state").dump();
    lives().setEnergy(3);
    drive("social fail 1\ntap FB_MessageContainer_0/btn_msg\nwait 2");
    EXPECT_EQ(lives().Energy(), 3);
    ASSERT_TRUE(Object::findActive("FB_MessageContainer_0")) << "the row stays";
    drive("tap FB_MessageContainer_0/btn_msg\nwait 2");
    EXPECT_EQ(lives().Energy(), 4);
    EXPECT_TRUE(drive("social state")["inbox"].empty());
}

// A gift whose delete is answered after its popup was closed is given all the same: the network has it no more.
TEST(SocialScreens, AGiftTakenAsItsPopupClosesIsGiven) {
    annOpensTheInbox({"1002", "1003"}, "social request 1003 send_move\nclock 5\nsocial request 1002 send_life");
    ASSERT_TRUE(Object::findActive("FB_MessageContainer_1")) << drive("state").dump();
    lives().setEnergy(3);
    drive("social delay 3\ntap FB_MessageContainer_0/btn_msg\nwait 0.1");
    tapButton("btn-close");
    drive("wait 1.5");
    ASSERT_FALSE(Object::findActive("Content-FBFriends")) << "the popup has closed before the answer";
    drive("wait 3");
    EXPECT_EQ(lives().Energy(), 4) << "the life that left the network came";
    const Json inbox = drive("social state")["inbox"];
    ASSERT_EQ(inbox.size(), 1u) << inbox.dump();
    EXPECT_EQ(inbox[0]["kind"], "send_move") << "only the life left the list";
}

// The inbox's invite button closes the inbox and opens the map's picker of friends to send lives to, over the map.
TEST(SocialScreens, TheInboxInviteButtonOpensTheMapsSendLifePicker) {
    annOpensTheInbox({"1002"}, "");
    ASSERT_TRUE(Object::findActive("p_FBMessageBox")) << drive("state").dump();
    tapButton("btn-invite");
    drive("wait 2");
    EXPECT_FALSE(Object::findActive("p_FBMessageBox"));
    EXPECT_TRUE(Object::findActive("p_FBSendLife")) << drive("state").dump();
    EXPECT_TRUE(Object::findActive("EpisodeScreen/Help_BlackBG")) << "the map dims behind the picker";
}

// Out of lives on the map, asking friends opens the ask picker over the dimmed map, and closing it lifts the dimming.
TEST(SocialScreens, AskingFriendsForLivesOpensThePickerOverTheDimmedMap) {
    annOnTheMap({{"1002", 12}});
    lives().setEnergy(0);
    windows().open("Prefabs/Popups/p_NoLifeLeft");
    drive("wait 1");
    tapButton("btn-fbaskfriend");
    drive("wait 1");
    EXPECT_EQ(drive("state")["popups"].back(), "p_FBAskLife");
    EXPECT_TRUE(Object::findActive("EpisodeScreen/Help_BlackBG")) << "the map dims behind the picker";
    tapButton("btn-close");
    drive("wait 1");
    EXPECT_FALSE(Object::findActive("EpisodeScreen/Help_BlackBG"));
}

// On a slow network the inbox goes on loading while its read is out, and shows what the read brings, even once it has
// said that there is nothing: it never leaves a friend's life unseen behind "No messages yet".
TEST(SocialScreens, TheInboxShowsTheRequestsThatASlowReadBrings) {
    annOnTheMap({{"1002", 12}});
    drive("social delay 12\nsocial request 1002 send_life\ntap btn-messages\nwait 4");
    EXPECT_FALSE(isShown("InviteFriendContainer")) << "still loading";
    drive("wait 7");
    EXPECT_TRUE(isShown("InviteFriendContainer")) << "the read has taken too long";
    drive("wait 3");
    EXPECT_TRUE(isShown("FB_MessageContainer_0")) << drive("social graph").dump();
    EXPECT_FALSE(isShown("InviteFriendContainer"));
}

// The social service of this computer is no network of friends to connect to: a sign-in that fails says so.
TEST(SocialScreens, ASignInThatFailsOnThisComputerNamesNoNetwork) {
    drive(
        "progress 20\nwait 2\npopup p_FB_Login\nwait 1\nsocial fail 1\ntap btn_fbLogin\nwait 1\ntap btn-signin\nwait "
        "3");
    ASSERT_TRUE(isShown("p_FBConnectFailed")) << drive("state").dump();
    const std::string said = textOf("p_FBConnectFailed/PopupBox/background/txt-main-msg");
    EXPECT_THAT(said, testing::HasSubstr("this computer"));
    EXPECT_THAT(said, testing::Not(testing::HasSubstr("Facebook")));
}

// Moves a friend sent are counted once taken, and the request is gone.
TEST(SocialScreens, MovesFromAFriendAreCountedWhenTaken) {
    annOpensTheInbox({"1002"}, "social request 1002 send_move");
    const int before = profile().GetExtraMoves;
    ASSERT_TRUE(Object::findActive("FB_MessageContainer_0")) << drive("state").dump();
    drive("tap FB_MessageContainer_0/btn_msg\nwait 2");
    EXPECT_EQ(profile().GetExtraMoves, before + 1);
    EXPECT_EQ(engine::IntPref("GetExtraMoves").get(), before + 1) << "the count is kept";
    EXPECT_TRUE(drive("social state")["inbox"].empty());
}

// A taken request's row goes at once; the rows below close up a moment later, and taps wait until they settle.
TEST(SocialScreens, TheInboxClosesUpItsRowsAfterAMomentAndHoldsTapsUntilTheyHaveSettled) {
    annOpensTheInbox({"1002", "1003"}, "social request 1003 send_move\nclock 5\nsocial request 1002 send_move");
    const int before = profile().GetExtraMoves;
    ASSERT_TRUE(Object::findActive("FB_MessageContainer_1")) << drive("state").dump();
    drive("tap FB_MessageContainer_0/btn_msg\nwait 0.02");
    EXPECT_EQ(profile().GetExtraMoves, before + 1);
    EXPECT_FALSE(Object::findActive("FB_MessageContainer_0")) << "the handled row goes at once";
    EXPECT_TRUE(Object::findActive("FB_MessageContainer_1")) << "the next row keeps its place for a moment";
    drive("wait 0.1");
    EXPECT_TRUE(Object::findActive("FB_MessageContainer_0")) << "the next row has moved up";
    EXPECT_FALSE(Object::findActive("FB_MessageContainer_1"));

    // With the touch lock lifted, the inbox itself still holds taps until its rows have settled.
    touchGate().EnableTouch();
    drive("tap FB_MessageContainer_0/btn_msg\nwait 0.1");
    EXPECT_EQ(profile().GetExtraMoves, before + 1) << "a tap while the rows settle does nothing";
    drive("wait 1\ntap FB_MessageContainer_0/btn_msg\nwait 0.1");
    EXPECT_EQ(profile().GetExtraMoves, before + 2);
    EXPECT_TRUE(Object::findActive("InviteFriendContainer")) << "the last row taken shows the invite panel";
}

// Moves: an ask is answered with a move that starts the day's wait for moves to that friend (unlike a life), and
// each move taken counts once.
TEST(SocialScreens, AnAskForMovesIsAnsweredWithAMoveThatWaitsADayAndEachMoveTakenCounts) {
    annOpensTheInbox({"1002", "1003", "1004"},
                     "social request 1003 send_move\nclock 5\nsocial request 1004 send_move\nclock 5\n"
                     "social request 1002 ask_move");
    const int before = profile().GetExtraMoves;
    ASSERT_TRUE(Object::findActive("FB_MessageContainer_2")) << drive("state").dump();

    // Newest first: the ask, then the two moves.
    drive("tap FB_MessageContainer_0/btn_msg\nwait 2");
    const Json sent = drive("social requests");
    ASSERT_EQ(sent["requests"].size(), 1u) << sent.dump();
    EXPECT_EQ(sent["requests"][0]["data"], "send_move|");
    EXPECT_EQ(sent["requests"][0]["to"]["id"], "1002");
    const ServerFriendsData* bob = FacebookHelper::Instance().friendRow("1002");
    ASSERT_TRUE(bob);
    EXPECT_FALSE(bob->canSendMove) << "moves sent in answer wait a day like any other";
    EXPECT_TRUE(bob->canSendLife);

    drive("tap FB_MessageContainer_0/btn_msg\nwait 1.5\ntap FB_MessageContainer_0/btn_msg\nwait 2");
    EXPECT_EQ(profile().GetExtraMoves, before + 2);
    EXPECT_TRUE(drive("social state")["inbox"].empty());
}

// The group's gifts: each answer greys the gift of the friend it was for, and a greyed gift sends nothing.
TEST(SocialScreens, AGroupGiftGreysItsOwnFriendsButtonAndAGreyedOneSendsNothing) {
    annOnTheMap({{"1002", 12}, {"1003", 12}});
    FacebookEpisodeFriendsData::OpenFriendsDialog(12, 2, "");
    drive("wait 1");
    ASSERT_TRUE(Object::findActive("FB_FriendsContainer_1")) << drive("state").dump();
    shoot("gift-group-rows");
    drive("tap FB_FriendsContainer_1/btn_energy\nwait 2");
    const Json sent = drive("social requests");
    ASSERT_EQ(sent["requests"].size(), 1u) << sent.dump();
    EXPECT_EQ(sent["requests"][0]["to"]["id"], "1003");
    EXPECT_EQ(sent["requests"][0]["data"], "send_life|");
    EXPECT_TRUE(Object::findActive("FB_FriendsContainer_1/btn_energy/btn-disable"));
    EXPECT_FALSE(Object::findActive("FB_FriendsContainer_0/btn_energy/btn-disable")) << "the other friend's stays";
    EXPECT_FALSE(FacebookHelper::Instance().friendRow("1003")->canSendLife);
    EXPECT_EQ(drive("state")["popups"].back(), "p_CommonPopup") << "the player is told that the life went";
    drive("back\nwait 1");

    driver::run("tap FB_FriendsContainer_1/btn_energy");
    drive("wait 2");
    EXPECT_EQ(drive("social requests")["requests"].size(), 1u) << "a greyed gift sends nothing";
    drive("tap FB_FriendsContainer_1/btn_move\nwait 2");
    EXPECT_EQ(drive("social requests")["requests"].size(), 2u) << "the move is apart from the life";
}

// Ranked past the first three, the player's own place is pinned at the list's start, counting every entry, while
// their row in the list is out of sight; where it shows, a pin would show them twice.
TEST(SocialScreens, APlayerBeyondTheTopThreeIsPinnedWhileTheirRowIsOutOfSight) {
    const std::vector<std::string> friends{"1002", "1003", "1004", "1005", "1006", "1007"};
    std::vector<std::pair<std::string, int>> at;
    for (const std::string& id : friends) at.emplace_back(id, 20);
    annOnTheMap(at);
    FacebookHelper& social = FacebookHelper::Instance();
    int score = 900'000;
    for (const std::string& id : friends) social.lstPlayingFriendLevelData.set(id, 18, score -= 100'000);
    social.lstPlayingFriendLevelData.set("1001", 18, 1'250);
    tapButton("Level-18");
    drive("wait 2");
    shoot("leaderboard-pinned");
    ASSERT_TRUE(Object::findActive("scroll_container_user")) << "seventh, out of sight in portrait";
    EXPECT_EQ(textOf("scroll_container_user/Server_Container/rank_txt"), "7.");
    // Scores are grouped in thousands, as the result screen shows them.
    EXPECT_EQ(textOf("scroll_container_user/Server_Container/score"), "1,250");
    EXPECT_EQ(textOf("leaderboard_1/score"), "800,000");
    // The list stands beside the pinned row, not under it, and its rows stand side by side.
    const auto expectRowsApart = [] {
        const Ref<Object> pinned = Object::findActive("scroll_container_user");
        ASSERT_TRUE(pinned) << "the player's row is out of sight and pinned";
        const Rect own = pinned->child("Server_Container").worldRect();
        const Ref<Object> list = Object::findActive("Data_container/scroll_container");
        EXPECT_FALSE(own.overlaps(list->worldRect()));
        const Rect first = Object::findActive("leaderboard_1")->worldRect();
        const Rect second = Object::findActive("leaderboard_2")->worldRect();
        EXPECT_LT(own.max.x, first.min.x);
        EXPECT_LT(first.max.x, second.min.x);
    };
    expectRowsApart();
    // In landscape the whole list fits, the player's own row with it.
    const auto expectShownOnce = [](std::string_view shape) {
        EXPECT_FALSE(Object::findActive("scroll_container_user")) << shape;
        ASSERT_TRUE(Object::findActive("leaderboard_7")) << shape;
        EXPECT_EQ(textOf("leaderboard_7/name_txt"), "Ann") << shape;
    };
    drive("resize 1136 640\nwait 1");
    shoot("leaderboard-pinned-landscape");
    expectShownOnce("turned to landscape");
    clearTheMap();
    tapButton("Level-18");
    drive("wait 2");
    expectShownOnce("opened in landscape");
    drive("resize 640 960\nwait 1");
    expectRowsApart();

    // Progress that came back with a login leaves the booster screen of an older level behind.
    FacebookHelper::OnFBDisplayScreen.raise();
    drive("wait 1");
    EXPECT_TRUE(drive("state")["popups"].empty()) << "the booster screen of level 18 went";

    // The fourth place is the first that is pinned; in sight, its row shows in the list alone.
    social.lstPlayingFriendLevelData.set("1001", 18, 550'000);
    tapButton("Level-18");
    drive("wait 2");
    const Ref<Object> panel = Object::findActive("server_leaderboard");
    ASSERT_TRUE(panel) << drive("state").dump();
    const Ref<Object> rank = panel->find("Data_container/scroll_container_user/Server_Container/rank_txt");
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->get<Text>().text(), "4.");
    EXPECT_FALSE(Object::findActive("scroll_container_user"));
    EXPECT_EQ(textOf("leaderboard_4/name_txt"), "Ann");
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// Two players on one machine, each through the game's own login: each stands on the other's map where they have got to.
TEST(TwoPlayers, StandOnEachOthersMapAtTheLevelTheyReached) {
    const std::string cloud = "--cloud-dir " + cloudFolder().string();
    driveProgram(engine::dataFolder() / "bob", "progress 12\nwait 2\nlogin 1002 Bob\nwait 6\nsocial friend 1001 Ann",
                 cloud);
    drive("progress 20\nwait 2\nlogin 1001 Ann\nwait 6");
    const Json state = drive("social state");
    const auto bob = std::ranges::find_if(state["friends"], [](const Json& row) { return row["id"] == "1002"; });
    ASSERT_NE(bob, state["friends"].end()) << state.dump();
    EXPECT_EQ((*bob)["level"], 12) << state.dump();
    tapButton("btn-play");
    drive("wait 4");
    for (int tries = 0; tries < 6 && !drive("state")["popups"].empty(); ++tries) drive("back\nwait 1");
    if (const char* folder = std::getenv("PUFFMERE_SHOTS")) drive(fmt::format("shot {}/two-players.png", folder));
    // Ann's map opens at her level 20, where Bob's frame at level 12 is off the screen and waits.
    EpisodeScrollManager& map = *EpisodeScreenManager::instance->scrollMap();
    const Ref<Object> frame = map.friendContainer().find("FBLevelFRImg_1_1002");
    ASSERT_TRUE(frame) << "Bob stands at his level on Ann's map";
    EXPECT_LT(glm::distance(Vec2(frame->position), Vec2(map.button(12)->object().position)), 100);
    EXPECT_FALSE(frame->activeSelf()) << "a frame far from the screen costs the map's drawing nothing";
    map.episodeScroll().setOffset(map.episodeScroll().offset() - 400);
    drive("wait 0.1");
    EXPECT_TRUE(frame->activeSelf()) << "and shows as soon as the map is scrolled to it";
    map.episodeScroll().setOffset(map.episodeScroll().offset() + 400);
    drive("wait 0.1");
    EXPECT_FALSE(frame->activeSelf());
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// After a win the level's leaderboard ranks both players, each with the score that the cloud keeps for them.
TEST(TwoPlayers, RankInEachOthersLeaderboardAfterAWin) {
    const std::string cloud = "--cloud-dir " + cloudFolder().string();
    driveProgram(
        engine::dataFolder() / "bob",
        "progress 6\nwait 2\nlogin 1002 Bob\nwait 6\nsocial friend 1001 Ann\nlevel 5\nsettle\nautoplay\nsettle\nwait 6",
        cloud);
    drive("progress 6\nwait 2\nlogin 1001 Ann\nwait 6\nlevel 5\nsettle\nautoplay\nsettle\nwait 4");
    if (const char* folder = std::getenv("PUFFMERE_SHOTS")) drive(fmt::format("shot {}/leaderboard.png", folder));
    const auto shown = [](std::string_view name) { return static_cast<bool>(Object::findActive(name)); };
    EXPECT_TRUE(shown("leaderboard_1")) << drive("state").dump();
    EXPECT_TRUE(shown("leaderboard_2")) << "Bob ranks beside Ann";
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// Offline, each social button says at once that there is no connection, and nothing waits for an answer.
TEST(SocialScreens, OfflineEveryButtonAnswersAtOnceWithTheConnectionMessage) {
    annOnTheMap({{"1002", 12}});
    const auto topAfterTapping = [](std::string_view button) {
        tapButton(button);
        const Json state = drive("wait 0.3\nstate");
        return state["popups"].empty() ? std::string() : state["popups"].back().get<std::string>();
    };
    // A friend's gift popup, opened while online.
    FacebookEpisodeFriendsData::OpenFriendsDialog(12, 1, "1002");
    drive("wait 1");
    DevicePort::local().reachable = false;
    EXPECT_EQ(topAfterTapping("btn_sendlife"), "p_CommonPopup");
    EXPECT_TRUE(FacebookHelper::Instance().friendRow("1002")->canSendLife) << "nothing was sent";
    drive("back\nwait 1\nback\nwait 1");
    EXPECT_EQ(topAfterTapping("btn-messages"), "p_CommonPopup");
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// The earlier map: episodes as boxes of fifteen level buttons, for as many episodes as given.
FB_LevelSelect& earlierMap(int episodes) {
    Object& map = Object::create("EarlierMap", controller().UICanvas);
    Object& content = Object::create("EpisodeContent", &Object::create("EpisodeContainer", &map));
    for (int episode = 1; episode <= episodes; ++episode) {
        Object& levels =
            Object::create("EpisodeContainer", &Object::create(fmt::format("Episode-Container-{}", episode), &content));
        for (int k = 1; k <= 15; ++k) Object::create(fmt::format("level-{}", k), &levels);
    }
    Object::create("EpisodeFriends", &map).add<Button>();
    return map.add<FB_LevelSelect>();
}

TEST(SocialScreens, TheEarlierMapDrawsFriendsOnlyWhenAskedAndOpensTheirGifts) {
    annOnTheMap({{"1007", 0}, {"1002", 12}, {"1003", 12}, {"1004", 12}, {"1006", 20}, {"1005", 40}});
    FB_LevelSelect& map = earlierMap(2);
    drive("wait 1");
    EXPECT_TRUE(map.frames().empty()) << "nothing draws until the episode asks";
    map.Update_Episode();
    drive("wait 0.5");
    EXPECT_TRUE(map.frames().empty()) << "the drawing waits a moment";
    drive("wait 0.5");
    ASSERT_EQ(map.frames().size(), 2u) << "level 0 and level 40 have no button on this map";

    const Ref<Object> group = map.object().find(
        "EpisodeContainer/EpisodeContent/Episode-Container-1/EpisodeContainer/level-12/FBLevelFRImg_3_12");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->get<Text>("Count/txt-count").text(), "3");
    // The sorted list holds Bob's friend at level 0 first, then three at 12: the one at 20 is the fifth.
    const Ref<Object> single = map.object().find(
        "EpisodeContainer/EpisodeContent/Episode-Container-2/EpisodeContainer/level-5/FBLevelFRImg_1_4");
    ASSERT_TRUE(single);
    EXPECT_EQ(Vec2(single->position), Vec2(34, -60)) << "on the player's own level the frame stands aside";
    EXPECT_EQ(Vec2(group->position), Vec2(34, 25));

    single->get<Button>().clicked.raise();
    drive("wait 1");
    EXPECT_EQ(drive("state")["popups"].back(), "p_FB_EpisodeGift");
    EXPECT_EQ(textOf("p_FBFriendContainer/txt-name"), "Friend1006") << drive("ui").dump();
    ASSERT_TRUE(runUntil([] { return touchGate().isTouchAvailable(); }, 2));
    map.object().child("EpisodeFriends").get<Button>().clicked.raise();
    drive("wait 1");
    EXPECT_TRUE(drive("state")["popups"].empty()) << "the friends' button closes the window on top";
    group->get<Button>().clicked.raise();
    drive("wait 1");
    EXPECT_EQ(drive("state")["popups"].back(), "p_FBFriendGiftDialog");
    drive("close\nwait 1");

    DevicePort::local().reachable = false;
    group->get<Button>().clicked.raise();
    drive("wait 1");
    EXPECT_TRUE(drive("state")["popups"].empty()) << "offline, a frame opens nothing";
    DevicePort::local().reachable = true;

    drive("logout\nwait 0.5");
    EXPECT_FALSE(group) << "a logout takes the frames away";
    map.Update_Episode();
    drive("wait 1");
    EXPECT_TRUE(map.frames().empty());
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// When a won level brings a brag: one popup a level at most, the lead over everyone told once until a friend is ahead
// again, nothing for an old level or with brags switched off.
TEST(SocialScreens, AWonLevelBragsOnlyWhenItIsTheFurthestAndTheLeadIsNew) {
    annOnTheMap({{"1002", 25}, {"1003", 20}});
    FacebookHelper& social = FacebookHelper::Instance();
    const auto setLevel = [&](std::string_view id, int level) { social.friendRow(id)->LastUnlockLevel = level; };
    const engine::IntPref bragLevel{"BragLevel"}, numberOfBrag{"NumberOfBrag"}, allowBrag{"AllowBrag"};
    bragLevel.set(0);
    numberOfBrag.set(0);
    allowBrag.set(0);
    struct Case {
        const char* what;
        int won;
        // A friend's level before the win, when it changes.
        const char* friendId;
        int friendLevel;
        int allow;
        const char* popup;
        int bragLevelAfter, numberOfBragAfter;
    };
    const Case cases[] = {
        {"a friend at the level just passed, another ahead", 20, nullptr, 0, 0, "p_FB_Ahead", 20, 0},
        {"ahead of everyone", 30, nullptr, 0, 0, "p_FB_AheadAll", 30, 1},
        {"still ahead: told once", 31, nullptr, 0, 0, nullptr, 30, 1},
        {"a friend ahead again: no one passed", 32, "1002", 40, 0, nullptr, 30, 0},
        {"ahead once more: told again", 41, nullptr, 0, 0, "p_FB_AheadAll", 41, 1},
        {"an old level replayed", 12, "1002", 50, 0, nullptr, 41, 0},
        {"brags switched off", 50, nullptr, 0, 1, nullptr, 41, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drive("close\nwait 0.5");
        ASSERT_TRUE(windows().empty()) << drive("state").dump();
        if (c.friendId) setLevel(c.friendId, c.friendLevel);
        allowBrag.set(c.allow);
        session().LevelNo = c.won;
        profile().LastUnlockedLevel = std::max(profile().LastUnlockedLevel, c.won + 1);
        Object& screen = Object::create("LevelCompleteStandIn");
        auto& post = screen.add<FB_PostLevel>();
        post.LevelNo = c.won;
        post.Post_Level();
        post.BragFriend();
        drive("wait 1");
        EXPECT_EQ(windows().PeekWindowName(), c.popup ? c.popup : "") << drive("state").dump();
        EXPECT_EQ(bragLevel.get(), c.bragLevelAfter);
        EXPECT_EQ(numberOfBrag.get(), c.numberOfBragAfter);
        screen.destroy();
    }
}

// The brags with friends in them: the one passed is named and pictured beside the player.
TEST(SocialScreens, TheBragsShowThePlayerAndTheFriendsJustPassed) {
    annOnTheMap({{"1002", 20}, {"1003", 20}, {"1004", 25}});
    session().LevelNo = 20;
    windows().open("Prefabs/Popups/p_FB_Ahead");
    drive("wait 1");
    shoot("brag-single");
    EXPECT_EQ(textOf("box_1/txt_name"), "Ann");
    EXPECT_EQ(textOf("box_2/txt_name"), "Friend1..") << "cut to seven characters";
    EXPECT_EQ(textOf("txt-msg-1"), "You passed Friend1002 and others!") << "the sentence has room for the name";
    drive("close\nwait 0.5\nlanguage JA");
    windows().open("Prefabs/Popups/p_FB_Ahead");
    drive("wait 1");
    shoot("brag-single-ja");
    drive("close\nwait 0.5\nlanguage EN");
    windows().open("Prefabs/Popups/p_FB_AheadAll");
    drive("wait 1");
    shoot("brag-all");
    EXPECT_EQ(textOf("box_1/txt_name"), "Ann");
    drive("close\nwait 0.5");
    FacebookEpisodeFriendsData::OpenFriendsDialog(20, 1, "1003");
    drive("wait 1");
    shoot("gift-single");
    EXPECT_EQ(textOf("p_FBFriendContainer/txt-name"), "Friend1003");
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// Ann, logged in with no friends, on the booster screen of level 18 with its friends' panel.
void annOnTheBoosterScreen() {
    drive("pref BoostHelpDone int 1\nprogress 20\nwait 2\nlogin 1001 Ann\nwait 2");
    tapButton("btn-play");
    drive("wait 4");
    clearTheMap();
    tapButton("Level-18");
    drive("wait 4");
}

// A level's panel with nobody to invite says why, and offers no invite-all; with someone to invite it says nothing.
TEST(SocialScreens, ALeaderboardWithNobodyToInviteSaysWhy) {
    annOnTheBoosterScreen();
    shoot("leaderboard-nobody-to-invite");
    ASSERT_TRUE(Object::findActive("Data_container/txt-nobodyToInvite")) << drive("state").dump();
    EXPECT_EQ(textOf("Data_container/txt-nobodyToInvite"), GetLocaleString("txt_nobodyToInviteHere"));
    EXPECT_FALSE(Object::findActive("Data_container/btn-inviteAll"));
    EXPECT_TRUE(Object::findActive("FriendList-Panel/ServerContainer_0")) << "the player's own row stays";

    FacebookHelper::Instance().lstInviteFriendData.add({.id = "2001", .name = "Cleo"});
    clearTheMap();
    tapButton("Level-18");
    drive("wait 4");
    shoot("leaderboard-invites");
    EXPECT_TRUE(Object::findActive("Data_container/btn-inviteAll")) << drive("state").dump();
    EXPECT_FALSE(Object::findActive("Data_container/txt-nobodyToInvite"));
    EXPECT_LT(Object::findActive("ServerContainer_0")->worldRect().max.x,
              Object::findActive("ServerContainer_1")->worldRect().min.x);
}

// A player with friends is not told that there is nobody: the panel says that they have not played the level yet, and
// once a friend's score comes, the ranking takes the panel without that word left under it.
TEST(SocialScreens, ALeaderboardOfFriendsWhoHaveNotPlayedTheLevelSaysSoAndGivesWayToTheirScores) {
    drive("login 1001 Ann\nlogout");
    playerOnThisMachine("1002", "Bob");
    annOnTheBoosterScreen();
    ASSERT_TRUE(Object::findActive("Data_container/txt-nobodyToInvite")) << drive("state").dump();
    EXPECT_EQ(textOf("Data_container/txt-nobodyToInvite"), GetLocaleString("txt_friendsNotOnLevel"));
    shoot("leaderboard-friends-not-on-level");

    FacebookHelper& social = FacebookHelper::Instance();
    social.lstPlayingFriendLevelData.raise("1002", 18, 5000);
    social.CallOnLevelScoreFetched();
    drive("wait 1");
    shoot("leaderboard-after-a-friends-score");
    EXPECT_TRUE(Object::findActive("FriendList-Panel/leaderboard_2")) << drive("ui").dump();
    EXPECT_FALSE(Object::findActive("Data_container/txt-nobodyToInvite")) << "nothing is written over the ranking";
}

// The same friend's score, as it stands in the cloud when Ann opens the level: the level's board ranks it.
TEST(SocialScreens, AFriendsScoreInTheCloudIsRankedOnTheLevelsBoard) {
    drive("login 1001 Ann\nsocial friend 1002 Bob --level 20 --score 18 5000\nlogout");
    annOnTheBoosterScreen();
    EXPECT_TRUE(Object::findActive("FriendList-Panel/leaderboard_2")) << drive("ui").dump();
    EXPECT_FALSE(Object::findActive("Data_container/txt-nobodyToInvite"));
    EXPECT_EQ(textOf("FriendList-Panel/leaderboard_2/name_txt"), "Bob");
}

// On the booster screen, with its video help showing, a leaderboard press only takes the help away.
TEST(SocialScreens, ALeaderboardPressFirstDismissesTheBoosterScreensVideoHelp) {
    annOnTheBoosterScreen();
    ASSERT_TRUE(Object::findActive("VideoOffer/Help")) << drive("state").dump();
    drive("tap btn-invitePopup\nwait 2");
    EXPECT_FALSE(Object::findActive("VideoOffer/Help"));
    EXPECT_EQ(drive("state")["popups"].back(), "Loading_indicator_boost") << "nothing else happens";
    drive("tap btn-invitePopup\nwait 2");
    EXPECT_EQ(drive("state")["popups"].back(), "p_FBInviteFriends");
}

// Offline, the panel's invite button says so at once rather than listing friends whom nothing can reach.
TEST(SocialScreens, OfflineTheLeaderboardsInviteButtonShowsTheConnectionMessage) {
    annOnTheBoosterScreen();
    drive("tap btn-invitePopup\nwait 2");
    DevicePort::local().reachable = false;
    drive("tap btn-invitePopup\nwait 0.6");
    EXPECT_EQ(drive("state")["popups"].back(), "p_CommonPopup");
    DevicePort::local().reachable = true;
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// In landscape a result or booster box moves up and shrinks to leave the bottom to the friends' panel, but only while
// the panel shows something there: a connect prompt, or the friends.
void expectRoomOnlyForAShownPanel(std::string_view reachHost, std::string_view host) {
    drive(fmt::format("progress 6\nwait 2\nresize 1136 640\n{}", reachHost));
    AdMobController_Banner::Instance().isBannerDownloaded = false;
    AdMobController_Banner::OnAdBannerShowing.raise();
    drive("wait 1");
    const Ref<Object> screen = Object::findActive(host);
    ASSERT_TRUE(screen) << drive("state").dump();
    const Object& box = *screen->findDeep("PopupBox");
    Object& background = *screen->findDeep("PopupBox/background");
    const float lifted = box.position.y;
    const float shrunk = background.scale.x;
    shoot(fmt::format("{}-landscape-prompt", host));

    // No banner is shown in landscape, so a loaded one leaves the connect prompt where it is.
    AdMobController_Banner::Instance().isBannerDownloaded = true;
    AdMobController_Banner::OnAdBannerShowing.raise();
    drive("wait 1");
    shoot(fmt::format("{}-landscape-banner", host));
    EXPECT_TRUE(isShown("Default_container")) << host << ": the prompt yields only to a banner that shows";
    EXPECT_EQ(box.position.y, lifted) << host;
    EXPECT_EQ(background.scale.x, shrunk) << host;

    // Turned to portrait, the banner takes the prompt's place.
    drive("resize 640 1136\nwait 1");
    EXPECT_FALSE(isShown("Default_container")) << host;
    drive("resize 1136 640\nwait 1");
    EXPECT_TRUE(isShown("Default_container")) << host << ": and gives it back in landscape";

    drive("login 1001 Ann\nwait 4");
    shoot(fmt::format("{}-landscape-friends", host));
    EXPECT_EQ(box.position.y, lifted) << host << ": the friends take the bottom again";
    EXPECT_EQ(background.scale.x, shrunk) << host;
    if (const Ref<Object> title = background.find("img-TitleBox")) {
        // The box stands in the middle of what the panel leaves: as far from the top as from the panel.
        const float above = engine::screenRect(*title).min.y;
        const float below = engine::screenRect(*screen->findDeep("server_leaderboard/Plate")).min.y -
                            engine::screenRect(background).max.y;
        EXPECT_GT(above, 0) << host;
        EXPECT_GT(below, 0) << host;
        EXPECT_LT(std::abs(above - below), 12) << host << ": " << above << " px above the box, " << below << " below";
    }
    AdMobController_Banner::Instance().isBannerDownloaded = false;
}

TEST(SocialScreens, InLandscapeTheResultBoxMakesRoomOnlyForAPanelThatShows) {
    expectRoomOnlyForAShownPanel("level 5\nsettle\nautoplay\nsettle\nwait 4", "LevelComplete");
}

// Level 5 as a document that is lost after its one move, and the driver's lines that lose it up to its failed screen.
std::string loseLevelFive() {
    const std::filesystem::path level = engine::dataFolder() / "one-move.xml";
    std::string rows;
    for (int row = 0; row < 8; ++row) rows += "<BlockTag>46,46,46,46,46,46,46,46</BlockTag>";
    EXPECT_TRUE(engine::replaceFile(
        level, fmt::format("<Level>{}<NoOfColors>7</NoOfColors><Star>100,2000,900000</Star><Mode>Moves</Mode>"
                           "<NoOfMoves>1</NoOfMoves><Objectives>False,False,True</Objectives>"
                           "<Orders><No>0,3,5</No><Counts>150,120,90</Counts></Orders></Level>",
                           rows)));
    return fmt::format("level 5 {}\nsettle\nautoplay 1\nwait 7\ntap btn-close\nwait 4", level.string());
}

TEST(SocialScreens, InLandscapeTheFailedBoxMakesRoomOnlyForAPanelThatShows) {
    expectRoomOnlyForAShownPanel(loseLevelFive(), "LevelFailed");
}

// The failed screen's panel asks for no scores of its own, so the first answer that comes after it was built is the
// one that brings the friends' ranking, however long after the login it comes.
TEST(SocialScreens, TheFailedScreensPanelDrawsTheFirstScoresThatComeAfterItWasBuilt) {
    drive("login 1001 Ann\nlogout");
    playerOnThisMachine("1002", "Bob");
    drive("progress 20\nwait 2\nlogin 1001 Ann\nwait 4");
    drive(loseLevelFive());
    ASSERT_TRUE(isShown("LevelFailed")) << drive("state").dump();
    ASSERT_TRUE(Object::findActive("FriendList-Panel/ServerContainer_0")) << "Ann alone: the invite panel";

    FacebookHelper& social = FacebookHelper::Instance();
    social.lstPlayingFriendLevelData.raise("1002", 5, 5000);
    social.CallOnLevelScoreFetched();
    drive("wait 4");
    shoot("failed-after-a-friends-score");
    EXPECT_TRUE(Object::findActive("FriendList-Panel/leaderboard_2")) << drive("ui").dump();
    EXPECT_EQ(textOf("FriendList-Panel/leaderboard_2/name_txt"), "Bob");
}

TEST(SocialScreens, InLandscapeTheBoosterBoxMakesRoomOnlyForAPanelThatShows) {
    expectRoomOnlyForAShownPanel("tap btn-play\nwait 4\nepisode normal\ntap Level-5\nwait 3",
                                 "Loading_indicator_boost");
}

}  // namespace
}  // namespace puffmere
