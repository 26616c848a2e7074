#include "core/constants.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "platform/local_device.h"
#include "platform/local_push_client.h"
#include "services/adverts/ad_controller.h"
#include "services/adverts/banner.h"
#include "services/adverts/interstitial.h"
#include "services/promotions/more_games.h"
#include "services/remote_config.h"
#include "services/session_manager.h"
#include "services_fixture.h"

namespace puffmere {
namespace {

using enum AdPlacement;
using testing::Contains;
using testing::ElementsAre;

// Counts what the video events report while it lives. The handlers hold its address, so it has to
// stay where it was built, and it must exist before the video starts.
struct Outcomes : Tracked {
    std::vector<AdPlacement> completed;
    int failed = 0;

    Outcomes() {
        AdMobController::OnAdVideoCompleted.subscribe(this, [this](AdPlacement at) { completed.push_back(at); });
        AdMobController::OnAdVideoFailed.subscribe(this, [this] { ++failed; });
    }
};

bool bannerIsSeen() { return bool(Object::findActive("BannerBG")); }

// Rectangles of the driver's answers: x, y, w, h in pixels.
bool overlap(const Json& one, const Json& other) {
    const auto [x, y, w, h] = one.get<std::array<int, 4>>();
    const auto [ox, oy, ow, oh] = other.get<std::array<int, 4>>();
    // The comparisons are strict, so rectangles that merely touch do not overlap: one ending at y
    // 50 and another starting there give 50 < 50, which is false.
    return x < ox + ow && ox < x + w && y < oy + oh && oy < y + h;
}

// The texts and buttons of the screen that the banner's strip lies over, in whole or in part.
std::vector<std::string> underTheBanner() {
    const Json strip = drive("tree 0 BannerBG")["tree"]["rect"];
    const Json ui = drive("ui");
    std::vector<std::string> under;
    for (const char* kind : {"texts", "buttons"})
        for (const Json& item : ui[kind]) {
            const std::string path = item["path"];
            // The banner's own button lies inside the strip and would otherwise be reported as
            // covered by it.
            if (path.find("BannerBG") == std::string::npos && overlap(item["rect"], strip)) under.push_back(path);
        }
    return under;
}

// What lies over the banner's own button, empty for nothing.
std::string overTheBanner() {
    const Json ui = drive("ui");
    for (const Json& button : ui["buttons"])
        if (button["path"].get<std::string>().ends_with("BannerBG/Content/btn-banner"))
            return button.value("covered", "");
    // The empty answer also means that nothing covers the button, so a missing button has to be
    // recorded as a failure here.
    ADD_FAILURE() << "the banner has no button to press";
    return {};
}

TEST(Videos, FollowTheirLevelGates) {
    bootWithServices(12);
    for (const AdPlacement gated : {LifeScreen, BoostScreen, OnFireShopScreen, DailyReward}) {
        // These four placements open at level 13, so 12 is the last level without them.
        profile().LastUnlockedLevel = 12;
        EXPECT_FALSE(ads().IsAdAvailable(gated));
        profile().LastUnlockedLevel = 13;
        EXPECT_TRUE(ads().IsAdAvailable(gated));
    }
    EXPECT_FALSE(ads().IsAdAvailable(Other));
    EXPECT_FALSE(ads().IsAdAvailable(ShopScreen, AdType::Banner));

    // The placements here have no level gate and are offered from the first level on.
    profile().LastUnlockedLevel = 1;
    for (const AdPlacement open : {Rescue, power1, ShopScreen, ReMatchEvent, ComboPower})
        EXPECT_TRUE(ads().IsAdAvailable(open));
    DevicePort::local().reachable = false;
    EXPECT_FALSE(ads().IsAdAvailable(ShopScreen));
}

TEST(Videos, TheOperatorsCanSwitchOffThoseInsideALevel) {
    // Set before the boot, so that the services start with it. The rescue's setting also switches
    // off power4, but not the ComboPower video.
    setRemoteSettings({{"watchvideo_gameplay_rescue", false}});
    bootWithServices(50);
    EXPECT_FALSE(ads().IsAdAvailable(Rescue));
    EXPECT_FALSE(ads().IsAdAvailable(power4));
    EXPECT_TRUE(ads().IsAdAvailable(ComboPower));
}

TEST(Videos, AWatchedOnePaysOnceEvenIfTheFocusWanders) {
    bootWithServices();
    const Outcomes outcomes;
    ads().ShowRewardedVideo(ShopScreen);
    runFor(1);
    // The game stands still while the video shows and must run again afterwards.
    EXPECT_EQ(Time::scale, 0);
    // Losing and regaining the focus must neither end the video nor pay for it twice.
    Application::setFocused(false);
    Application::setFocused(true);
    // Asked for while the first video is on. It is dropped without a word: it adds neither a
    // completion nor a failure.
    ads().ShowRewardedVideo(Rescue);
    runFor(20);
    EXPECT_THAT(outcomes.completed, ElementsAre(ShopScreen));
    EXPECT_EQ(outcomes.failed, 0);
    EXPECT_EQ(Time::scale, 1);
    EXPECT_THAT(PushPort::local().topics, Contains("First_Watch_Video"));
}

TEST(Videos, ASkippedOnePaysNothing) {
    bootWithServices();
    const Outcomes outcomes;
    // Both ways of leaving early count as one failure each, the advert's close button and the back
    // key.
    for (const char* skip : {"tap btn-close-advert", "back"}) {
        ASSERT_TRUE(ads().ShowRewardedVideo(ShopScreen));
        drive(fmt::format("wait 1\n{}\nwait 10", skip));
    }
    EXPECT_TRUE(outcomes.completed.empty());
    EXPECT_EQ(outcomes.failed, 2);
    EXPECT_TRUE(windows().empty()) << "the back key must not reach the screen beneath";
}

TEST(Videos, CapsHoldUntilTheNextSession) {
    // Level 13 is needed because both placements are gated below it, which would look the same as
    // a reached cap.
    bootWithServices(13);
    for (const auto [placement, cap] : {std::pair{BoostScreen, 2}, {LifeScreen, 5}}) {
        for (int video = 0; video < cap; ++video) {
            ASSERT_TRUE(ads().IsAdAvailable(placement));
            ads().ShowRewardedVideo(placement);
            // Long enough for the video to finish and the next one to be ready, which the
            // assertion at the top of the loop requires.
            runFor(12);
        }
        EXPECT_FALSE(ads().IsAdAvailable(placement));
    }
    EXPECT_THAT(PushPort::local().topics, ElementsAre("GreaterThanFive_Watch_video", "Non_Active", "default"));

    // A pause with the clock at 119 continues the session and its caps. With 122 a second session
    // begins and the videos are offered again.
    drive("pause\nclock 119\nresume");
    EXPECT_FALSE(ads().IsAdAvailable(LifeScreen));
    drive("pause\nclock 122\nresume");
    EXPECT_TRUE(ads().IsAdAvailable(LifeScreen));
    EXPECT_EQ(sessionManager().SessionCount, 2);
}

TEST(Adverts, LoadingGivesUpAfterFiveFailures) {
    // Has to fail from the start, since loading begins with the services.
    AdPort::local().failing = true;
    bootWithServices(30);
    runFor(30);
    EXPECT_EQ(AdPort::local().loadCount(AdFormat::Interstitial), 5);

    AdPort::local().failing = false;
    EXPECT_FALSE(interstitial().IsAdAvailable());
    // The network works again, yet nothing is loaded even after 200 seconds: five failures end the
    // attempts, for videos too.
    runFor(200);
    EXPECT_FALSE(interstitial().IsAdAvailable());
    EXPECT_FALSE(ads().IsAdAvailable(ShopScreen));
}

TEST(Interstitials, FollowLevelRhythmAndSession) {
    bootWithServices();
    struct Case {
        int level, attempts;
        bool fixedLevel;
        const char* inFirstSession;
        bool available;
    };
    // Level 19 is too low; at 20 the second attempt gets an advert and the third does not. A fixed
    // level skips both rules, but not the one for the first session.
    for (const Case& c :
         {Case{19, 2, false, "true", false}, Case{20, 2, false, "true", true}, Case{20, 3, false, "true", false},
          Case{2, 1, true, "true", true}, Case{2, 1, true, "false", false}}) {
        profile().LastUnlockedLevel = c.level;
        sessionManager().AttemptsOnSession = c.attempts;
        remoteConfig().show_ad_on_first_session = c.inFirstSession;
        EXPECT_EQ(interstitial().IsAdAvailable(c.fixedLevel), c.available) << c.level << " " << c.attempts;
    }

    // The last case left the conditions refusing, so showing does not ask about them again. The
    // second call fails because the advert is used up, and six seconds later another is ready.
    EXPECT_TRUE(interstitial().ShowInterstitial());
    EXPECT_FALSE(interstitial().ShowInterstitial());
    runFor(6);
    EXPECT_TRUE(interstitial().ShowInterstitial());
}

TEST(Banner, ShowsFromItsLevelInPortraitAndOffTheHiddenScreens) {
    bootWithServices(11);
    // Below its level the banner is not even loaded, rather than loaded and hidden.
    EXPECT_EQ(AdPort::local().loadCount(AdFormat::Banner), 0);
    profile().LastUnlockedLevel = 12;
    // Raising the level is followed by a request of its own, after which the banner gets two
    // seconds to load and appear.
    banner().RequestBanner();
    runFor(2);
    EXPECT_TRUE(bannerIsSeen());

    const Json buttons = drive("ui")["buttons"];
    const auto save = std::ranges::find_if(
        buttons, [](const Json& button) { return button["path"].get<std::string>().ends_with("btn-saveProgress"); });
    ASSERT_NE(save, buttons.end()) << buttons.dump();
    // The driver adds this key only to a button that something lies over, so its absence means the
    // button is free.
    EXPECT_FALSE(save->contains("covered")) << "it must cover no button: " << save->dump();

    windows().open(NewMoreGamesScreen::templatePath);
    runFor(2);
    EXPECT_FALSE(bannerIsSeen());
    drive("back\nwait 2");
    EXPECT_TRUE(bannerIsSeen());
    // The wait is short on purpose of the check: the banner must vanish almost at once when the
    // screen turns to landscape.
    drive("resize 960 640\nwait 0.05");
    EXPECT_FALSE(bannerIsSeen()) << "it would lie over the landscape screen's buttons";
}

TEST(Banner, TheTitleLiftsItsButtonsAndTheirNoteAboveIt) {
    bootWithServices(12);
    ASSERT_TRUE(bannerIsSeen());
    const Ref<Object> title = Object::findActive("MainScreen");
    ASSERT_TRUE(title);
    // Shows both items first, because those that are hidden would not be among the texts and
    // buttons measured against the strip.
    for (const char* offered : {"btn-connect", "txt-loginNote"}) title->findDeep(offered)->show();
    runFor(1);
    EXPECT_THAT(underTheBanner(), testing::IsEmpty());
}

// The popup's backdrop dims the banner with the screen, whether the banner came before the popup or after it.
TEST(Banner, StandsBeneathAPopupsBackdrop) {
    bootWithServices(12);
    ASSERT_TRUE(bannerIsSeen());
    EXPECT_EQ(overTheBanner(), "");
    windows().open("Prefabs/Popups/p_FB_Login");
    runFor(2);
    ASSERT_TRUE(bannerIsSeen());
    EXPECT_TRUE(overTheBanner().starts_with("UICanvas/p_FB_Login")) << overTheBanner();

    // Landscape removes the banner and portrait brings it back, so this time it appears after the
    // popup and must still end up beneath the backdrop.
    drive("resize 960 640\nwait 2");
    ASSERT_FALSE(bannerIsSeen());
    drive("resize 640 960\nwait 2");
    ASSERT_TRUE(bannerIsSeen());
    EXPECT_TRUE(overTheBanner().starts_with("UICanvas/p_FB_Login")) << overTheBanner();
}

TEST(Banner, EntersALevelOnlyOnATallScreenAndWithoutATutorial) {
    bootWithServices(30);
    screens().PushScreen(screenNames::level);
    // At a width of 600, a height of 1200 is a ratio of 2 and tall enough, while 1068 is 1.78 and
    // is not. Level 13 is refused although its screen is taller still.
    for (const auto [level, height, seen] : {std::tuple{15, 1200, true}, {13, 1210, false}, {15, 1068, false}}) {
        session().LevelNo = level;
        drive(fmt::format("resize 600 {}\nwait 2", height));
        EXPECT_EQ(bannerIsSeen(), seen) << level << " at " << height;
    }
}

TEST(Banner, TheRemoteSwitchKeepsItOff) {
    bootWithServices(30);
    ASSERT_TRUE(bannerIsSeen());
    setRemoteSettings({{"bannerads_enable", false}});
    remoteConfig().FetchDataAsync();
    // Both halves fetch, resize and wait alike, so the setting alone accounts for the banner
    // staying away here and returning below.
    drive("wait 1\nresize 600 900\nwait 10");
    EXPECT_FALSE(bannerIsSeen());

    setRemoteSettings({{"bannerads_enable", true}});
    remoteConfig().FetchDataAsync();
    drive("wait 1\nresize 600 910\nwait 10");
    EXPECT_TRUE(bannerIsSeen());
}

TEST(Adverts, RemovingThemLeavesOnlyTheVideos) {
    bootWithServices(30);
    ASSERT_TRUE(bannerIsSeen());
    banner().callRemoveAds();
    drive("resize 600 900\nwait 10");
    EXPECT_FALSE(bannerIsSeen());
    // Even a fixed level, which passes the level and attempt rules, gets no interstitial. Rewarded
    // videos remain, as the player asks for those.
    EXPECT_FALSE(interstitial().IsAdAvailable(true));
    EXPECT_FALSE(interstitial().ShowInterstitial());
    EXPECT_TRUE(ads().IsAdAvailable(ShopScreen));
}

}  // namespace
}  // namespace puffmere
