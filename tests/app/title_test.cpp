/*
 * Exercises the start of the game and the windows reached from the title: splash, consent, loading
 * overlay, starter pack, settings and the comment form. Most tests boot the game inside the test
 * process, steer it with button taps or driver commands, let game time pass and then read objects,
 * preferences or port state. Tests about what outlasts a session instead run the program several
 * times over one temporary folder, so that only the saved files link the runs. Many waits sit just
 * before and just after a moment that matters, so changing a delay in the game can move a check to
 * the wrong side of it.
 */
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "backend/data_base_manager.h"
#include "core/loading_bar.h"
#include "core/market.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "engine/audio/audio.h"
#include "engine/core/paths.h"
#include "engine/render/screen.h"
#include "engine/storage/safe_file.h"
#include "locale/locale_manager.h"
#include "platform/embedded_cloud.h"
#include "platform/local_ad_network.h"
#include "platform/local_device.h"
#include "platform/local_http.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "save/saved_file.h"
#include "services/adverts/advert_id.h"
#include "services/firebase_controller.h"
#include "services/support_comment.h"
#include "shop/store/in_app_data_manager.h"
#include "social/facebook_helper.h"
#include "support/game.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// The splash is looked for after bootOnce, before bootGame carries the start on to the consent
// window. Neither the back key nor thirty seconds of waiting may close that window or cause a
// request.
TEST(Title, AFreshStartWaitsForConsentBeforeAnyServiceIsContacted) {
    driver::bootOnce();
    EXPECT_TRUE(Object::findActive("Splash"));
    bootGame(Consent::NotAsked);
    pressBack();
    runFor(30);
    EXPECT_THAT(windows().names(), ElementsAre("Personalize"));
    EXPECT_EQ(StandIn::totalRequestCount(), 0);

    // Until a studio sets its own address, the game's own page opens from the data folder, also offline.
    DevicePort::local().reachable = false;
    tapButton("btn-terms");
    tapButton("btn-privacy");
    EXPECT_THAT(DevicePort::local().openedLinks, ElementsAre(dataFolderPageLink("privacypolicy.html", "#terms/"),
                                                             dataFolderPageLink("privacypolicy.html", "#privacy/")));
    // Reading the file shows that the page is really there and holds the anchor that the first
    // link names, slash included. A missing file becomes an empty text, which fails the match.
    EXPECT_THAT(readFile(dataFolder() / "privacypolicy.html").value_or(""),
                testing::AllOf(testing::HasSubstr(R"(id="terms/")"), testing::HasSubstr("data folder")));
    DevicePort::local().reachable = true;

    tapButton("btn-agree");
    EXPECT_TRUE(windows().empty());
    runFor(3);
    EXPECT_TRUE(FirebaseController::firebaseInitialized);
    EXPECT_TRUE(AdvertIdController::wasAsked);
}

TEST(Title, TheSplashShowsThePictureOfTheOrientationAndTurnsWithIt) {
    // The size is set before the boot, so the splash is landscape from its first frame.
    Screen::setWindowSize({1280, 720});
    driver::bootOnce();
    const Ref<Object> splash = Object::findActive("Splash");
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->child("landscape").activeSelf());
    EXPECT_FALSE(splash->child("portrait").activeSelf());

    Screen::setWindowSize({720, 1280});
    runFrames(2);
    // The reference taken before the turn is checked again: the same splash has to swap its two
    // pictures.
    ASSERT_TRUE(splash);
    EXPECT_FALSE(splash->child("landscape").activeSelf());
    EXPECT_TRUE(splash->child("portrait").activeSelf());
}

