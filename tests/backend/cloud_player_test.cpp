/*
 * Boots the game against an embedded cloud and drives it with text commands, checking when a
 * player gets an id, what is sent, and how the sync icon, the loading cover and the session react
 * to time. A test usually boots with or without consent, plants preferences or cloud rows, lets
 * frames run with `runFor` or `runUntil`, then reads the requests sent. That reading empties the
 * log, so the order of the reads is part of each test. Where a callback is checked with no frames
 * in between, the answer has to come within the call itself.
 */
#include "backend/cloud_player.h"

#include "backend/cloud_records.h"
#include "backend/common_loading.h"
#include "backend/data_base_manager.h"
#include "backend/sync_indicator.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/touch_gate.h"
#include "engine/core/paths.h"
#include "platform/embedded_cloud.h"
#include "save/ip_address_manager.h"
#include "services/session_manager.h"
#include "support/game.h"

namespace puffmere {
namespace {

using testing::IsEmpty;
using testing::Not;

// Reading the log empties it: each call returns only what was sent since the call before. That is
// why some tests call it and drop the result, to start a new count.
std::vector<std::string> sentToTheCloud() { return drive("cloud requests")["requests"]; }

TEST(CloudPlayer, AfterConsentANewPlayerGetsAShortIdWithOneFetch) {
    bootOnAFreshCloud(Consent::NotAsked);
    runFor(3);
    EXPECT_THAT(sentToTheCloud(), IsEmpty()) << "nothing before consent";
    drive("tap btn-agree");
    ASSERT_TRUE(runUntil([] { return !profile().UniqueId.empty(); }, 5));
    EXPECT_EQ(prefs::UserUniqueId.get(), profile().UniqueId);
    // The last two groups of the id with their dash: 4 + 1 + 12 characters.
    EXPECT_EQ(DataBaseManager::GetShortUniqueId().size(), 17u) << profile().UniqueId;
    EXPECT_NE(IpAddressManager::Instance().gameUserType, GameUser::NotDefined);
    const std::vector<std::string> sent = sentToTheCloud();
    // Counted by prefix, since other requests may stand in the same log.
    EXPECT_EQ(std::ranges::count_if(sent, [](const std::string& each) { return each.starts_with("GetId"); }), 1)
        << testing::PrintToString(sent);

    // The address found is kept, so the next check decides at once and asks nothing.
    runFor(3);
    // Drops what the launch and the consent sent, so that the check below answers for
    // `CheckForLocalUser` alone.
    sentToTheCloud();
    bool decided = false;
    IpAddressManager::Instance().CheckForLocalUser([&](GameUser type) { decided = type != GameUser::NotDefined; });
    EXPECT_TRUE(decided);
    runFor(0.5f);
    EXPECT_THAT(sentToTheCloud(), IsEmpty());
}

TEST(CloudPlayer, APlayerWhoConsentedBeforeIsKnownAtLaunch) {
    bootOnAFreshCloud(Consent::Given);
    EXPECT_TRUE(runUntil([] { return !profile().UniqueId.empty(); }, 5));
}

// The operations start in one frame, before any answer can come, so all three wait on the same
// fetch.
TEST(CloudPlayer, OperationsThatStartWhileTheIdIsMissingShareOneFetch) {
    bootOnAFreshCloud(Consent::NotAsked);
    prefs::GDPRComply.set(1);
    int ready = 0;
    // A success adds 1 and a failure 100, so the sum tells them apart: three successes give 3,
    // while two successes and a failure give 102, which ends the wait but fails the equality.
    for (int operation = 0; operation < 3; ++operation) whenCloudReady({}, [&](bool ok) { ready += ok ? 1 : 100; });
    ASSERT_TRUE(runUntil([&] { return ready >= 3; }, 5));
    EXPECT_EQ(ready, 3);
    const std::vector<std::string> sent = sentToTheCloud();
    EXPECT_EQ(std::ranges::count_if(sent, [](const std::string& each) { return each.starts_with("GetId"); }), 1);

    // A failed fetch answers every waiter, and the next operation tries again.
    profile().UniqueId.clear();
    // The stored identity goes along with the profile's id, so that the next operation has to
    // fetch again.
    engine::StringPref{"CognitoIdentity.live"}.erase();
    // One failure is enough for both waiters, since they share the fetch. It is used up by then,
    // so the third operation below succeeds.
    drive("cloud fail 1");
    int failed = 0;
    // The weights are swapped here: a failure adds 1 and a success 100, so 2 means that both
    // waiters were told of the failure.
    for (int operation = 0; operation < 2; ++operation) whenCloudReady({}, [&](bool ok) { failed += ok ? 100 : 1; });
    ASSERT_TRUE(runUntil([&] { return failed >= 2; }, 5));
    EXPECT_EQ(failed, 2);
    EXPECT_TRUE(profile().UniqueId.empty());
    bool again = false;
    whenCloudReady({}, [&](bool ok) { again = ok; });
    ASSERT_TRUE(runUntil([&] { return again; }, 5));
}

TEST(CloudPlayer, WithoutConsentOrOfflineTheGamePlaysAndNothingIsSent) {
    bootOnAFreshCloud(Consent::NotAsked);
    runFor(3);
    // Turns true only if the callback runs with false. No frame runs before the check, so a
    // refusal has to be given at once rather than left waiting.
    bool answered = false;
    whenCloudReady({}, [&](bool ok) { answered = !ok; });
    EXPECT_TRUE(answered);
    EXPECT_THAT(sentToTheCloud(), IsEmpty());
    EXPECT_EQ(IpAddressManager::Instance().gameUserType, GameUser::NotDefined);

    // Consent is given from here on, so being offline is the one thing that still holds the
    // requests back.
    drive("online off");
    prefs::GDPRComply.set(1);
    answered = false;
    whenCloudReady({}, [&](bool ok) { answered = !ok; });
    EXPECT_TRUE(answered);
    drive("progress 3\nwait 3");
    EXPECT_THAT(sentToTheCloud(), IsEmpty());
    EXPECT_TRUE(profile().UniqueId.empty());
    EXPECT_THAT(drive("state")["screens"], Not(IsEmpty()));
}

// The boot is without consent, so the launch sends nothing before the address and the id are
// planted. Consent, address and id together then leave nothing to ask the cloud for.
TEST(CloudPlayer, AStoredIdServesWithNoFetchAndAStudioAddressIsATestDevice) {
    bootOnAFreshCloud(Consent::NotAsked);
    prefs::GDPRComply.set(1);
    engine::StringPref{"InternetIPAddress"}.set("203.0.113.7");
    IpAddressManager::Instance().localIpAddress = {"203.0.113.7"};
    UpdateUniqueId("us-east-1:0f8b6c2e-1d3a-4b5c-9e7f-a1b2c3d4e5f6");
    bool ready = false;
    whenCloudReady({}, [&](bool ok) { ready = ok; });
    EXPECT_TRUE(ready) << "with its address and id stored, a player is ready at once";
    EXPECT_EQ(IpAddressManager::Instance().gameUserType, GameUser::Local);
    EXPECT_TRUE(isTestDevice());
    runFor(0.5f);
    EXPECT_THAT(sentToTheCloud(), IsEmpty());
}

// The address is not among the studio's, so the type is Live at once, and only the cloud's list
// can make this a test device. The preference stays at -1 until that answer is stored, and the
// stored answer spares the second check its request.
TEST(CloudPlayer, ALiveDeviceListedInTheCloudBecomesATestDeviceForGood) {
    bootOnAFreshCloud(Consent::NotAsked);
    prefs::GDPRComply.set(1);
    engine::StringPref{"InternetIPAddress"}.set("198.51.100.1");
    drive(R"(cloud put DevicesInfo {"AdvertiseId": "00000000-0000-0000-0000-000000000000"})");
    IpAddressManager::Instance().CheckForLocalUser();
    EXPECT_EQ(IpAddressManager::Instance().gameUserType, GameUser::Live);
    EXPECT_FALSE(isTestDevice()) << "not before the cloud has answered";
    ASSERT_TRUE(runUntil([] { return prefs::isLocalTestDevice.get() != -1; }, 5));
    EXPECT_TRUE(isTestDevice());
    sentToTheCloud();
    IpAddressManager::Instance().CheckForLocalUser();
    runFor(0.5f);
    EXPECT_THAT(sentToTheCloud(), IsEmpty()) << "the status is asked for once";
}

// Only a refused signature, reported by a failure's hook, decides the player's type again.
TEST(CloudPlayer, ARefusedSignatureDecidesThePlayerTypeAgain) {
    bootOnAFreshCloud(Consent::NotAsked);
    prefs::GDPRComply.set(1);
    engine::StringPref{"InternetIPAddress"}.set("198.51.100.1");
    int decisions = 0;
    const Tracked owner;
    IpAddressManager::OnIpAddressReceived.subscribe(&owner, [&] { ++decisions; });
    // The first row has the right message under another name and counts nothing. The second shows
    // that the message is matched whatever its case.
    const std::tuple<std::string_view, std::string_view, int> cases[] = {
        {"GetUSERDATA ", "Signature does not match", 0},
        {"InsertUserData Exception: ", "The SIGNATURE does not match", 1},
        {"InsertUserData Exception: ", "", 0},
        {"InsertUserData Exception: ", "Throttled", 0},
    };
    for (const auto& [name, message, checks] : cases) {
        decisions = 0;
        // The decision is counted straight after the call, with no frame run, so the hook has to
        // act within `DebugLogs`.
        DebugLogs(name, message);
        EXPECT_EQ(decisions, checks) << name << message;
    }
}

// Only what follows the colon counts, so the dashes of the region do not: "us-east-1:0f8b" gives
// nothing. Without a colon, or without a dash after it, the result is empty. A number of just two
// groups comes back whole.
TEST(CloudPlayer, TheShortIdIsTheLastTwoGroupsOfTheNumber) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"us-east-1:0f8b", ""},
        {"us-east-1-0f8b6c2e-1d3a-4b5c", ""},
        {"us-east-1:0f8b6c2e1d3a4b5c", ""},
        {"us-east-1:0f8b6c2e-1d3a-4b5c-9e7f-a1b2c3d4e5f6", "9e7f-a1b2c3d4e5f6"},
        {"us-east-1:0f8b6c2e-a1b2c3d4e5f6", "0f8b6c2e-a1b2c3d4e5f6"},
    };
    for (const auto& [id, visible] : cases) EXPECT_EQ(shortUniqueId(id), visible) << id;
}

