/*
 * Plays out logins, friend lists, friend pictures, progress restores and score reads as scripted
 * sessions, with other players acting on the same cloud folder. `drive` steps the game of the
 * player under test, while `driveProgram` runs a script on a data folder of its own, so what Bob,
 * Cleo or a second device did comes back through the cloud. Most tests first put the friendships
 * there, then log Ann in and look at the JSON answers, the stored preferences and the rows of the
 * `FacebookHelper` singleton. Where the service or the downloads must misbehave, a subclass is
 * installed through its port before the login and taken out again with `install(nullptr)`.
 */
#include "social/facebook_helper.h"
#include <map>

#include "app/boot.h"
#include "core/game_controller.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "core/screen_stack.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "engine/core/paths.h"
#include "engine/render/camera.h"
#include "engine/storage/safe_file.h"
#include "layout/orientation_detector.h"
#include "platform/embedded_cloud.h"
#include "platform/local_http.h"
#include "platform/local_social_service.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "save/stored_profile.h"
#include "social/levels_update_manager.h"
#include "social/server_data_manager.h"
#include "support/drive.h"
#include "support/game.h"

namespace puffmere {
namespace {

// This option carries one cloud folder to a driven program. The data folder passed beside it
// differs per player or device, so saves and preferences stay apart and the cloud is the one place
// where they meet.
std::string sharedCloud() { return "--cloud-dir " + cloudFolder().string(); }

// Bob, another player on the same cloud folder, who has befriended the player and done what the script says.
void bobOnThisMachine(std::string_view script) {
    // The login line is put in front, so a script given here holds just what Bob does once signed
    // in, and each call signs him in again as 1002.
    driveProgram(engine::dataFolder() / "bob", fmt::format("login 1002 Bob\n{}", script), sharedCloud());
}

// The pointer returned points into `state`, so that Json has to outlive it: hold the answer of
// `drive` in a variable first, as the callers do, and do not pass the call itself. Null means that
// no row has the id, which the tests also use to show that somebody is not a friend.
const Json* friendIn(const Json& state, std::string_view id) {
    for (const Json& row : state["friends"])
        if (row["id"] == id) return &row;
    return nullptr;
}

// Both sides of the friendship are built before the login under test. Bob befriends Ann and Cleo,
// then Ann's own session runs `social request 1002 ask_life`, which later shows as the single
// entry of her inbox. The game's login has to find all this by itself, since the scripted logins
// before it leave `MeId` at `guestId`.
TEST(SocialLogin, TheGamesLoginReadsTheProfileThenTheFriendsAndTheInbox) {
    drive("login 1001 Ann\nlogout");
    bobOnThisMachine("social friend 1001 Ann\nsocial friend 1003 Cleo");
    drive("login 1001 Ann\nsocial request 1002 ask_life\nlogout");
    // The 4 set here is what Ann's own row has to show as its level after the login.
    drive("progress 4\nwait 2");
    EXPECT_EQ(FacebookHelper::Instance().MeId, guestId) << "nobody has logged in through the game yet";

    const Json login = drive("login 1001 Ann");
    EXPECT_TRUE(login["loggedIn"]);
    EXPECT_EQ(login["id"], "1001");
    EXPECT_EQ(prefs::ServerUserId.get(), "1001");
    EXPECT_EQ(FBFirstLogin.get(), 1);

    // The login's answer was checked without a pause; the friends and the inbox get a second more
    // before they are looked at.
    const Json state = drive("wait 1\nsocial state");
    // The assertions on the rows stop the test here, because the lines below dereference what
    // `friendIn` returns.
    ASSERT_NE(friendIn(state, "1002"), nullptr) << state.dump();
    ASSERT_NE(friendIn(state, "1001"), nullptr) << "the player's own row";
    EXPECT_EQ((*friendIn(state, "1001"))["level"], 4) << "the own row carries the player's progress";
    EXPECT_EQ(friendIn(state, "1003"), nullptr) << "Cleo is Bob's friend, not Ann's";
    EXPECT_TRUE((*friendIn(state, "1002"))["canSendLife"]);
    ASSERT_EQ(state["inbox"].size(), 1u);
    EXPECT_EQ(state["inbox"][0]["kind"], "ask_life");

    const Json out = drive("logout\nsocial state");
    EXPECT_FALSE(out["loggedIn"]);
    EXPECT_TRUE(out["friends"].empty()) << "a logout leaves a guest with no friends";
    EXPECT_EQ(out["me"]["id"], "1001") << "the last account is remembered, to tell a switch";
}

// A service whose profile replies carry the network's error, or no id.
class BrokenProfile : public LocalSocialService {
public:
    // Handed over unparsed as the body of the profile answer, so it may be any text, also text
    // that is no JSON.
    std::string reply;
    // Replaces the answer to the path `me` and leaves the other paths to the base class. The first
    // member of the result stays empty, so the body alone tells that something is wrong. The body
    // is copied into the timer's callback, which therefore does not depend on this object when it
    // runs.
    void graph(GraphRequest request, Reply<GraphResult> done) override {
        // Leaving at once matters: `request` and `done` have been moved from, and a second answer
        // must not follow.
        if (request.path != "me") return LocalSocialService::graph(std::move(request), std::move(done));
        controller().after(0, [done, body = reply] { done({{}, body}); });
    }
};

// The first login stores 1001, then the service signs in 1005 and spoils the profile reply in four
// ways: an error object, JSON without an id, text that is no JSON, and an empty id. A round that
// stored anything would show up as an id other than 1001, and as none may do so, each round starts
// from the same state.
TEST(SocialLogin, AProfileReplyWithAnErrorOrWithoutAnIdChangesNoStoredId) {
    drive("progress 4\nwait 2\nlogin 1001 Ann\nlogout");
    for (const char* reply : {R"({"error":{"message":"Invalid OAuth access token","code":190}})",
                              R"({"name":"Eve Without An Id"})", "not json at all", R"({"id":""})"}) {
        auto broken = std::make_unique<BrokenProfile>();
        // The reply and the account are set while `broken` still owns the service; the move into
        // `install` leaves it null.
        broken->reply = reply;
        broken->answerNextSignIn(SocialAccount{"1005", "Eve"});
        SocialClientPort::install(std::move(broken));
        // An optional tells a login that failed from one that gave no answer: empty does not
        // compare equal to false, so the check below also proves that the callback ran.
        std::optional<bool> succeeded;
        FacebookHelper::Instance().Login([&](bool ok) { succeeded = ok; });
        // The callback writes to `succeeded` by reference, so its answer has to come within this
        // round, before the variable goes out of scope.
        drive("wait 1");
        EXPECT_EQ(succeeded, false) << reply;
        EXPECT_EQ(prefs::ServerUserId.get(), "1001") << reply;
        EXPECT_EQ(FacebookHelper::Instance().MeId, "1001") << reply;
        SocialClientPort::install(nullptr);
    }
}

// The cloud switches the social service off for the game, as a live operation may, and the device read the switch at
// an earlier launch: the cloud's constants keep it off.
TEST(SocialLogin, WithTheServiceSwitchedOffALoginFailsAtOnceAndLocksNothing) {
    // Another data folder plays the operator, so the constant reaches the player's game through
    // the cloud and not through its own preferences.
    driveProgram(engine::dataFolder() / "operator",
                 R"(cloud put pf_constants_data {"ConstantName": "IsEnableFaceBook", "Value": "0"})", sharedCloud());
    // The preference stands for the switch read at an earlier launch, and the cloud holds the same
    // 0. The three seconds give the cloud's constants time to arrive, so that the assertion below
    // sees the value after them.
    drive("pref IsEnableFaceBook int 0\nprogress 4\nwait 3");
    ASSERT_EQ(prefs::IsEnableFaceBook.get(), 0) << "the cloud's constants left the switch off";
    FacebookHelper& social = FacebookHelper::Instance();
    // Gathers what a login could change into one tuple of copies, four preferences and two values
    // of the helper, so a single comparison at the end covers them. As copies, the values in
    // `before` do not follow later changes.
    const auto stored = [&] {
        return std::tuple{prefs::isUserLoggedin.get(),
                          prefs::ServerUserId.get(),
                          prefs::FBLoginId.get(),
                          prefs::IsMeHandlerCalled.get(),
                          social.MeId,
                          social.isUserLoggedIn()};
    };
    const auto before = stored();
    int responses = 0;
    const Tracked listener;
    // Counts the announcement apart from the callback, because a failed login has to give both:
    // whoever waits for the event must be released as well as the caller.
    FacebookHelper::OnFBLoginResponse.subscribe(&listener, [&] { ++responses; });
    // A list and not a flag, so that a second answer would be seen. It must still hold exactly one
    // false after the sixteen seconds below.
    std::vector<bool> answers;

    social.Login([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector{false}) << "answered before another frame runs";
    EXPECT_EQ(responses, 1);
    EXPECT_TRUE(touchGate().isTouchAvailable());
    drive("wait 16");
    EXPECT_TRUE(touchGate().isTouchAvailable()) << "no lock waits for an answer that never comes";
    EXPECT_EQ(answers, std::vector{false});
    EXPECT_EQ(stored(), before);
}

// A service whose player does not let the game read the friend list: refused whenever it is asked for, or, once
// granted, taken back.
class WithholdsFriends : public LocalSocialService {
public:
    // While true, the permission is struck from the request before the base class sees it, so the
    // sign-in itself goes through without it. It starts true: the player refuses until a test says
    // otherwise.
    bool refuses = true;
    // Hides a permission that was granted. The base class keeps its own list unchanged, so setting
    // this back to false gives the permission back.
    bool withdrawn = false;
    void logIn(std::vector<std::string> readPermissions, Reply<SocialLoginResult> done) override {
        if (refuses) std::erase(readPermissions, "user_friends");
        LocalSocialService::logIn(std::move(readPermissions), std::move(done));
    }
    // Filters a copy of what the base class grants. Erasing a permission that is not in the list
    // does nothing, so the flag may be set at any time.
    std::vector<std::string> permissions() const override {
        std::vector<std::string> granted = LocalSocialService::permissions();
        if (withdrawn) std::erase(granted, "user_friends");
        return granted;
    }
};

// The ids are sorted because the order of the rows is not what these checks are about. The
// player's own row is among them, so a player with no friends to show gives one id, 1001.
std::vector<std::string> friendIds() {
    const Json state = drive("social state");
    std::vector<std::string> ids;
    for (const Json& row : state["friends"]) ids.push_back(row["id"]);
    std::ranges::sort(ids);
    return ids;
}

// Refused, the friend list is not read, and the login goes on without it: the player signs in, and no friend shows,
// not even one who is there. The prompt that asks again reads the friends once they are granted, and does nothing
// while they are refused. Taken back later, the list is read no more and the friends already read stay as they were.
TEST(SocialLogin, WithoutLeaveToReadTheFriendListThePlayerSignsInAlone) {
    drive("login 1001 Ann\nlogout");
    bobOnThisMachine("social friend 1001 Ann");
    drive("progress 4\nwait 2");
    auto service = std::make_unique<WithholdsFriends>();
    // The reference is taken before ownership goes to the port, and lets the test change the flags
    // of the installed service. It is good until `install(nullptr)` at the end.
    WithholdsFriends& player = *service;
    SocialClientPort::install(std::move(service));
    player.answerNextSignIn(SocialAccount{"1001", "Ann"});
    std::optional<bool> signedIn;
    FacebookHelper::Instance().Login([&](bool ok) { signedIn = ok; });
    drive("wait 2");
    EXPECT_EQ(signedIn, true);
    EXPECT_EQ(drive("social state")["me"]["id"], "1001");
    EXPECT_EQ(friendIds(), std::vector<std::string>{"1001"}) << "Bob is not read";

    // One round of the prompt: open it, tap the answer, and wait two seconds for a login and a
    // friend read that the answer may start. The prompt has to be gone after either answer, also
    // when the permission was refused again.
    const auto askAgain = [](std::string_view answer) {
        drive("popup p_FBPermission");
        tapButton(answer);
        drive("wait 2");
        EXPECT_FALSE(isShown("p_FBPermission")) << answer;
    };
    // Three rounds separate the tap from the grant: no, then yes while the service still refuses,
    // then yes once it grants. Just the last may add Bob, 1002.
    askAgain("btn-no");
    EXPECT_EQ(friendIds(), std::vector<std::string>{"1001"});
    askAgain("btn-yes");
    EXPECT_EQ(friendIds(), std::vector<std::string>{"1001"}) << "refused again";
    player.refuses = false;
    askAgain("btn-yes");
    EXPECT_EQ(friendIds(), (std::vector<std::string>{"1001", "1002"})) << "granted at last";

    // Cleo befriends Ann after the leave is taken back: the list is read no more, and keeps what it had.
    player.withdrawn = true;
    driveProgram(engine::dataFolder() / "cleo", "login 1003 Cleo\nsocial friend 1001 Ann", sharedCloud());
    // An empty callback will do, since these later logins are run for the friend read that they
    // may bring and not for their answer.
    FacebookHelper::Instance().Login({});
    drive("wait 2");
    EXPECT_EQ(friendIds(), (std::vector<std::string>{"1001", "1002"})) << "what was read stays";
    // Cleo's friendship was in the cloud during the read before, so the permission is the one
    // thing that changes between the two results.
    player.withdrawn = false;
    FacebookHelper::Instance().Login({});
    drive("wait 2");
    EXPECT_EQ(friendIds(), (std::vector<std::string>{"1001", "1002", "1003"})) << "given back, Cleo is read";
    SocialClientPort::install(nullptr);
}

// Bob gets a life and Cleo does not, so her row shows that the wait belongs to one friend and not
// to the player. The id 9999 belongs to none of the friends set up here and must not spoil the
// send to Bob.
TEST(SocialLogin, SendingALifeStartsTheDaysWaitForThatFriendAlone) {
    drive("login 1001 Ann\nlogout");
    bobOnThisMachine("social friend 1001 Ann\nsocial friend 1003 Cleo");
    driveProgram(engine::dataFolder() / "cleo", "login 1003 Cleo\nsocial friend 1001 Ann", sharedCloud());
    drive("progress 4\nwait 2\nlogin 1001 Ann\nwait 1");

    FacebookHelper& social = FacebookHelper::Instance();
    std::optional<bool> sent;
    social.SendAppRequest("Send Life!", "Ann sent you a life in Puffmere!", {"1002", "9999"}, sendLife, "", {},
                          [&](bool ok) { sent = ok; });
    drive("wait 0.2");
    // An answer must have come before `*sent` is read below; an empty optional may not be
    // dereferenced.
    ASSERT_TRUE(sent.has_value());

    EXPECT_TRUE(*sent);
    EXPECT_FALSE(social.friendRow("1002")->canSendLife);
    EXPECT_TRUE(social.friendRow("1003")->canSendLife);

    // Strictly more than a day later, and not a moment before.
    const double sentAt = GameDataManager::Instance().requestStamps.Get_RequestTimeStamp({"1001", "1002", "send_life"});
    // The stamp is looked up by sender, receiver and kind of request. A day is 86,400 seconds: at
    // 86,399.999 after the send Bob still waits, at 86,400.5 he may be sent another life.
    Time::setWall(sentAt + 86400 - 0.001);
    // `canSendLife` is kept on the row, so the rows are worked out again after each move of the
    // clock.
    social.UpdateRequest();
    EXPECT_FALSE(social.friendRow("1002")->canSendLife);
    Time::setWall(sentAt + 86400.5);
    social.UpdateRequest();
    EXPECT_TRUE(social.friendRow("1002")->canSendLife);
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// The login is imitated by hand: the player's id, one own row, and scores for levels 1, 2 and 5.
// From these the restore has to write 2 and 5 as they are, give level 3 a score, leave level 4
// without one, and open level 6, which is 5 + 1. The score of 1002 on level 7 is there to show
// that another player's rows are left out.
TEST(ProgressRestore, RewritesTheLevelsFromThePlayersOwnScoresAndOpensTheNext) {
    drive("progress 1\nwait 1");
    FacebookHelper& social = FacebookHelper::Instance();
    social.MeId = "1001";
    social.lstServerFriendData.add({"1001", "Ann"});
    for (const auto& [level, score] : {std::pair(1, 900), {2, 1200}, {5, 3000}})
        social.lstPlayingFriendLevelData.raise("1001", level, score);
    social.lstPlayingFriendLevelData.raise("1002", 7, 5000);

    // The stored login flag decides whether the comparison does anything, so the same call is made
    // with 0 and then with 1 on the same scores.
    prefs::isUserLoggedin.set(0);
    FB_LevelsUpdateManager::CompareServerLevels();
    EXPECT_EQ(gameData().levels.GetLevelData(2), nullptr) << "nothing happens without a login";

    prefs::isUserLoggedin.set(1);
    int announced = 0;
    const engine::Tracked listener;
    // Subscribed after the call that does nothing, so the count of 1 at the end belongs to the
    // second call.
    FacebookHelper::OnFBDisplayScreen.subscribe(&listener, [&] { ++announced; });
    FB_LevelsUpdateManager::CompareServerLevels();
    const LevelRecords& levels = gameData().levels;
    ASSERT_NE(levels.GetLevelData(5), nullptr);
    EXPECT_EQ(levels.GetLevelData(5)->LevelScore, 3000);
    EXPECT_EQ(levels.GetLevelData(2)->LevelScore, 1200);
    ASSERT_NE(levels.GetLevelData(3), nullptr) << "the gap before a known level gets a score";
    EXPECT_GT(levels.GetLevelData(3)->LevelScore, 0);
    // A missing record and a record with score 0 are both accepted here: either way the level has
    // not been won.
    EXPECT_TRUE(!levels.GetLevelData(4) || levels.GetLevelData(4)->LevelScore == 0) << "only one level of the gap";
    ASSERT_NE(levels.GetLevelData(6), nullptr) << "the level after the last won one is opened";
    EXPECT_EQ(social.friendRow("1001")->LastUnlockLevel, 6);
    EXPECT_EQ(levels.GetLevelData(7), nullptr) << "a friend's score is not the player's";
    EXPECT_EQ(profile().LastUnlockedLevel, 6) << "the game's state is read again from the rewritten levels";
    EXPECT_EQ(engine::IntPref("LastUnlockedEpisod").get(), 1);
    EXPECT_EQ(engine::IntPref("isCloudVisible").get(), 0) << "the player's level has moved";
    EXPECT_TRUE(MapScreen::CallAfterFbSync);
    EXPECT_EQ(announced, 1);
    // The handler holds `announced` by reference, so it is taken off while that variable still
    // exists.
    FacebookHelper::OnFBDisplayScreen.unsubscribe(&listener);
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// Progress made on another device comes back with the login, through the cloud's account check.
// A slow network at launch: the map that opens before the social service has started gets the inbox's button once it
// has, and a friend's request, answered before the profile, has the friend list read at once: the player's own row,
// made then, takes the player's name once the profile comes, as the friends' panels show it.
TEST(SocialLogin, OnASlowNetworkTheMapGetsItsInboxButtonAndThePlayersRowTheirName) {
    // Both runs use this folder. The first leaves the saved progress and the login behind, and the
    // second starts from them as a new launch of the same device.
    const std::filesystem::path device = engine::dataFolder() / "phone";
    driveProgram(device, "progress 20\nlogin 1001 Ann\nsocial friend 1002 Bob\nsocial request 1002 send_life\nwait 3",
                 sharedCloud());
    // The delay is set before anything else and the map is opened a second later, so it stands
    // before the social service answers. The twenty seconds then let the late answers arrive
    // before the screen is read.
    const std::vector<Json> answers = driveProgram(
        device, "social delay 6\nwait 1\ntap btn-play\nwait 20\nclose\nwait 2\nui\nsocial state", sharedCloud());
    // The answers come in the order of the script, which ends with `ui` and `social state`: the
    // last but one is the screen, the last the social state.
    const Json& shown = answers.at(answers.size() - 2);
    // Comparing the end of the path keeps the check free of where the map hangs the button.
    EXPECT_TRUE(std::ranges::any_of(shown["buttons"], [](const Json& button) {
        return button["path"].get<std::string>().ends_with("btn-messages");
    })) << shown.dump();
    EXPECT_TRUE(std::ranges::any_of(shown["texts"], [](const Json& text) {
        return text["path"].get<std::string>().ends_with("btn-messages/img-bage/txt-count") && text["text"] == "1";
    })) << "with its count";
    // The pointer leads into `answers`, which lives until the end of the test.
    const Json* own = friendIn(answers.back(), "1001");
    ASSERT_TRUE(own) << answers.back().dump();
    EXPECT_EQ((*own)["name"], "Ann");
}

// The tablet takes the account to level 20 and stays on for eight seconds after its login, so that
// its progress can reach the cloud. This device is then seen at level 1 before it logs in; the 20
// afterwards can therefore be put down to the login.
TEST(SocialLogin, AnotherDevicesProgressReturnsWithTheLogin) {
    const std::string cloud = "--cloud-dir " + cloudFolder().string();
    driveProgram(engine::dataFolder() / "tablet", "progress 20\nwait 2\nlogin 1001 Ann\nwait 8", cloud);
    drive("pref GDPRComply int 1\nwait 3");
    EXPECT_EQ(drive("state")["unlocked"], 1);
    drive("login 1001 Ann\nwait 10");
    EXPECT_EQ(drive("state")["unlocked"], 20);
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// A one-pixel picture.
constexpr unsigned char onePixel[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF,
    0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Two addresses are compared: Bob's is a file on disk that loads, Cy's lies under `.invalid`, a
// top-level domain reserved so that it does not resolve. The announced ids show what loaded, and
// the log of the local HTTP port shows how often Cy's was tried.
TEST(FriendPictures, ALoadedPictureIsAnnouncedAndOneThatNeverLoadsIsTriedAFewTimesOnly) {
    const std::filesystem::path picture = engine::dataFolder() / "bob.png";
    // The length is given with the bytes because the picture contains zeros, at which a plain C
    // string would end.
    ASSERT_TRUE(
        engine::replaceFile(picture, std::string_view(reinterpret_cast<const char*>(onePixel), sizeof onePixel)));
    drive("login 1001 Ann\nlogout");
    driveProgram(engine::dataFolder() / "bob", "login 1002 Bob", sharedCloud());
    // The friends and their picture addresses are set in a session that ends with a logout, so the
    // login further down reads them afresh.
    drive(
        fmt::format("login 1001 Ann\nsocial friend 1002 Bob {}\nsocial friend 1003 Cy https://example.invalid/cy.png\n"
                    "logout",
                    picture.string()));
    // Cy has never signed in: a friend to invite, whose picture address is broken.
    std::vector<std::string> announced;
    const engine::Tracked listener;
    // Listening begins before the login, so the first announcement cannot be missed; the order of
    // the ids is checked too.
    FacebookHelper::OnUserInviteImages.subscribe(&listener, [&](const std::string& id) { announced.push_back(id); });
    const auto& requests = HttpPort::local().requests;
    // `requests` refers to the port's own log, so each call counts anew and sees what was sent
    // since the last one.
    const auto tries = [&] {
        return std::ranges::count(requests, std::string("https://example.invalid/cy.png"), &HttpRequest::url);
    };
    drive("progress 4\nwait 2\nlogin 1001 Ann");
    ASSERT_TRUE(runUntil([&] { return tries() > 0; }, 10));
    drive("wait 1");
    EXPECT_EQ(tries(), 1) << "a failed picture waits before it is tried again";
    // These twelve seconds must be enough for the remaining tries. Whoever raises
    // `FriendPictures::attempts` or the pause between tries has to lengthen the wait, or the count
    // at the end comes out short.
    drive("wait 12");
    FacebookHelper::OnUserInviteImages.unsubscribe(&listener);

    EXPECT_EQ(announced, (std::vector<std::string>{"1002", "1001"})) << "Bob's, and the one that Ann was given";
    ASSERT_NE(FacebookHelper::Instance().friendRow("1002"), nullptr);
    EXPECT_TRUE(FacebookHelper::Instance().friendRow("1002")->isImageLoaded);
    EXPECT_EQ(tries(), FriendPictures::attempts) << "then it waits for the next read of the friend list";
}

// Downloads that wait until the test answers them.
class HeldHttp : public Http {
public:
    // Requests in the order they were sent, each with the callback that answers it. The front is
    // the oldest.
    std::vector<std::pair<HttpRequest, Done>> held;
    // Keeps the callback and does not call it, so a download stays on its way until the test
    // answers it.
    void send(HttpRequest request, Done done) override { held.emplace_back(std::move(request), std::move(done)); }
};

// On a picker, a picture still on its way shows a spinner, which goes when it arrives or after ten seconds.
TEST(FriendPictures, APictureOnItsWayShowsASpinnerUntilItArrivesOrForTenSeconds) {
    drive("login 1001 Ann\nlogout");
    driveProgram(engine::dataFolder() / "bob", "login 1002 Bob", sharedCloud());
    driveProgram(engine::dataFolder() / "cy", "login 1003 Cy", sharedCloud());
    drive(
        "login 1001 Ann\nsocial friend 1002 Bob https://example.invalid/bob.png\n"
        "social friend 1003 Cy https://example.invalid/cy.png\nlogout");
    // Installed after the friends are set up and before the login, so the picture downloads that
    // the login starts are the ones held.
    auto http = std::make_unique<HeldHttp>();
    HeldHttp& held = *http;
    HttpPort::install(std::move(http));
    drive("progress 4\nwait 2\nlogin 1001 Ann\nwait 2\nclose");
    ASSERT_FALSE(held.held.empty()) << "the first picture is on its way";

    windows().open("Prefabs/Popups/p_FBAskLife");
    drive("wait 1");
    // Counts the rows of the open list that still have a `PhotoLoading` child. The loop tests
    // `rows` first, so without an active list the count is 0.
    const auto spinners = [] {
        const Ref<Object> rows = Object::findActive("Content-FBFriends");
        int count = 0;
        for (int i = 0; rows && i < rows->childCount(); ++i)
            if (const Ref<Object> spinner = rows->child(i).find("img-fbuserframe/PhotoLoading"); spinner) ++count;
        return count;
    };
    EXPECT_EQ(spinners(), 2) << "both pictures wait";
    // The pair is copied out and not referred to: answering may start the next download, and
    // `send` would then grow `held` and could move its elements while the callback is still
    // running.
    const auto [request, done] = held.held.front();
    done({200, std::string(reinterpret_cast<const char*>(onePixel), sizeof onePixel)});
    drive("wait 0.5");
    EXPECT_EQ(spinners(), 1) << "the picture that came has no spinner";
    // With the second and the half second before, the list has now been open for about 11.5
    // seconds, past the ten after which a spinner goes without its picture.
    drive("wait 10");
    EXPECT_EQ(spinners(), 0) << "the other gives up waiting";
    // Ends the held service, after which `held` refers to nothing.
    HttpPort::install(nullptr);
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

TEST(SocialClient, TheOperationsThatNothingCallsDoWhatTheySay) {
    drive("progress 4\nwait 2\nlogin 1001 Ann\nwait 2");
    FBManager& client = *FacebookHelper::Instance().client();
    // The score goes out and comes back through the service, each with a second to be answered.
    // Reading 4200 proves the round trip, and the optional would be empty if the read had given no
    // answer.
    client.SetScore(4200, [](bool) {});
    drive("wait 1");
    std::optional<int> score;
    client.Get_MeScore([&](int read) { score = read; });
    drive("wait 1");
    EXPECT_EQ(score, 4200) << "the player's own score on the score board";

    // The type of the game's user decides what an event carries: a live one the product name, a
    // local one nothing at all.
    IpAddressManager::Instance().gameUserType = GameUser::Live;
    EXPECT_EQ(client.AppLogEvent(), (std::map<std::string, std::string>{{"productname", "Puffmere"}}));
    IpAddressManager::Instance().gameUserType = GameUser::Local;
    EXPECT_TRUE(client.AppLogEvent().empty()) << "a test player's events carry nothing";

    bool answered = false;
    // These calls have no result to look at. The test asks that they return and, for the wall
    // post, that its callback is left uncalled.
    client.FriendWallPost([&](bool) { answered = true; });
    client.WSA_Init();
    client.WSA_FriendData();
    client.Log1Msg("nothing");
    drive("wait 1");
    EXPECT_FALSE(answered) << "the wall post's handler is empty";
}

// The first half calls the hooks while no indicator exists, and they have to pass over the null
// reference. The second half builds an indicator by hand and follows it to its corner, to its tick
// and to its end.
TEST(ProgressRestore, TheIndicatorHooksActOnAnIndicatorOnlyWhenOneIsThere) {
    drive("progress 4\nwait 2\nlogin 1001 Ann\nwait 2");
    FB_LevelsUpdateManager& restore = FB_LevelsUpdateManager::Instance();
    EXPECT_FALSE(restore.WifiLoadingBar) << "a login shows no indicator";
    EXPECT_TRUE(FB_LevelsUpdateManager::isUserChange()) << "the first login on this device";
    OrientationDetector::OnOrientationChanged.raise(Orientation::LandscapeLeft);
    restore.WifiLoadingCompleted();
    EXPECT_FALSE(restore.WifiLoadingBar);

    Object& indicator = Object::create("WifiLoading", controller().UICanvas);
    Object::create("img-loading", &indicator);
    Object::create("img-checkmark", &indicator).hide();
    restore.WifiLoadingBar = &indicator;
    OrientationDetector::OnOrientationChanged.raise(Orientation::Portrait);
    // The corner is worked out from the camera that shows the indicator, in world units, 0.6 in
    // from the right and 0.6 up from the bottom. With a right edge at 3.0, for example, x has to
    // be 2.4.
    const Rect visible = viewThrough(Camera::of(indicator)).visibleRect();
    EXPECT_NEAR(indicator.worldPosition().x, visible.max.x - 0.6f, 1e-3f) << "in the lower right corner";
    EXPECT_NEAR(indicator.worldPosition().y, visible.min.y + 0.6f, 1e-3f);
    restore.WifiLoadingCompleted();
    EXPECT_FALSE(indicator.child("img-loading").activeSelf());
    EXPECT_TRUE(indicator.child("img-checkmark").activeSelf()) << "the tick shows for a second";
    drive("wait 1.2");
    EXPECT_FALSE(restore.WifiLoadingBar) << "then the indicator goes";

    restore.LoadingBar = &Object::create("Loading", controller().UICanvas);
    // Touch is closed by hand so that its return at the end can be seen as the timer's doing.
    touchGate().DisableTouch();
    restore.StartThresholdTimer();
    // Nine seconds and then 1.2 put the two looks on either side of the ten-second limit, at 9 and
    // at 10.2.
    drive("wait 9");
    EXPECT_TRUE(restore.LoadingBar);
    EXPECT_FALSE(touchGate().isTouchAvailable());
    drive("wait 1.2");
    EXPECT_FALSE(restore.LoadingBar) << "ten real seconds let go of the indicator";
    EXPECT_TRUE(touchGate().isTouchAvailable()) << "and of touch";

    restore.Check_UserIdDifferent(true);
    EXPECT_TRUE(FB_LevelsUpdateManager::isUserIdDiffernet());
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// The first level alone decides whether anything is asked for. With 5 asked before, the list 5, 6
// gives nothing although 6 is new. With 6 asked before, the same list gives 5, and 6 is filtered
// out.
TEST(FriendScores, LevelsAreAskedForOnceEachAndOnlyWhenTheFirstIsNew) {
    drive("progress 4\nwait 2\nlogin 1001 Ann\nwait 2");
    FacebookHelper& social = FacebookHelper::Instance();
    // A reference to the store's own list, so the test can set what was asked before and read what
    // a call adds.
    std::vector<int>& asked = ServerDataManager::Instance().lstFetchedLevelNo;
    asked = {5};
    std::vector<std::string> levels{"5", "6"};
    EXPECT_TRUE(social.Fetch_Level_Data(levels).empty()) << "the first was asked before";
    EXPECT_EQ(levels, (std::vector<std::string>{"5", "6"}));

    asked = {6};
    EXPECT_EQ(social.Fetch_Level_Data(levels), (std::vector<std::string>{"5"}));
    EXPECT_EQ(levels, (std::vector<std::string>{"6"})) << "the first is taken from the caller's list";
    EXPECT_EQ(asked, (std::vector<int>{6, 5}));

    std::vector<std::string> next{"7", "8", "5"};
    // The first, 7, is new, so the list is gone through: 7 and 8 are returned and noted in that
    // order, and 5 is dropped as already asked for.
    EXPECT_EQ(social.Fetch_Level_Data(next), (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(asked, (std::vector<int>{6, 5, 7, 8}));

    EXPECT_EQ(social.lstServerAllFriendId.back(), "1001") << "the player is among the ids";
    drive("logout");
    EXPECT_TRUE(social.lstServerAllFriendId.empty());
    // Level 9 has not been asked for, so the empty answer comes from the logout and not from the
    // filter.
    std::vector<std::string> loggedOut{"9"};
    EXPECT_TRUE(social.Fetch_Level_Data(loggedOut).empty()) << "nothing without a login";
}

// What the last account's login left in the friends' clock and in the choice of the friends' data road is the other
// player's no longer: each is as a new run has it.
TEST(SocialLogin, AnAccountSwitchStartsTheRequestsClockAndTheFriendDataSwitchesOver) {
    bootGame();
    drive("login 1001 Ann\nwait 1\nlogout");
    ASSERT_GT(FacebookHelper::Instance().currentFbTimestamp, 0) << "the friends' read set the clock";
    // A moment that no clock gives: the next run reads no friends, so nothing sets it anew.
    FacebookHelper::Instance().currentFbTimestamp = 1234;
    ServerDataManager& store = ServerDataManager::Instance();
    // Each switch is set to the opposite of what a new run has to show, so a store that was
    // carried over would fail the checks below.
    store.isServerAvaiable = false;
    store.isAlternateLevels = false;
    store.isAllDataFetch = true;

    replaceProfile({});
    // The switch of profile brings up a new run; the checks wait until it has a screen and accepts
    // touch.
    ASSERT_TRUE(runUntil([] { return !screens().names().empty(); }));
    waitForTouch();
    EXPECT_EQ(FacebookHelper::Instance().currentFbTimestamp, 0);
    // The store is asked for again, so the checks do not rely on the earlier reference being valid
    // after the new run.
    ServerDataManager& next = ServerDataManager::Instance();
    EXPECT_TRUE(next.isServerAvaiable);
    EXPECT_TRUE(next.isAlternateLevels);
    EXPECT_FALSE(next.isAllDataFetch);
}

// Each direction is checked against `toLocal` for the same moment, so an offset of the time zone
// lost in either would show. Whole seconds of this size fit a double exactly, which is why plain
// equality will do.
TEST(SocialClock, WallClockMomentsAndTimeStampsAreTheSameSeconds) {
    const UnixTime moment = 1'700'000'000;
    EXPECT_EQ(FacebookHelper::DateTimeToUnixTimestamp(toLocal(moment)), static_cast<double>(moment));
    EXPECT_EQ(FacebookHelper::UnixTimeStampToDateTime(static_cast<double>(moment)), toLocal(moment));
}

}  // namespace
}  // namespace puffmere