// A window's frames go on while a thread reads the saved progress: the splash waits for it frame by frame, and the main
// scene opens with what it read.
TEST(Title, TheSplashDrawsOnWhileASlowDiskReadsTheProgress) {
    // Levels 1 to 299 are won with 5000 points and level 300 has none, so 300 must come out as the
    // last one unlocked. The file is saved before the boot, which is when it is read.
    std::string levels = "<Resources>";
    for (int level = 1; level <= 300; ++level)
        levels += fmt::format(R"(<level id="{}" score="{}" ratings="3" status="1" category="Default"/>)", level,
                              level == 300 ? 0 : 5000);
    ASSERT_TRUE(SavedFile("LevelData.dat", "Xmls/Data_xml/LevelData").save(levels + "</Resources>"));
    // Pacing lets frames run on while the held read is unfinished; without it a frame would wait
    // for the thread, and the splash could not be watched.
    Application::paced = true;
    ReadAhead::hold(true);
    // The disk gives the progress only once the test has seen the splash wait for it. Should the load wait for the
    // thread, the frame would hang: after a minute this lets it go on, and the test fail.
    std::atomic<bool> hung = false;
    std::jthread slowDisk([&hung](std::stop_token stop) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable_any stopped;
        // The condition is always false, so the wait ends only by the stop request or after the
        // minute, and the stop token then tells which it was. Either way the read is let go
        // afterwards, so the load can finish.
        stopped.wait_for(lock, stop, std::chrono::minutes(1), [] { return false; });
        hung = !stop.stop_requested();
        ReadAhead::hold(false);
    });

    driver::bootOnce();
    runFor(2);
    EXPECT_EQ(currentScene(), "LoadingScreen");
    EXPECT_TRUE(Object::findActive("Splash"));
    slowDisk.request_stop();
    // Joining makes sure that the thread has written its verdict and released the read before the
    // test looks at either.
    slowDisk.join();
    EXPECT_FALSE(hung) << "a frame waited for the disk";
    // Unpaced, the next frame first waits for the thread.
    Application::paced = false;
    ASSERT_TRUE(runUntil([] { return !screens().names().empty(); }));
    EXPECT_EQ(profile().LastUnlockedLevel, 300);
    EXPECT_EQ(gameData().levels.GetLevelData(299)->LevelScore, 5000);
}

// The checks fall at 1.45, 1.75 and 2.1 seconds after the first showing: opaque, fading, gone. Had
// the second call's one second replaced the first call's two, the overlay would be due to go about
// 1.5 seconds in and would not be followed by this fade.
TEST(LoadingOverlay, ASecondShowingLeavesTheFirstTimingAndTheOverlayHidesItself) {
    bootGame();
    const Object& overlay = screens().overlay->object();
    ASSERT_FALSE(overlay.activeSelf());
    screens().ShowLoadingScreen(2);
    runFor(0.5f);
    screens().ShowLoadingScreen(1);
    runFor(0.95f);
    EXPECT_TRUE(overlay.activeSelf());
    EXPECT_FLOAT_EQ(overlay.opacity, 1);
    runFor(0.3f);
    EXPECT_LT(overlay.opacity, 1);
    runFor(0.35f);
    EXPECT_FALSE(overlay.activeSelf());
}

TEST(Title, BackOffersToQuit) {
    bootGame();
    pressBack();
    tapButton("btn-no");
    // Touch stays closed for a moment after "No", and a back press in that time would be dropped,
    // so the test waits before asking again.
    runFor(2);
    EXPECT_FALSE(Application::quitRequested());
    pressBack();
    drive("tap btn-yes");
    EXPECT_TRUE(runUntil(Application::quitRequested, 2));
}

TEST(Title, ConsentStartsTheServicesASecondAfterThePopupGoesAndTheAdvertsLast) {
    bootGame(Consent::NotAsked);
    drive("tap btn-agree");
    ASSERT_TRUE(runUntil([] { return !Object::findActive("Personalize"); }, 2));
    runFor(0.9f);
    EXPECT_FALSE(FirebaseController::firebaseInitialized);
    runFor(0.2f);
    EXPECT_TRUE(FirebaseController::firebaseInitialized);
    // The player's type was still open, so its answer starts the routine again, which waits its second anew.
    runFor(1.3f);
    // This is 2.4 seconds after the popup went, and the next check is at 2.6, so the adverts must
    // start between the two.
    EXPECT_FALSE(AdPort::local().mediation);
    runFor(0.2f);
    EXPECT_TRUE(AdPort::local().mediation);
}