TEST(CloudPlayer, TheSyncCloudShowsThenSuccessForTwoSecondsOrFailureAfterFifteen) {
    bootGame(Consent::NotAsked);
    EnableWifiIcon();
    EXPECT_STREQ(shownSyncIcon(), "sync");
    runFor(1);
    EnableWifiSuccess();
    EXPECT_STREQ(shownSyncIcon(), "success");
    runFor(1.9f);
    EXPECT_STREQ(shownSyncIcon(), "success");
    runFor(0.2f);
    EXPECT_STREQ(shownSyncIcon(), "");
    // By now 16.1 s have passed since the icon was shown, beyond the 15 s at which the failure
    // would have come.
    runFor(13);
    EXPECT_STREQ(shownSyncIcon(), "") << "the success cancelled the failure";

    EnableWifiIcon();
    runFor(14.9f);
    EXPECT_STREQ(shownSyncIcon(), "sync");
    runFor(0.2f);
    EXPECT_STREQ(shownSyncIcon(), "failure");
    runFor(2);
    EXPECT_STREQ(shownSyncIcon(), "");

    // Under the loading cover the cloud does not show, but still fails in time.
    EnableCommonLoading();
    EnableWifiIcon();
    EXPECT_STREQ(shownSyncIcon(), "");
    DisableCommonLoading();
    runFor(15.1f);
    EXPECT_STREQ(shownSyncIcon(), "failure");
}

