// How often the level start screen asks the cloud for the friends' scores, and how often its friends' panel is built,
// while the cloud is slow, failing or down: once a showing, and once an answer, never once a frame.
#include <set>

#include "engine/core/paths.h"
#include "engine/scene/object.h"
#include "platform/embedded_cloud.h"
#include "social/facebook_helper.h"
#include "support/drive.h"
#include "support/game.h"

namespace puffmere {
namespace {

constexpr int invitees = 23;

void closeThePopups() {
    for (int tries = 0; tries < 6 && !drive("state")["popups"].empty(); ++tries) drive("back\nwait 1");
}

// Ann at level 20, logged in, with Bob, who has reached level 30 and so is asked for his score on level 18, and with
// friends to invite; she is on the map.
void annOnTheMapWithBobAndInvitees(int invitable = invitees) {
    drive("login 1001 Ann\nlogout");
    driveProgram(engine::dataFolder() / "1002", "login 1002 Bob\nsocial friend 1001 Ann",
                 "--cloud-dir " + cloudFolder().string());
    drive(R"(cloud put pf_userprofile {"Unique_Id": "cloud-bob", "FB_Id": "1002", "LastUnlockedLevel": 30})");
    drive("pref BoostHelpDone int 1\nprogress 20\nwait 2\nlogin 1001 Ann\nwait 2");
    FacebookHelper& social = FacebookHelper::Instance();
    const ServerFriendsData* bob = social.lstServerFriendData.find("1002");
    ASSERT_TRUE(bob && bob->uniqueId == "cloud-bob") << drive("social state").dump();
    for (int at = 1; at <= invitable; ++at)
        social.lstInviteFriendData.add({.id = std::to_string(3000 + at), .name = fmt::format("F{}", at)});
    tapButton("btn-play");
    drive("wait 4");
    closeThePopups();
}

struct Showing {
    std::vector<std::string> queries;  // the score queries, as the cloud was asked them
    int builds = 0;
    std::set<std::string> pagesShown;  // by the first friend offered
    int friendLists = 0;               // asked of the social service
};

// Opens the level's booster screen and watches it for ten seconds, frame by frame, then closes it.
Showing tenSecondsOnTheBoosterScreen(int level) {
    waitForTouch();
    drive("cloud requests\nsocial graph");
    drive(fmt::format("tap Level-{}", level));
    Showing seen;
    Ref<Object> ownRow;
    for (int frame = 0; frame < 600; ++frame) {
        Application::step();
        // Each build makes the rows anew.
        const Ref<Object> row = Object::findActive("FriendList-Panel/ServerContainer_0");
        if (row && row != ownRow) ++seen.builds;
        ownRow = row;
        if (Object::findActive("FriendList-Panel/ServerContainer_1"))
            seen.pagesShown.insert(textOf("FriendList-Panel/ServerContainer_1/name_txt"));
    }
    for (const std::string& request : drive("cloud requests")["requests"].get<std::vector<std::string>>())
        if (request.find("Query pf_leveldata") != std::string::npos && request.find("LevelNo") != std::string::npos)
            seen.queries.push_back(request);
    for (const std::string& request : drive("social graph")["graph"].get<std::vector<std::string>>())
        seen.friendLists += request.starts_with("GET /me/friends");
    closeThePopups();
    return seen;
}

// Bob's score is asked for once a showing until an answer comes, and no more in the run once it has come; by either
// road, each in its own terms. The invite panel is built once, and once more for each answer; each showing offers the
// next page of friends and keeps it.
TEST(FriendScoreRequests, TheBoosterScreenAsksOnceAShowingAndItsPanelIsBuiltOnceAnAnswer) {
    annOnTheMapWithBobAndInvitees();
    constexpr std::string_view direct = R"("KeyConditionExpression":"Unique_Id = :v_id AND LevelNo = :v_levelno")";
    // The maker's proxy names the values by the place of their condition.
    constexpr std::string_view byProxy = R"("KeyConditionExpression":"Unique_Id = :v_id0 and LevelNo = :v_id1")";
    struct Case {
        const char* cloud;
        const char* steering;
        int level;
        size_t queries;
        std::string_view keyCondition;
        int builds;
        const char* firstOffered;
        int nextStart;
    };
    const Case cases[] = {
        {"down", "cloud fail 100000", 18, 1, direct, 1, "F1", 10},
        {"slow, after a failed showing", "cloud fail 0\ncloud delay 1", 18, 1, direct, 2, "F11", 20},
        {"answered before", "cloud delay 0", 18, 0, direct, 1, "F21", 7},
        // The proxy's first request has no token yet: refused, it goes once more with the token that it fetched.
        {"slow, through the proxy", "cloud road proxy\ncloud delay 1", 16, 2, byProxy, 2, "F8", 17},
        {"failing, through the proxy", "cloud delay 0\ncloud fail 1000 Query pf_leveldata", 17, 1, byProxy, 1, "F18",
         4},
        {"failing", "cloud road direct", 17, 1, direct, 1, "F5", 14},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.cloud);
        drive(each.steering);
        const Showing seen = tenSecondsOnTheBoosterScreen(each.level);
        EXPECT_EQ(seen.queries.size(), each.queries) << testing::PrintToString(seen.queries);
        for (const std::string& query : seen.queries) EXPECT_THAT(query, testing::HasSubstr(each.keyCondition));
        EXPECT_EQ(seen.builds, each.builds);
        EXPECT_EQ(seen.pagesShown, std::set<std::string>{each.firstOffered});
        EXPECT_EQ(prefs::InviteDispalySocialList.get(), each.nextStart);
    }
    EXPECT_EQ(drive("state")["errors"], 0);
}

// On a slow cloud the panel waits for the friends' scores before it says that none of them has played the level.
TEST(FriendScoreRequests, ThePanelSaysNobodyHasPlayedOnlyOnceTheScoresHaveCome) {
    annOnTheMapWithBobAndInvitees(0);
    drive(R"(cloud put pf_leveldata {"Unique_Id": "cloud-bob", "LevelNo": 18, "LevelScore": 4200, "LevelStar": 2})");
    drive("cloud delay 6");
    waitForTouch();
    drive("tap Level-18\nwait 3");
    EXPECT_FALSE(isShown("txt-nobodyToInvite")) << "the scores are on their way";
    EXPECT_TRUE(isShown("server_leaderboard/leaderboard/Load"));
    drive("wait 6");
    EXPECT_THAT(shownTexts(drive("ui")), testing::HasSubstr("Friends on this level")) << "Bob is ranked";
    EXPECT_FALSE(isShown("server_leaderboard/leaderboard/Load"));
}

// A player without friends has the friend list read again at each build of the panel, so once a showing however the
// social service answers; its answer brings no build of its own.
TEST(FriendScoreRequests, AFriendlessPlayersPanelAsksForTheFriendListOnceAShowing) {
    drive("pref BoostHelpDone int 1\nprogress 20\nwait 2\nlogin 1001 Ann\nwait 2");
    tapButton("btn-play");
    drive("wait 4");
    closeThePopups();
    ASSERT_EQ(FacebookHelper::Instance().lstServerFriendData.size(), 1u);
    // A read that is never answered is the last: until it is given up, the next showing waits for it.
    for (const char* steering : {"social delay 1", "social fail 1000", "social fail 0\nsocial delay never"}) {
        SCOPED_TRACE(steering);
        drive(steering);
        const Showing seen = tenSecondsOnTheBoosterScreen(18);
        EXPECT_EQ(seen.friendLists, 1);
        EXPECT_EQ(seen.builds, 1);
        EXPECT_TRUE(seen.queries.empty()) << "nobody to ask for a score";
    }
    EXPECT_EQ(drive("state")["errors"], 0);
}

}  // namespace
}  // namespace puffmere