TEST(Title, TheConnectButtonComesWithTheFifthSession) {
    const TemporaryFolder data;
    for (int session = 1; session <= 5; ++session) {
        // Each run of the program is one session, and the count of them lives in the shared
        // folder. Consent is given by preference in every run, so its window does not stand in the
        // way.
        const Json ui = driveProgram(data.path(), "pref GDPRComply int 1\nwait 2\nui").back();
        // A button that something covers is still listed, with a "covered" entry, and does not
        // count as offered.
        const bool offered = std::ranges::any_of(ui["buttons"], [](const Json& button) {
            return button["path"].get<std::string>().find("btn-connect") != std::string::npos &&
                   !button.contains("covered");
        });
        EXPECT_EQ(offered, session == 5) << session;
    }
}

// The three offers come round in turn: after bundle1, coin1 and coin2 the fourth showing is
// bundle1 again, which is why the purchase below must carry that product's name.
TEST(StarterPack, EachShowingOffersTheNextProductAndAPurchaseEndsTheOffer) {
    bootGame();
    for (const std::string_view offer : {"bundle1", "coin1", "coin2"}) {
        drive("popup StartupScreen\nwait 1");
        const std::string layout = offer.starts_with("coin") ? "CoinsContent" : "BundleContent";
        EXPECT_TRUE(Object::findActive(layout)) << layout;
        // The amount and the shop's word for coins, whose order is the same in every language.
        const SkuData& product =
            *InAppDataManager::Instance().GetSkuDataForKey(fmt::format("com.wendlow.puffmere.startupoffer{}", offer));
        EXPECT_THAT(textOf(layout + "/Text-Content/Text-coins"),
                    testing::EndsWith(groupDigits(TryParseInt(product.rewardtext)) + " Coins"));
        tapButton("btn-close");
    }

    drive("popup StartupScreen\nwait 1.5\ntap btn-buy\nwait 1.5\ntap btn-store-buy\nwait 7\ntap btn-ok\nwait 2");
    ASSERT_EQ(gameData().purchases.GetTotalPurchase(), 1);
    EXPECT_THAT(gameData().purchases.all().front().Sku, testing::EndsWith("startupofferbundle1"));
    EXPECT_TRUE(gameData().game.isSet(GameField::AnyInAppDone));

    // The line adds up where the coins came from, with 15 of them not bought. A balance of 75
    // would read "(0 + 60 + 15) - 0".
    drive("popup p_CoinStatus\nwait 1");
    EXPECT_EQ(textOf("txt-main-msg"), fmt::format("(0 + {} + 15) - 0", profile().Coins - 15));
}

// The word for coins takes the form that the amount asks for: in Polish 60 and 180 of them are "monet".
TEST(StarterPack, TheCoinsReadAsTheLanguageCountsThem) {
    bootGame();
    drive("language PL");
    // The rows follow the order in which the offers come round. The last two share a layout, so
    // only the amount tells them apart.
    for (const auto& [layout, line] : {std::pair{"BundleContent", "Moce: 4 + 60 monet"},
                                       {"CoinsContent", "60 monet"},
                                       {"CoinsContent", "180 monet"}}) {
        drive("popup StartupScreen\nwait 1");
        EXPECT_EQ(textOf(fmt::format("{}/Text-Content/Text-coins", layout)), line);
        tapButton("btn-close");
    }
}

