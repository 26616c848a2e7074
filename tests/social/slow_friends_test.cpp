// Friends whose social service answers late: the level start screen that is open when they arrive shows their scores,
// the friend list is asked once however often the screen opens meanwhile, and each picture once. On the map each
// friend shows a picture of their own.
#include <map>

#include "engine/core/paths.h"
#include "engine/render/image.h"
#include "engine/scene/object.h"
#include "engine/storage/safe_file.h"
#include "platform/embedded_cloud.h"
#include "social/facebook_helper.h"
#include "social/fb_manager.h"
#include "support/game.h"

namespace puffmere {
namespace {

// Ann has reached level 20, which Bob and Cy have both won; Bob stands on level 30 and Cy on 25.
void annWithTwoWinnersOfLevel20() {
    driveProgram(engine::dataFolder(),
                 "pref BoostHelpDone int 1\nlogin 1001 Ann\nwait 2\n"
                 "social friend 1002 Bob --level 30 --score 20 5000\n"
                 "social friend 1003 Cy --level 25 --score 20 4000\n"
                 "progress 20\nwait 3",
                 "--cloud-dir " + cloudFolder().string());
}

void toTheMap() {
    bootGame();
    tapButton("btn-play");
    drive("wait 1\nclose");
}

struct Asked {
    int friendLists = 0;
    std::map<std::string, int> pictures;  // by id
};

Asked askedOfTheSocialService() {
    Asked asked;
    for (const std::string& request : drive("social graph")["graph"].get<std::vector<std::string>>()) {
        asked.friendLists += request.starts_with("GET /me/friends");
        if (const size_t end = request.find("/picture"); end != std::string::npos)
            ++asked.pictures[request.substr(4, end - 4)];
    }
    return asked;
}

double realNow() { return engine::Time::now(engine::Clock::Real); }

// Launched while the social service answers 5 s late, Ann opens level 20's start screen at once, closes it and opens
// it again before her friends have come, and keeps it open for a minute.
TEST(SlowFriends, TheOpenStartScreenShowsTheScoresOnceTheFriendsComeAndAsksForEachThingOnce) {
    annWithTwoWinnersOfLevel20();
    drive("social delay 5\nsocial graph");
    toTheMap();
    tapButton("Level-20");
    drive("wait 1\nclose\nwait 1");
    // The friends known from the last run are there, but not yet where they stand.
    const ServerFriendsData* bob = FacebookHelper::Instance().friendRow("1002");
    ASSERT_TRUE(!bob || bob->uniqueId.empty()) << "the friends came before the screen reopened";
    tapButton("Level-20");
    const double opened = realNow();
    std::optional<double> scoresShown;
    while (realNow() - opened < 60) {
        Application::step();
        if (!scoresShown && isShown("FriendList-Panel/leaderboard_3")) scoresShown = realNow() - opened;
    }
    ASSERT_TRUE(scoresShown) << "the panel still says: " << textOf("txt-nobodyToInvite");
    EXPECT_LT(*scoresShown, 20) << "the friends come within 15 s of the launch, their scores just after";
    EXPECT_EQ(textOf("FriendList-Panel/leaderboard_1/name_txt"), "Bob");
    EXPECT_EQ(textOf("FriendList-Panel/leaderboard_2/name_txt"), "Cy");

    const Asked asked = askedOfTheSocialService();
    EXPECT_EQ(asked.friendLists, 1) << "the screen's own reads join the launch's";
    EXPECT_EQ(asked.pictures, (std::map<std::string, int>{{"1001", 1}, {"1002", 1}, {"1003", 1}}));
    EXPECT_EQ(drive("state")["errors"], 0);
}

// Every caller while a friends' read is out hears its answer; a read that is never answered is given up after a while,
// and the next caller asks again.
TEST(SlowFriends, AFriendsReadIsSharedByItsCallersAndGivenUpWhenItNeverAnswers) {
    annWithTwoWinnersOfLevel20();
    toTheMap();
    drive("wait 2\nsocial delay never\nsocial graph");
    FBManager& client = *FacebookHelper::Instance().client();
    std::vector<size_t> heard;
    const auto ask = [&] {
        client.GetFriend_Server([&](std::vector<FriendsClass> read) { heard.push_back(read.size()); });
    };
    ask();
    ask();
    drive("wait 10");
    ask();
    EXPECT_EQ(askedOfTheSocialService().friendLists, 1);
    drive("social delay 0\nwait 11");
    EXPECT_TRUE(heard.empty());
    ask();
    drive("wait 1");
    EXPECT_EQ(askedOfTheSocialService().friendLists, 1);
    EXPECT_EQ(heard, (std::vector<size_t>{2, 2, 2, 2}));
}

// Each friend's frame on the map shows their own picture, which the social service of this computer made for them.
TEST(SlowFriends, TwoFriendsOnTheMapShowPicturesOfTheirOwn) {
    driveProgram(engine::dataFolder(),
                 "login 1001 Ann\nwait 2\nsocial friend 1002 Bob --level 21\nsocial friend 1003 Bea --level 22\n"
                 "progress 20\nwait 3",
                 "--cloud-dir " + cloudFolder().string());
    toTheMap();
    drive("wait 3");
    std::vector<std::string> files;
    for (const std::string id : {"1002", "1003"}) {
        const Ref<Object> frame = Object::findActive("FBLevelFRImg_1_" + id + "/user_fb_Image");
        ASSERT_TRUE(frame) << id;
        const engine::SpriteFrame* shown = frame->get<Image>().frame();
        ASSERT_TRUE(shown) << id;
        EXPECT_EQ(frame->get<Image>().sprite(), "friend-picture-" + id);
        files.push_back((cloudFolder() / "social" / "pictures" / (id + ".png")).string());
    }
    const std::optional<std::string> bob = engine::readFile(files[0]), bea = engine::readFile(files[1]);
    ASSERT_TRUE(bob && bea);
    EXPECT_NE(*bob, *bea) << "two players of one initial still look apart";
}

}  // namespace
}  // namespace puffmere
