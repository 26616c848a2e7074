/*
 * Checks the game's own promotions: the draw of another game, the window of more games, the house
 * banner, and the house videos fetched from cloud storage. The window and banner tests boot the
 * game and work through taps and driver commands, while the draw, the icon layout and the list
 * parser are called directly. The video test sets up an embedded cloud inside the data folder and
 * follows a list from the bucket to the downloaded videos.
 */
#include "core/preference_keys.h"
#include "core/settings.h"
#include "engine/core/paths.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/storage/safe_file.h"
#include "platform/embedded_cloud.h"
#include "platform/local_device.h"
#include "platform/local_http.h"
#include "services/promotions/house_banner.h"
#include "services/promotions/house_videos.h"
#include "services/promotions/more_games.h"
#include "services/promotions/spot_ad.h"
#include "support/game.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

TEST(Promotions, ADrawNeverRepeatsUnlessThereIsOneGame) {
    const std::vector<PromotedGame> one{{"A", "a"}}, two{{"A", "a"}, {"B", "b"}};
    // The draw is random, so it is repeated; with two games the one drawn last must be left out
    // each time. With a single game it has to repeat, and with none the result is nullptr.
    for (int draw = 0; draw < 20; ++draw) EXPECT_EQ(drawAnotherGame("A", two)->name, "B");
    EXPECT_EQ(drawAnotherGame("A", one)->name, "A");
    EXPECT_EQ(drawAnotherGame("A", {}), nullptr);
}

TEST(MoreGames, RemembersTheTabAndItsGame) {
    bootGame();
    instantiate("Adverts/SpotAd", controller().UICanvas);
    tapButton("btn-spotad");
    EXPECT_TRUE(Object::findActive("tab-Kids_Games/img_badge"));
    EXPECT_FALSE(Object::findActive("Kids_message_banner"));
    tapButton("gamebanner");
    tapButton("tab-Kids_Games");
    EXPECT_TRUE(Object::findActive("Kids_Games/Kids_message_banner"));
    // The tab left greys, its word lettered for grey.
    const auto outlineOf = [](const char* tab) { return Object::findActive(tab)->get<Text>().outline; };
    EXPECT_NE(outlineOf("tab-Other_Games/Label"), outlineOf("tab-Kids_Games/Label"));
    tapButton("Mosswick");
    pressBack();

    tapButton("btn-spotad");
    EXPECT_FALSE(Object::findActive("img_badge"));
    tapButton("gamebanner");
    // The list must match in full, so the taps above may open two links and no more, the last
    // being that of the game picked before the window was closed.
    EXPECT_THAT(DevicePort::local().openedLinks, ElementsAre(EndsWith("tumblequay"), EndsWith("mosswick")));
}

TEST(MoreGames, EveryRowOfIconsIsCentred) {
    // The first row holds nine icons 100 apart, so it starts at -(9 - 1) / 2 * 100 = -400. The
    // second holds the remaining two and starts at -50, one row height of 50 lower.
    EXPECT_EQ(iconPosition(0, 11, 9, {100, 50}), Vec2(-400, 0));
    EXPECT_EQ(iconPosition(9, 11, 9, {100, 50}), Vec2(-50, -50));
}

TEST(HouseBanner, FollowsTheScreensShapeAndTheLanguage) {
    bootGame();
    const Object& banner = instantiate("Adverts/HouseBanner", controller().UICanvas);
    // With a height of 1000 the banner shows at a shape of 2.29 but not at 2.30 or at a square; it
    // is hidden by a scale of 0.
    for (const auto [width, scale] : {std::pair{1000, 0}, {2290, 1}, {2300, 0}}) {
        drive(fmt::format("resize {} 1000\nwait 1", width));
        EXPECT_EQ(banner.child("MainContent").scale, Vec2(scale)) << width;
    }
    banner.child("MainContent/AdViewPanel").show();
    drive("language DE");
    EXPECT_EQ(textOf("btnRemoveAds/Text"), "Werbung entfernen");
}

TEST(HouseVideos, OnlyWholeLinesWithPlainNamesAreTaken) {
    const auto videos = parseVideoList(
        "1,header,a,b,c\n2,Good Game ,my video,id,icon\r\n\n3,short\nx,g,v,id,i\n"
        "4,g,../v,id,i\n5,g,v,id,/etc/i\n6,g,a\\b,id,i\n7,g,. .,id,i\n8,g,,id,i");
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0].videoFile(), "myvideo.mp4");
    EXPECT_EQ(videos[0].iconFile(), "icon.png");
}

TEST(HouseVideos, AFewAreFetchedInARunFromTheCloudsStorage) {
    setCloudFolder(engine::dataFolder() / "cloud");
    prefs::GDPRComply.set(1);
    auto& videos = Object::create("Videos").add<StaticVideoAdsController>();
    videos.SetValueFromAWS("currentVersionForVideoWSA", "1,9");
    runFor(3);
    EXPECT_TRUE(videos.lstVideoDetails.empty()) << "the cloud has no such bucket yet";

    const auto folder = EmbeddedCloud::instance().bucketFolder("windowsvideoads") / "video";
    std::string list = "header\n0,Own,v0," + videos.gameWindowStoreId + ",i0\n";
    for (int id = 1; id <= 9; ++id) {
        list += fmt::format("{0},Game,v{0},store{0},i{0}\n", id);
        if (id != 2) ASSERT_TRUE(replaceFile(folder / fmt::format("v{}.mp4", id), "video"));
    }
    ASSERT_TRUE(replaceFile(folder / "VideoWSA.csv", list));
    // The cloud's folder lies in the data folder here, and the cloud reads the disk itself.
    finishWrites();
    for (const char* value : {"7", "2,9"}) videos.SetValueFromAWS("currentVersionForVideoWSA", value);
    runFor(5);

    std::vector<int> downloaded;
    for (const auto& video : videos.lstVideoDetails)
        if (video.isVideoDownloaded) downloaded.push_back(video.id);
    // Rows 0 and 2 have no video in the bucket, and row 0 also carries this game's own store id;
    // neither uses up one of the five downloads. Videos 7 to 9 are in the bucket but are left. No
    // icons were uploaded, and the videos count as downloaded all the same.
    EXPECT_THAT(downloaded, ElementsAre(1, 3, 4, 5, 6));
    EXPECT_THAT(*readFile(videos.storeVideoPath() / "VideoWSA.csv"), testing::Not(testing::HasSubstr("header")));
}

}  // namespace
}  // namespace puffmere