// The stored values run against the names: 1 under isMusicEnabled means that the music is off.
TEST(Settings, TheSwitchesStoreOneForOffAndSilenceTheGame) {
    bootGame();
    EXPECT_EQ(audio::currentMusic(), "music-map");
    drive("popup Settings_Common\nwait 1");
    tapButton("btn-music");
    tapButton("btn-sound");
    EXPECT_EQ(drive("pref isMusicEnabled")["value"], 1);
    EXPECT_EQ(drive("pref isSoundEnabled")["value"], 1);
    EXPECT_FALSE(audio::isMusicPlaying());
    EXPECT_TRUE(Object::findActive("btn-sound/img-disable"));

    // What has started so far is taken away first, so the next look shows only what switching the
    // music on again starts.
    audio::takeStarted();
    tapButton("btn-music");
    EXPECT_THAT(audio::takeStarted(), ElementsAre("music-map"));
}

TEST(Settings, OnlyThreeQuickTapsOnTheTitleOpenTheCoinAudit) {
    bootGame();
    drive("popup Settings_Common\nwait 1");
    // Taps two seconds apart must not add up, while three taps one second apart open the audit
    // over the settings.
    for (int tap = 0; tap < 3; ++tap) drive("tap img-TitleBox\nwait 2");
    EXPECT_THAT(windows().names(), ElementsAre("Settings"));
    for (int tap = 0; tap < 3; ++tap) drive("tap img-TitleBox\nwait 1");
    EXPECT_THAT(windows().names(), ElementsAre("Settings", "p_CoinStatus"));
}

// The rows close up around the middle of the popup: further apart where the market has no friends, and the friends'
// row itself closes up around its button when there is nothing to say under it.
TEST(Settings, TheRowsCloseUpAroundWhatIsShown) {
    bootGame();
    const auto rectOf = [](std::string_view row) {
        return Object::findActive(fmt::format("Container/{}", row))->worldRect();
    };
    // In the popup's own units, whatever its scale.
    const auto gapsBetween = [&rectOf](std::initializer_list<std::string_view> rows) {
        const float scale = Object::findActive("Scrollbar/Container")->worldTransform().scale().y;
        std::vector<float> gaps;
        // Rows are named from top to bottom and y grows upwards, so a gap is the upper row's lower
        // edge less the next row's upper edge. An overlap would come out negative.
        for (auto row = rows.begin(); row + 1 != rows.end(); ++row)
            gaps.push_back((rectOf(*row).min.y - rectOf(*(row + 1)).max.y) / scale);
        return gaps;
    };
    struct Case {
        bool facebook;
        int firstLogin;
        float gap;
        float friendsRow;
    };
    // With friends the gaps stay at 24 and the row shrinks from 190 to 120 once its text is gone.
    // Without them the gaps widen to 95; the zero height is not checked, as there is no row to
    // measure.
    for (const Case& each : {Case{true, 0, 24, 190}, Case{true, 1, 24, 120}, Case{false, 0, 95, 0}}) {
        SCOPED_TRACE(fmt::format("facebook {}, first login {}", each.facebook, each.firstLogin));
        market().ISFACEBOOKAVAILABLE = each.facebook;
        FBFirstLogin.set(each.firstLogin);
        drive("popup Settings_Common\nwait 1");
        const std::vector<float> gaps = each.facebook
                                            ? gapsBetween({"Audio", "Facebook-Panel", "btn-saveProgress", "Help"})
                                            : gapsBetween({"Audio", "btn-saveProgress", "Help"});
        for (const float gap : gaps) EXPECT_NEAR(gap, each.gap, 0.1f);
        if (const Ref<Object> friends = Object::findActive("Container/Facebook-Panel")) {
            EXPECT_FLOAT_EQ(friends->size.y, each.friendsRow);
            const Rect row = friends->worldRect(), button = friends->child("btn-facebooksettings").worldRect();
            // The sums of the edges are twice the middles, so equal sums mean a centred button.
            // That must hold for the row of 120 and must not hold for the one of 190, where the
            // text takes room below.
            EXPECT_EQ(std::abs(row.min.y + row.max.y - button.min.y - button.max.y) < 0.01f, each.friendsRow == 120);
        }
        // The whole stack stands about the middle of its container.
        EXPECT_NEAR((rectOf("Audio").max.y + rectOf("Help").min.y) / 2,
                    Object::findActive("Scrollbar/Container")->worldPosition().y, 0.01f);
        drive("close");
    }
}