// Timed from the first showing, the cover still stands at 14.9 s and is gone at 15.1 s, although
// it was shown again at 5 s: a repeated showing does not extend the time. The showing at 20.6 s
// then starts a time-out of its own and must still stand a second later.
TEST(CloudPlayer, TheLoadingCoverGoesFifteenSecondsAfterItsFirstShowing) {
    bootGame(Consent::NotAsked);
    EnableCommonLoading();
    EXPECT_FALSE(touchGate().isTouchAvailable());
    runFor(5);
    EnableCommonLoading();
    runFor(9.9f);
    EXPECT_TRUE(isCommonLoadingShown());
    runFor(0.2f);
    EXPECT_FALSE(isCommonLoadingShown());
    EXPECT_TRUE(touchGate().isTouchAvailable());
    runFor(5.5f);
    EnableCommonLoading();
    runFor(1);
    EXPECT_TRUE(isCommonLoadingShown()) << "the second showing's time-out went with the first";
    DisableCommonLoading();
}

// Real time, each end rounded up, strictly above two minutes.
// The session's calls come one frame after a consented launch and after each decision of the type: the server's
// constants after 1 s and the look for new episodes after 1.5 s, stacked rather than merged.
TEST(CloudPlayer, TheSessionsCallsFollowTheLaunchAndEachDecisionOfTheType) {
    bootOnAFreshCloud(Consent::Given);
    runFor(3);
    // Each call also empties the log, so a count covers only the time since the count before it.
    const auto constantReads = [] {
        const std::vector<std::string> sent = sentToTheCloud();
        return std::ranges::count_if(sent, [](const std::string& each) {
            return each.starts_with("Scan " + std::string(PFConstantsData::table));
        });
    };
    EXPECT_GE(constantReads(), 1) << "at launch";
    DataBaseManager& manager = DataBaseManager::Instance();
    // Both calls schedule the session's reads, which is why two reads are expected at 1.2 s and
    // none at 0.9 s.
    manager.InitAWSClient();
    manager.UpdateAWSClient();
    EXPECT_TRUE(manager.IdentityPoolId.empty()) << "the embedded cloud has one backend";
    runFor(0.9f);
    EXPECT_EQ(constantReads(), 0) << "not before a second";
    runFor(0.3f);
    EXPECT_EQ(constantReads(), 2) << "once for each call";
    drive("online off");
    manager.CallOnSessionUpdate();
    runFor(2);
    EXPECT_EQ(constantReads(), 0) << "offline, nothing is scheduled";
    drive("online on");
}

