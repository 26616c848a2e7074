#include "services/analytics.h"

#include <sys/stat.h>

#include <fstream>

#include "core/date_time.h"
#include "engine/core/paths.h"
#include "engine/storage/preferences.h"
#include "platform/local_notifier.h"
#include "platform/local_push_client.h"
#include "platform/local_service_hub.h"
#include "services/ad_watch_log.h"
#include "services/notifications.h"
#include "services_fixture.h"

namespace puffmere {
namespace {

using testing::Contains;
using testing::ElementsAre;

TEST(Services, NothingGoesOutBeforeConsentAndEverythingAfter) {
    bootGame(Consent::NotAsked);
    analytics().LogLevelStart(3);
    runFor(10);
    EXPECT_EQ(StandIn::totalRequestCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(LocalAnalyticsClient::file()));

    tapButton("btn-agree");
    runFor(5);
    analytics().LogLevelStart(2);
    EXPECT_THAT(reported("screen"), Contains("main_screen"));
    EXPECT_EQ(analyticsLines().back()["parameters"], (Json{{"level", 2}, {"level_name", "Level_2"}}));
    EXPECT_THAT(PushPort::local().topics, ElementsAre("Non_Active", "default"));
    EXPECT_TRUE(AdPort::local().isLoaded(AdFormat::Video));
}

TEST(Services, StayOffWhenTheirGroundIsMissing) {
    ServiceHubPort::local().failing = true;
    bootWithServices();
    // The hub was set to fail before the boot, so this report must be dropped, and the remote
    // settings, which rest on the same hub, must not even be asked for.
    analytics().LevelFailed(1);
    EXPECT_TRUE(analyticsLines().empty());
    EXPECT_EQ(RemoteSettingsPort::local().requestCount(), 0);
}

TEST(Analytics, LevelsAndTheTutorialAreReportedOnce) {
    bootWithServices();
    analytics().EndTutorial();
    for (int time = 0; time < 2; ++time) {
        analytics().LogLevelEnd(1);
        analytics().LogLevelStart(1);
        analytics().EndTutorial();
    }
    // The calls come in another order than the events: EndTutorial() is called before any level,
    // and each pass ends level 1 before starting it. Still level_start has to stand before
    // level_end and tutorial_complete last, and the repeated calls must add nothing.
    EXPECT_THAT(reported("event"),
                ElementsAre("tutorial_begin", "level_start", "level_end", "level_up", "tutorial_complete"));
}

TEST(Analytics, TheUserIdIsTheSecondPieceOfAnIdentity) {
    bootWithServices();
    // Without a colon there is no second piece, so "nocolon" reports no user at all; of
    // "eu:def:ghi" the middle piece "def" counts and the third is ignored.
    for (const char* identity : {"nocolon", "eu:abc", "eu:def:ghi"}) analytics().SetUserId(identity);
    EXPECT_THAT(reported("user"), ElementsAre("abc", "def"));
}

TEST(Analytics, TheFileIsBounded) {
    AnalyticsPort::local().fileLimit = 1000;
    bootWithServices();
    for (int level = 0; level < 200; ++level) analytics().LevelFailed(level);
    // Two files of about 1000 bytes may exist at once, the current one and the one before it; 2400
    // leaves room for the line that carries a file past its limit.
    EXPECT_LT(file_size(LocalAnalyticsClient::file()) + file_size(LocalAnalyticsClient::previousFile()), 2400u);
    EXPECT_EQ(analyticsLines().back()["parameters"]["level"], 199);
}

// They hold the player's id and purchases, so they are kept as the saves are, also where an older game left them open.
TEST(Analytics, TheReportsAreTheUsersAlone) {
    namespace fs = std::filesystem;
    // With write access masked for group and others, a file created by a plain stream gets 0666
    // less 0022, which is 0644. The mask belongs to the whole process, so the old one is put back
    // at the end.
    const mode_t umaskBefore = ::umask(S_IWGRP | S_IWOTH);
    const auto mode = [](const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; };
    fs::permissions(engine::dataFolder(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
    std::ofstream(LocalAnalyticsClient::previousFile()) << "{}\n";
    // Makes sure that the file really starts out readable by others; otherwise the later check of
    // its mode would prove nothing.
    ASSERT_EQ(mode(LocalAnalyticsClient::previousFile()), fs::perms(0644));
    ASSERT_FALSE(engine::setDataFolder(engine::dataFolder()));

    AnalyticsPort::local().fileLimit = 1000;
    bootWithServices();
    analytics().LevelFailed(1);
    EXPECT_EQ(mode(engine::dataFolder()), fs::perms::owner_all);
    EXPECT_EQ(mode(LocalAnalyticsClient::file()), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mode(LocalAnalyticsClient::previousFile()), fs::perms::owner_read | fs::perms::owner_write);
    // Fifty more lines overrun the limit of 1000 bytes, so the previous file is now one that the
    // client moved there itself, and it must be as private as the old one that was tightened.
    for (int level = 0; level < 50; ++level) analytics().LevelFailed(level);
    EXPECT_EQ(mode(LocalAnalyticsClient::previousFile()), fs::perms::owner_read | fs::perms::owner_write);
    ::umask(umaskBefore);
}

// Each text lists session,count pairs, and the latest five entries decide. In the second case the
// 2 of session 15 is pushed out by the five entries of -1 after it, giving "0"; in the fourth the
// 3 of session 17 is still among them, giving ">2". A count of 0 yields "<2", unlike -1, and the
// garbled pieces of "7;;3,4;3,0" do no harm.
TEST(AdWatchLog, ClassesAPlayerByTheLatestSessions) {
    const std::pair<const char*, const char*> cases[] = {
        {"17,-1;18,1;19,3;20,2", ">2"}, {"15,2;16,-1;17,-1;18,-1;19,-1;20,-1", "0"},
        {"19,0;20,-1", "<2"},           {"15,30;16,-1;17,3;18,-1;19,-1;20,-1", ">2"},
        {"7;;3,4;3,0", ">2"},           {"", "0"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(AdWatchLog(text).watcherClass(), expected) << text;
}

TEST(Analytics, TheWatcherClassIsSetAfterFourteenDays) {
    bootWithServices();
    const StringPref counts("fbase_AdSessionCount");
    analytics().Firebase_UpdateAdLoadedFlag();
    EXPECT_EQ(counts.get(), "1,0");
    for (int video = 0; video < 2; ++video) analytics().Firebase_SetuserAdwatchCount(true);
    EXPECT_THAT(reported("property"), testing::Not(Contains("AdWatcher")));

    Time::setWall(Time::wall() + 14 * secondsPerDay);
    // The third video in session 1, on top of the two counted above, makes ">2". Setting the class
    // also resets the session's count to -1.
    analytics().Firebase_SetuserAdwatchCount(true);
    EXPECT_EQ(analyticsLines().back()["parameters"]["value"], ">2");
    EXPECT_EQ(counts.get(), "1,-1");
}

TEST(Notifications, KeepOutOfTheNight) {
    const auto now = static_cast<int>(toLocal(utcNow()) % secondsPerDay);
    // Seconds from now to a quarter past the given hour tomorrow; hours above 23 run into the day
    // after, so 33 is 09:15 of that day.
    const auto delayUntil = [&](int hour) { return secondsPerDay - now + hour * secondsPerHour + 900; };
    for (const auto [due, shown] : {std::pair{3, 9}, {9, 9}, {20, 20}, {21, 33}, {23, 33}}) {
        // What falls due at 03:15 waits until 09:15 and what falls due at 21:15 until the next
        // morning, with the minutes kept. The added 0.9 shows that a fraction of a second is cut
        // off, not rounded up.
        notifications().setNotification(static_cast<float>(delayUntil(due)) + 0.9f, {"Hello", "DAY3", "1", "DAY3"});
        EXPECT_EQ(NotifierPort::local().scheduled.back().delaySeconds, delayUntil(shown)) << due;
    }
    EXPECT_EQ(NotifierPort::local().scheduled.back().callbackData, "DAY3|1|DAY3");
    // With true as the second argument a late hour is moved back to 20:15 of the same evening
    // instead of on to the next morning.
    EXPECT_EQ(NotificationController::setTime(delayUntil(22), true), delayUntil(20));
}

}  // namespace
}  // namespace puffmere