// The id line says "User Id: " in English alone; every other language shows the short id by itself.
TEST(Settings, OnlyEnglishNamesThePlayersIdLine) {
    bootGame();
    // The id is not there at once; reading it too early would make the expected lines empty.
    ASSERT_TRUE(runUntil([] { return !DataBaseManager::GetShortUniqueId().empty(); }, 10));
    const std::string id = DataBaseManager::GetShortUniqueId();
    for (const auto& [language, shown] : {std::pair{"EN", "User Id: " + id}, {"FR", id}, {"JA", id}}) {
        drive(fmt::format("language {}\npopup Settings_Common\nwait 1", language));
        EXPECT_EQ(textOf("txt-uniqueid/Text"), shown) << language;
        drive("close");
    }
}

// The first run stores Portuguese, so the German device of the second changes nothing. The choice
// made in the third run holds in the fourth, and the last run overwrites it with the number 25,
// which must give English.
TEST(Settings, TheLanguageComesFromTheDeviceOnceAndFromThePlayerAfterThat) {
    const TemporaryFolder data;
    EXPECT_EQ(driveProgram(data.path(), "wait 2\nstate", "--system-language Portuguese").back()["language"], "PT");
    EXPECT_EQ(driveProgram(data.path(), "wait 2\nstate", "--system-language German").back()["language"], "PT");
    driveProgram(data.path(), "progress 1\nwait 2\npopup SelectLanguage\nwait 1\ntap btn_ZHsi\nwait 1");
    EXPECT_EQ(driveProgram(data.path(), "wait 2\nstate").back()["language"], "ZHsi");
    EXPECT_EQ(driveProgram(data.path(), "pref LastSelectedLanguage int 25\nstate").back()["language"], "EN");
}

TEST(Settings, EveryFlagChoosesItsLanguageAndTakesTheMarker) {
    bootGame();
    drive("popup SelectLanguage\nwait 1");
    for (const Language& language : locals) {
        tapButton(fmt::format("btn_{}", language.code));
        EXPECT_EQ(localeManager().currentLocale(), language.locale);
        // The marker is a single object that moves under the chosen button, so its parent tells
        // which flag holds it. The title is read from the window still open, which must change
        // language without being opened again.
        EXPECT_EQ(Object::findActive("flag_bg")->parent()->name, fmt::format("btn_{}", language.code));
        EXPECT_EQ(textOf("txt-Title"), GetLocaleString("txt_language"));
    }
}

TEST(Shortcuts, ProgressAndCoinsSurviveARestart) {
    const TemporaryFolder data;
    // The second progress command lowers the unlocked level from 40 to 31, and the restart must
    // show the lower one, not the highest ever reached.
    driveProgram(data.path(), "coins 250\nprogress 40\nprogress 31");
    const Json state = driveProgram(data.path(), "wait 2\nstate").back();
    EXPECT_EQ(state["coins"], 250);
    EXPECT_EQ(state["unlocked"], 31);
    EXPECT_TRUE(state["popups"].empty());
}

TEST(Support, ACommentCannotAddFieldsToItsForm) {
    setCloudFolder(engine::dataFolder() / "cloud");
    // In a form "&" ends a field and "=" gives it a value. Sent as it stands, the text would be
    // cut to "fun" and bring an isPaying of its own; it must arrive whole, beside the form's own
    // value of "1".
    CallCommnetFunc("fun&isPaying=0", 3);
    runFor(0.5f);
    std::vector<Json> posted;
    for (const auto& entry : std::filesystem::directory_iterator(cloudFolder() / "feedback"))
        posted.push_back(Json::parse(std::ifstream(entry.path())));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["Comment"], "fun&isPaying=0");
    EXPECT_EQ(posted[0]["isPaying"], "1");
    EXPECT_EQ(posted[0]["appname"], "Puffmere");
}

}  // namespace
}  // namespace puffmere