// With the pause beginning at 0.6 of a second, 119.5 s run from 0.6 to 120.1, rounded up 1 and
// 121: 120 s, no new session. A pause of 120.5 s ends at 121.1, rounded up 122: 121 s, a new one.
// Beginning at 0.2, the same 120.5 s end at 120.7 and count as 120 again.
TEST(CloudPlayer, ALongPauseStartsANewSession) {
    bootGame(Consent::NotAsked);
    struct Case {
        float before, pause;
        bool newSession;
    };
    // `before` is where in its second the pause begins.
    const Case cases[] = {
        {0, 120, false}, {0, 121, true}, {0.6f, 119.5f, false}, {0.6f, 120.5f, true}, {0.2f, 120.5f, false}};
    for (const Case& each : cases) {
        const double wall = Time::wall();
        // Moves the clock to `before` past the next whole second: from 12.3 with 0.6 it goes on by
        // 1.3 to 13.6. Without this the rounding would depend on when the test happens to run.
        drive(fmt::format("clock {}", std::ceil(wall) - wall + each.before));
        const int sessions = sessionManager().SessionCount;
        // A value other than the 1 of a new session, so that a reset shows.
        sessionManager().ComboCount = 3;
        drive(fmt::format("pause\nclock {}\nresume", each.pause));
        EXPECT_EQ(sessionManager().SessionCount, sessions + (each.newSession ? 1 : 0))
            << each.before << " + " << each.pause;
        EXPECT_EQ(sessionManager().ComboCount, each.newSession ? 1 : 3) << "the combo power is offered anew";
    }
    const int sessions = sessionManager().SessionCount;
    // The last case's resume has used up its pause, so even 300 s, well over the limit, must not
    // count.
    drive("clock 300\nresume");
    EXPECT_EQ(sessionManager().SessionCount, sessions) << "a resume without a pause";
}

}  // namespace
}  // namespace puffmere
