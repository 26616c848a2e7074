// The blast and the star tournament as a player meets them, on the shipped cloud: one running event a league and a
// slot of twelve rivals, whose last has 450 blast points and 9 star points.
#include "tournaments/score_tournament.h"

#include "backend/data_base_manager.h"
#include "backend/records/account_link.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/profile.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "engine/core/paths.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/screen.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_field.h"
#include "events/gift/gift_event.h"
#include "locale/locale_manager.h"
#include "locale/locale_text.h"
#include "online_screens/tournaments/leaderboard_rows.h"
#include "platform/embedded_cloud.h"
#include "platform/local_device.h"
#include "save/game_data_manager.h"
#include "save/level_data.h"
#include "save/player_counters.h"
#include "screens/boost/star_tournament_help.h"
#include "screens/social/social_widgets.h"
#include "social/facebook_helper.h"
#include "support/cpu_time.h"
#include "support/game.h"
#include "support/posting_service.h"
#include "tournaments/countdowns.h"

namespace puffmere {
namespace {

constexpr int rivals = 12;

Json tournament(std::string_view league, std::string_view verb = "") {
    return drive(fmt::format("league {} {}", league, verb));
}

Json slotRow(std::string_view table) {
    const Json rows = drive(fmt::format("cloud rows {} Unique_Id={}", table, profile().UniqueId))["rows"];
    return rows.empty() ? Json() : rows[0];
}

// The player's 5000 points in the blast tournament reach their slot.
bool scoredInTheBlast() {
    tournament("blast", "points 5000");
    return runUntil([] { return slotRow("pf_TournamentSlot")["Score"] == 5000; }, 5);
}

// The player scores 5000 in the blast tournament, which then ends with the player among its winners.
bool wonTheBlast() {
    tournament("blast", "points 5000");
    drive("clock 255700");
    return runUntil([] { return blastTournament().state() == ScoreTournamentState::Won; }, 5);
}

// The map shows the popups that wait their turn, each closed as it comes, until this one is shown.
bool reachesPopup(std::string_view name) {
    for (int popup = 0; popup < 8; ++popup) {
        if (runUntil([name] { return isShown(name); }, 2)) return true;
        drive("close");
    }
    return false;
}

// The leaderboard's wait turns slowly: two turns in ten seconds.
TEST(TournamentLoading, TurnsTwiceInTenSeconds) {
    bootGame();
    Object& loading = instantiate("Tournament/Loading");
    runFor(2);
    EXPECT_NEAR(loading.child("Dots").rotation, -144, 10);
    runFor(5);
    EXPECT_NEAR(loading.child("Dots").rotation, -504, 10);
    loading.destroy();
}

// A player above the entry levels, on the map with both tournaments joined.
class ScoreTournaments : public testing::Test {
protected:
    void SetUp() override {
        bootOnAFreshCloud();
        drive("progress 30\ntutorials off\ntap btn-play");
        ASSERT_TRUE(
            runUntil([] { return starTournament().isTournamentStarted && blastTournament().isTournamentStarted; }, 10));
        ASSERT_TRUE(runUntil([] { return blastTournament().lstTournamentPlayersDetails.size() == rivals + 1; }, 10));
        // The level sync may join both while the title is still up: the map shows them once it comes.
        ASSERT_TRUE(runUntil([] { return isShown("BlastTournamentContainer") && isShown("StarTournamentContainer"); }));
    }
};

TEST_F(ScoreTournaments, AboveLevelTwentyFiveBothAreJoinedAndAnnouncedThenTheNameIsAsked) {
    const Json blast = tournament("blast");
    EXPECT_EQ(blast["id"], 101);
    EXPECT_EQ(blast["slot"], 1);
    EXPECT_EQ(blast["rank"], rivals + 1);
    EXPECT_EQ(blast["timer"].get<std::string>().substr(0, 3), "70:");
    EXPECT_EQ(slotRow("pf_TournamentSlot")["Tournament_Id"], "101");
    EXPECT_EQ(drive("cloud rows pf_Tournament Tournament_Id=101")["rows"][0]["UserCount"], rivals + 1);
    EXPECT_EQ(tournament("star")["id"], 201);

    // The map's button tells the rank and the time left.
    EXPECT_EQ(textOf("BlastTournamentContainer/btn-offer/RankBadge/Rank"), "#13");
    std::vector<std::string> opened;
    for (int popup = 0; popup < 6 && runUntil([] { return !windows().empty(); }, 5); ++popup) {
        opened.push_back(windows().names().back());
        if (opened.back() == "TournamentSetName") break;
        pressBack();
        runFor(1.5f);
    }
    EXPECT_THAT(opened,
                testing::IsSupersetOf({"TournamentStartScreen", "StarTournamentStartScreen", "TournamentSetName"}));
    const auto start = std::ranges::find(opened, "TournamentStartScreen");
    EXPECT_LT(start - opened.begin(), std::ranges::find(opened, "TournamentSetName") - opened.begin());
}

TEST_F(ScoreTournaments, PointsRankAtOnceAreKeptOfflineAndReachTheTableLater) {
    tournament("blast", "points 2901.7");
    EXPECT_EQ(blastTournament().TournamentTotalScore, 2901) << "as a won level's, the fraction is dropped";
    EXPECT_EQ(blastTournament().UserRank, 4) << "ranked on the sorted list at once";
    ASSERT_TRUE(runUntil([] { return slotRow("pf_TournamentSlot")["Score"] == 2901; }, 5));
    tournament("star", "points 7.9");
    EXPECT_EQ(starTournament().TournamentTotalScore, 7);

    drive("online off");
    tournament("blast", "points 1000");
    EXPECT_EQ(blastTournament().TournamentTotalScore, 3901);
    EXPECT_EQ(drive("pref TournamentTotalScore")["value"], 3901) << "kept on the device at once";
    drive("online on");
    tournament("blast", "list");
    ASSERT_TRUE(runUntil([] { return slotRow("pf_TournamentSlot")["Score"] == 3901; }, 5))
        << "the next list writes the higher total up";
    EXPECT_EQ(blastTournament().UserRank, 2);

    // Points won offline before the end still go up after it, with the final list.
    drive("online off");
    tournament("blast", "points 1000");
    drive("clock 255700");
    ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::Ended; }, 5));
    drive("online on");
    tournament("blast", "list");
    EXPECT_TRUE(runUntil([] { return slotRow("pf_TournamentSlot")["Score"] == 4901; }, 5));
    EXPECT_EQ(blastTournament().state(), ScoreTournamentState::Won);
}

// Points whose write reached the cloud and whose answer was lost are sent again, and added once.
TEST_F(ScoreTournaments, PointsWhoseAnswerWasLostAreAddedOnce) {
    tournament("blast", "points 300");
    ASSERT_TRUE(runUntil([] { return slotRow("pf_TournamentSlot")["Score"] == 300; }, 5));
    drive("cloud lose 1 UpdateItem pf_TournamentSlot");
    tournament("blast", "points 200");
    runFor(1);
    ASSERT_EQ(slotRow("pf_TournamentSlot")["Score"], 500) << "the write was carried out";
    EXPECT_FALSE(drive("pref TournamentScoreWrite")["value"].is_null()) << "and is still to be answered";
    tournament("blast", "list");
    EXPECT_TRUE(runUntil([] { return blastTournament().TournamentTotalScore == 500; }, 5));
    runFor(1);
    EXPECT_EQ(blastTournament().TournamentTotalScore, 500);
    EXPECT_EQ(slotRow("pf_TournamentSlot")["Score"], 500);
    EXPECT_TRUE(drive("pref TournamentScoreWrite")["value"].is_null());
    EXPECT_EQ(drive("pref TournamentUnsentScore")["value"], 0);
}

TEST_F(ScoreTournaments, TheEndPaysRanksOneToTenOnceAndTheNextEventCanBeJoined) {
    ASSERT_TRUE(scoredInTheBlast());
    const Json before = drive("state")["powers"];
    drive("clock 255700");
    ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::Won; }, 5));
    EXPECT_TRUE(blastTournament().doShowRewardScreen);
    EXPECT_EQ(blastTournament().UserRank, 1);
    EXPECT_EQ(tournamentTimer().TournamentRemainingTime, 0);
    ASSERT_EQ(starTournament().state(), ScoreTournamentState::NotWon) << "no star points: rank 13";

    EXPECT_TRUE(tournament("blast", "claim")["claimed"]);
    const Json after = drive("state")["powers"];
    EXPECT_EQ(after["1"].get<int>() - before["1"].get<int>(), 3);
    EXPECT_EQ(after["6"].get<int>() - before["6"].get<int>(), 3);
    EXPECT_EQ(slotRow("pf_TournamentSlot")["isClaim"], 1);
    EXPECT_EQ(tournament("blast", "claim")["claimed"], false) << "nothing is due any more";
    EXPECT_EQ(drive("state")["powers"], after);

    // The next event has begun by now.
    EXPECT_EQ(tournament("blast", "check")["id"], 102);
}

TEST_F(ScoreTournaments, AClaimThatTheCloudTookBeforeTheGameStoppedIsPaidAtTheResume) {
    ASSERT_TRUE(wonTheBlast());
    const Json before = drive("state")["powers"];
    // As if the claim had gone out and the game had been killed before its answer.
    drive("pref TournamentClaimDue string 101:1");
    Json claimed = slotRow("pf_TournamentSlot");
    claimed["isClaim"] = 1;
    drive("cloud put pf_TournamentSlot " + claimed.dump());
    blastTournament().ResetTournamentData();
    drive("pref TournamentId int 101\npref TournamentClaimDue string 101:1");
    drive("close");
    blastTournament().InitTournament();
    ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::None; }, 5));
    EXPECT_EQ(drive("state")["powers"]["1"].get<int>() - before["1"].get<int>(), 3) << "paid at the resume";
    EXPECT_FALSE(drive("pref TournamentClaimDue")["value"].is_string());
    blastTournament().InitTournament();
    runFor(1);
    EXPECT_EQ(drive("state")["powers"]["1"].get<int>() - before["1"].get<int>(), 3) << "and only once";

    // With no popup to have waited for the answer, the map shows the prize as claimed, once.
    ASSERT_TRUE(reachesPopup("Tournament_Winner")) << drive("state").dump();
    runFor(3);
    EXPECT_TRUE(isShown("Claimed"));
    EXPECT_EQ(textOf("txt-blastCount"), "5000");
    EXPECT_FALSE(isShown("p_CommonPopup")) << "nothing was claimed again";
    EXPECT_FALSE(drive("pref TournamentPrizeToShow")["value"].is_string()) << "shown once";
    drive("close\nwait 3");
    EXPECT_FALSE(isShown("Tournament_Winner"));
    EXPECT_EQ(drive("state")["powers"]["1"].get<int>() - before["1"].get<int>(), 3);
}

// The claim's answer comes after its tournament was reset and the next one joined: the prize is paid all the same,
// once, and the new tournament goes on.
TEST_F(ScoreTournaments, AClaimAnsweredAfterItsTournamentWasResetIsPaidOnce) {
    ASSERT_TRUE(scoredInTheBlast());
    drive("close\nclock 255700");
    ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::Won; }, 5));
    drive("close");
    const Json before = drive("state")["powers"];
    std::optional<RequestStatus> answer;
    drive("cloud delay 8");
    blastTournament().CallClaim([&](RequestStatus status) { answer = status; });
    // It goes once the claim is on the disk.
    runFrames(2);
    drive("cloud delay 0");
    blastTournament().ResetTournamentData();
    blastTournament().CheckForTournament();
    ASSERT_TRUE(runUntil([] { return blastTournament().TournamentId == 102; }, 5));
    ASSERT_FALSE(answer) << "the answer is still on its way";

    ASSERT_TRUE(runUntil([&] { return answer.has_value(); }, 8));
    EXPECT_EQ(*answer, RequestStatus::Success);
    EXPECT_EQ(drive("state")["powers"]["1"].get<int>() - before["1"].get<int>(), 3);
    EXPECT_EQ(drive("cloud rows pf_TournamentSlot Tournament_Id=101")["rows"].size(), rivals + 1);
    EXPECT_EQ(blastTournament().TournamentId, 102);
    EXPECT_TRUE(blastTournament().isTournamentStarted);
    EXPECT_FALSE(drive("pref TournamentClaimDue")["value"].is_string());
    tournament("blast", "check");
    EXPECT_EQ(drive("state")["powers"]["1"].get<int>() - before["1"].get<int>(), 3) << "and only once";
}

// A claim that the disk refuses to keep is not sent: the cloud never marks a reward claimed that a kill could make the
// device forget, and the reward stays due until the disk takes the claim.
TEST_F(ScoreTournaments, AClaimThatTheDiskRefusesIsNotSent) {
    ASSERT_TRUE(wonTheBlast());
    const std::filesystem::path obstacle = engine::dataFolder() / "preferences.xml.new";
    std::filesystem::create_directory(obstacle);
    std::optional<RequestStatus> answer;
    blastTournament().CallClaim([&](RequestStatus status) { answer = status; });
    ASSERT_TRUE(runUntil([&] { return answer.has_value(); }, 5));
    EXPECT_EQ(*answer, RequestStatus::Exception);
    EXPECT_FALSE(driver::run("wait 2")["ok"]) << "the disk refused the claim";
    EXPECT_NE(slotRow("pf_TournamentSlot")["isClaim"], 1) << "the cloud heard of a claim the disk did not keep";
    std::filesystem::remove(obstacle);
    EXPECT_TRUE(tournament("blast", "claim")["claimed"]);
    EXPECT_EQ(slotRow("pf_TournamentSlot")["isClaim"], 1);
}

// So also a claim kept before claims had marks, of a tournament that the device has left behind: it goes under a mark
// of its own only once the disk has the mark.
TEST_F(ScoreTournaments, AnUnmarkedClaimIsSentOnlyOnceTheDiskHasItsMark) {
    ASSERT_TRUE(wonTheBlast());
    blastTournament().ResetTournamentData();
    blastTournament().CheckForTournament();
    ASSERT_TRUE(runUntil([] { return blastTournament().TournamentId == 102; }, 5));
    const auto claimed = [] {
        const Json rows = drive("cloud rows pf_TournamentSlot Tournament_Id=101")["rows"];
        return std::ranges::any_of(rows, [](const Json& row) {
            return row.value("Unique_Id", "") == profile().UniqueId && row.value("isClaim", 0) == 1;
        });
    };
    drive("pref TournamentClaimDue string 101:1");
    const std::filesystem::path obstacle = engine::dataFolder() / "preferences.xml.new";
    std::filesystem::create_directory(obstacle);
    blastTournament().CheckForTournament();
    runFor(3);
    EXPECT_FALSE(claimed()) << "the cloud heard of a mark the disk did not keep";
    std::filesystem::remove(obstacle);
    blastTournament().CheckForTournament();
    EXPECT_TRUE(runUntil(claimed, 5));
}

// The network drops between the cloud's mark and its answer, or before the claim arrives: the reward stays due,
// and a later claim pays it once.
TEST_F(ScoreTournaments, AClaimThatLosesItsWayIsPaidOnceByTheNext) {
    ASSERT_TRUE(wonTheBlast());
    const Json before = drive("state")["powers"];
    for (const char* mishap : {"fail", "lose"}) {
        SCOPED_TRACE(mishap);
        drive(fmt::format("cloud {} 1 UpdateItem pf_TournamentSlot", mishap));
        EXPECT_EQ(tournament("blast", "claim")["claimed"], false);
        EXPECT_EQ(drive("state")["powers"], before);
        EXPECT_TRUE(blastTournament().doShowRewardScreen) << "still due";
    }
    EXPECT_EQ(slotRow("pf_TournamentSlot")["isClaim"], 1) << "the lost answer's claim was taken";
    EXPECT_TRUE(tournament("blast", "claim")["claimed"]);
    EXPECT_EQ(drive("state")["powers"]["1"].get<int>() - before["1"].get<int>(), 3);
    EXPECT_EQ(tournament("blast", "claim")["claimed"], false);
    EXPECT_EQ(drive("state")["powers"]["1"].get<int>() - before["1"].get<int>(), 3) << "and only once";
}

// Another device of the player's, on the same row, claimed the reward first and was paid there: this one pays nothing,
// whether it claims now or finds the row claimed at its resume with a claim of its own kept.
TEST_F(ScoreTournaments, APrizeThatAnotherDeviceClaimedIsNotPaidAgainHere) {
    ASSERT_TRUE(wonTheBlast());
    const Json before = drive("state")["powers"];
    drive("online off");
    EXPECT_EQ(tournament("blast", "claim")["claimed"], false);
    drive("online on");
    const Json kept = drive("pref TournamentClaimDue")["value"];
    ASSERT_TRUE(kept.is_string());

    Json claimed = slotRow("pf_TournamentSlot");
    claimed["isClaim"] = 1;
    claimed["ClaimedBy"] = "another-device";
    drive("cloud put pf_TournamentSlot " + claimed.dump());
    EXPECT_EQ(tournament("blast", "claim")["claimed"], false);
    EXPECT_EQ(drive("state")["powers"], before);
    EXPECT_EQ(blastTournament().state(), ScoreTournamentState::None) << "nothing is due any more";

    drive(fmt::format("pref TournamentId int 101\npref TournamentClaimDue string {}", kept.get<std::string>()));
    blastTournament().InitTournament();
    ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::None; }, 5));
    runFor(1);
    EXPECT_EQ(drive("state")["powers"], before) << "nor at the resume";
    EXPECT_FALSE(drive("pref TournamentClaimDue")["value"].is_string());
}

TEST_F(ScoreTournaments, ANewLevelWonAddsBlastPointsAndItsStarsAddStarPoints) {
    drive("close\nlevel 30\nsettle\nautoplay\nsettle");
    ASSERT_EQ(drive("board")["outcome"], "won");
    EXPECT_GT(blastTournament().TournamentTotalScore, 0);
    EXPECT_GT(starTournament().TournamentTotalScore, 0);
    EXPECT_EQ(drive("pref StarTournamentTotalScore")["value"], starTournament().TournamentTotalScore);
}

// The guest's slot rows are under the id that the account's replaces: neither league goes on under it, nor the gift
// event that the guest held.
TEST_F(ScoreTournaments, AGuestsLoginToAKnownAccountStartsBothLeaguesOver) {
    tournament("blast", "points 300");
    giftEvent().startLocalEvent();
    ASSERT_FALSE(giftEvent().lstLevelGiftDetails.empty());
    drive(R"(cloud put pf_userprofile {"Unique_Id": "local:known", "FB_Id": "bob", "LastUnlockedLevel": 50})");
    AccountLink::CheckIfUserProfileExist("bob", "1111111");
    ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::None; }, 5));
    EXPECT_EQ(starTournament().state(), ScoreTournamentState::None);
    for (const char* key : {"TournamentId", "StarTournamentId", "TournamentTotalScore"})
        EXPECT_EQ(drive(fmt::format("pref {}", key))["value"], 0) << key;
    EXPECT_TRUE(giftEvent().lstLevelGiftDetails.empty());
}

// A resume whose answer comes after the tournament was reset, as by a login that hands the device to another id, brings
// nothing of it back.
TEST_F(ScoreTournaments, ACheckAnsweredAfterAResetBringsNothingBack) {
    blastTournament().ResetTournamentData();
    drive("pref TournamentId int 101\ncloud delay 3");
    blastTournament().InitTournament();
    ASSERT_EQ(blastTournament().state(), ScoreTournamentState::Checking);
    drive("cloud delay 0");
    blastTournament().ResetTournamentData();
    runFor(5);
    EXPECT_EQ(blastTournament().state(), ScoreTournamentState::None);
    EXPECT_EQ(blastTournament().TournamentId, 0);
    EXPECT_EQ(drive("pref TournamentId")["value"], 0);
}

// A guest who won and has not been paid yet logs in to a known account: the leagues start over under the account's id,
// and the prize, whose row is the guest's, is still paid once and shown.
TEST_F(ScoreTournaments, AGuestsPrizeStillDueIsPaidAfterTheLoginToAKnownAccount) {
    ASSERT_TRUE(scoredInTheBlast());
    const std::string guest = profile().UniqueId;
    drive("close\nclock 255700");
    ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::Won; }, 5));
    drive("close");
    const Json before = drive("state")["powers"];

    drive(R"(cloud put pf_userprofile {"Unique_Id": "local:known", "FB_Id": "bob", "LastUnlockedLevel": 50})");
    AccountLink::CheckIfUserProfileExist("bob", "1111111");
    ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::None; }, 5));
    ASSERT_TRUE(runUntil([] { return profile().UniqueId == "local:known"; }, 10));
    tournament("blast", "check");
    drive("wait 2");
    EXPECT_EQ(drive("state")["powers"]["1"].get<int>() - before["1"].get<int>(), 3);
    const Json row = drive(fmt::format("cloud rows pf_TournamentSlot Unique_Id={}", guest))["rows"].at(0);
    EXPECT_EQ(row["isClaim"], 1) << row.dump();
    EXPECT_FALSE(drive("pref TournamentClaimDue")["value"].is_string());
    EXPECT_TRUE(reachesPopup("Tournament_Winner")) << drive("state").dump();
    EXPECT_TRUE(isShown("Claimed"));

    tournament("blast", "check");
    EXPECT_EQ(drive("state")["powers"]["1"].get<int>() - before["1"].get<int>(), 3) << "and only once";
}

// A guest whose tournament has ended without the device knowing who won logs in to a known account: whether the guest
// won is found out afterwards, under the guest's id, and the prize is paid once, after the cloud refused for a while.
class GuestsEndedTournament : public ScoreTournaments {
protected:
    void SetUp() override {
        ScoreTournaments::SetUp();
        ASSERT_TRUE(scoredInTheBlast());
        guest_ = profile().UniqueId;
        drive("close\ncloud fail 1000000 Query pf_TournamentSlot\nclock 255700");
        ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::Ended; }, 5));
        runFor(2);
        ASSERT_EQ(blastTournament().state(), ScoreTournamentState::Ended) << "the final list has not come";
        drive("close");
        before_ = drive("state")["powers"];
    }

    void expectPaidAfterTheLogin() {
        drive(R"(cloud put pf_userprofile {"Unique_Id": "local:known", "FB_Id": "bob", "LastUnlockedLevel": 50})");
        drive("cloud fail 1000000 GetItem pf_TournamentSlot");
        AccountLink::CheckIfUserProfileExist("bob", "1111111");
        ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::None; }, 5));
        ASSERT_TRUE(runUntil([] { return profile().UniqueId == "local:known"; }, 10));
        tournament("blast", "check");
        EXPECT_EQ(gained(), 0) << "the cloud is still out of reach";

        drive("cloud fail 0");
        tournament("blast", "check");
        drive("wait 2");
        EXPECT_EQ(gained(), 3);
        const Json row = drive(fmt::format("cloud rows pf_TournamentSlot Unique_Id={}", guest_))["rows"].at(0);
        EXPECT_EQ(row["isClaim"], 1) << row.dump();
        EXPECT_FALSE(drive("pref TournamentClaimDue")["value"].is_string());
        EXPECT_FALSE(drive("pref TournamentRankDue")["value"].is_string());
        EXPECT_TRUE(reachesPopup("Tournament_Winner")) << drive("state").dump();
        EXPECT_TRUE(isShown("Claimed"));

        tournament("blast", "check");
        EXPECT_EQ(gained(), 3) << "and only once";
    }

    int gained() { return drive("state")["powers"]["1"].get<int>() - before_["1"].get<int>(); }

    std::string guest_;
    Json before_;
};

TEST_F(GuestsEndedTournament, OneWhoseFinalListHadNotComeIsPaidAfterTheLogin) { expectPaidAfterTheLogin(); }

// The device holds the tournament as a launch left it, before its check has answered in this run.
TEST_F(GuestsEndedTournament, OneThatTheRunHadNotLookedAtYetIsPaidAfterTheLogin) {
    const Json row = slotRow("pf_TournamentSlot");
    blastTournament().ResetTournamentData();
    drive(
        fmt::format("pref TournamentId int 101\npref TournamentSlotId int 1\npref TournamentStartTime string {}\n"
                    "pref TournamentTotalScore int 5000",
                    row["StartTime"].get<std::string>()));
    ASSERT_EQ(blastTournament().state(), ScoreTournamentState::None);
    expectPaidAfterTheLogin();
}

// A guest's tournament that the run had not looked at yet and that still runs starts over under the account, as one
// that the device held running does: nothing of the guest's row is claimed.
TEST_F(ScoreTournaments, AGuestsTournamentNotLookedAtThatStillRunsStartsOverAfterTheLogin) {
    ASSERT_TRUE(scoredInTheBlast());
    const std::string guest = profile().UniqueId;
    const Json row = slotRow("pf_TournamentSlot");
    drive("close");
    blastTournament().ResetTournamentData();
    drive(
        fmt::format("pref TournamentId int 101\npref TournamentSlotId int 1\npref TournamentStartTime string {}\n"
                    "pref TournamentTotalScore int 5000",
                    row["StartTime"].get<std::string>()));
    const Json before = drive("state")["powers"];

    drive(R"(cloud put pf_userprofile {"Unique_Id": "local:known", "FB_Id": "bob", "LastUnlockedLevel": 50})");
    AccountLink::CheckIfUserProfileExist("bob", "1111111");
    ASSERT_TRUE(runUntil([] { return profile().UniqueId == "local:known"; }, 10));
    ASSERT_TRUE(drive("pref TournamentRankDue")["value"].is_string()) << "kept to be looked at";
    tournament("blast", "check");
    drive("wait 2");
    EXPECT_FALSE(drive("pref TournamentRankDue")["value"].is_string());
    EXPECT_EQ(drive(fmt::format("cloud rows pf_TournamentSlot Unique_Id={}", guest))["rows"].at(0)["isClaim"], 0);
    EXPECT_EQ(drive("state")["powers"], before);
}

// Over the booster screen of a level played before: the stars still to earn there play their tween "0".
TEST_F(ScoreTournaments, TheStarHintAnimatesTheStarsThatALevelCanStillGive) {
    drive("close");
    LevelData level;
    level.LevelStar = 1;
    StarTournament_Help::open(level);
    ASSERT_TRUE(isShown("StarTournament_Help"));
    EXPECT_EQ(textOf("txtHelp"), GetLocaleString("txt_STR_Tournament_Help3"));
    const auto playing = [](int star) {
        return Object::findActive(fmt::format("StarContent/Star_{}", star))->get<Animator>().current();
    };
    EXPECT_EQ(playing(1), "");
    EXPECT_EQ(playing(2), "0");
    EXPECT_EQ(playing(3), "0");
}

// The booster screen of a level won with one or two stars offers the hint once a tournament runs; a level whose stars
// were made up with its score, passed without a result, was never played and holds none of the player's.
TEST_F(ScoreTournaments, TheStarHintComesOverALevelPlayedBeforeAndNotOverOneMadeUp) {
    for (const auto& [madeUp, offered] : {std::pair{0, true}, {1, false}}) {
        drive(
            "record 29 2 4000\npref BoostHelpDone int 1\npref WatchVideoHelp int 1\npref Show_PreviousLevel_Help int "
            "0");
        gameData().levels.getlevelNode(29)->Substitute = madeUp;
        // The map's popups come one after another at first, each covering the map.
        for (int popup = 0; popup < 16; ++popup) {
            waitForTouch();
            try {
                drive("tap Level-29");
                break;
            } catch (const std::exception&) {
                drive("close");
            }
        }
        ASSERT_TRUE(runUntil([] { return isShown("Loading_indicator_boost"); }, 5));
        EXPECT_EQ(runUntil([] { return isShown("StarTournament_Help"); }, 4), offered) << "made up: " << madeUp;
        drive("close\nclose");
    }
}

// The star league's claim through the maker's script, which nothing in the game calls, pays on the same terms.
TEST_F(ScoreTournaments, TheStarClaimScriptMarksTheRowAndPaysOnce) {
    tournament("star", "points 500");
    ASSERT_TRUE(runUntil([] { return slotRow("pf_star_tournamentslot")["Score"] == 500; }, 5));
    drive("clock 255700");
    ASSERT_TRUE(runUntil([] { return starTournament().state() == ScoreTournamentState::Won; }, 5));
    const Json before = drive("state")["powers"];
    std::vector<RequestStatus> answers;
    const auto claim = [&] { starTournament().ClaimReward([&](RequestStatus status) { answers.push_back(status); }); };

    drive("online off");
    claim();
    ASSERT_TRUE(runUntil([&] { return answers.size() == 1; }, 5));
    EXPECT_EQ(answers[0], RequestStatus::Exception) << "a script out of reach is a failure, and nothing is paid";
    EXPECT_EQ(drive("state")["powers"], before);
    drive("online on");
    claim();
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }, 5));
    EXPECT_EQ(answers[1], RequestStatus::Success);
    EXPECT_EQ(slotRow("pf_star_tournamentslot")["isClaim"], 1);
    EXPECT_NE(drive("state")["powers"], before);
    const Json paid = drive("state")["powers"];
    claim();
    ASSERT_TRUE(runUntil([&] { return answers.size() == 3; }, 5));
    EXPECT_EQ(answers[2], RequestStatus::Exception) << "nothing is due any more";
    EXPECT_EQ(drive("state")["powers"], paid);
}

TEST_F(ScoreTournaments, AWinnersShareEndsTheBlastPopupWhileTheStarOneStays) {
    tournament("blast", "points 5000");
    tournament("star", "points 500");
    drive("clock 255700");
    ASSERT_TRUE(runUntil([] { return starTournament().state() == ScoreTournamentState::Won; }, 5));
    PostingService& service = installPostingService();

    const auto shareFrom = [](std::string_view popup) {
        drive("close");
        windows().open(fmt::format("Prefabs/Popups/{}", popup));
        drive("wait 3");
        tapButton("Bottom-Panel/btn-share");
        drive("wait 3");
    };
    shareFrom("StarTournament_Winner");
    EXPECT_EQ(service.posts, 1) << "a player not logged in is logged in first";
    EXPECT_EQ(windows().PeekWindowName(), "StarTournament_Winner");
    EXPECT_FALSE(isShown("Bottom-Panel/btn-share"));
    shareFrom("Tournament_Winner");
    EXPECT_EQ(service.posts, 2);
    EXPECT_NE(windows().PeekWindowName(), "Tournament_Winner");
    SocialClientPort::install(nullptr);
}

// A player left alone in the slot: the pinned row writes the place out and rings the player's picture; the blast
// popup loads the picture and ends the tournament at once, the star one shows its ring and ends it on closing.
TEST_F(ScoreTournaments, AClosedPopupOfAPlayerAloneRingsThePictureOnThePinnedRow) {
    ASSERT_TRUE(drive("login ann Ann")["loggedIn"]);
    FacebookHelper& facebook = FacebookHelper::Instance();
    facebook.lstServerFriendData.add({.id = facebook.MeId, .name = "Ann"});
    facebook.lstPlayingFriendLevelData.set(facebook.MeId, 30, 120);
    for (const League league : leagues) {
        ScoreTournament& held = scoreTournament(league);
        ASSERT_NE(held.TournamentId, 0);
        held.TournamentTotalScore = 70'585;
        const auto own = std::ranges::find_if(held.lstTournamentPlayersDetails,
                                              [](const RankedEntry& row) { return ScoreTournament::isOwn(row.entry); });
        ASSERT_NE(own, held.lstTournamentPlayersDetails.end());
        TournamentPlayersDetails alone = own->entry;
        alone.Score = 12'345;
        held.lstTournamentPlayersDetails = rankSlot(std::vector{alone});
        drive("close");
        const Ref<Object> popup = windows().open(held.kind().closedPopup);
        ASSERT_TRUE(popup);
        runFor(1.5f);
        const Ref<Object> board = popup->findDeep("Board");
        ASSERT_TRUE(board);
        Object& pinned = board->child("BottomPanel/PlayerDetails");
        Object& frame = pinned.child("img-frame");
        EXPECT_TRUE(frame.get<Image>().enabled());
        EXPECT_TRUE(frame.child("user-img").activeSelf());
        EXPECT_FALSE(frame.child("default-img").activeSelf());
        EXPECT_EQ(pinned.get<Text>("txt-userNumber").text(), "1.");
        EXPECT_TRUE(pinned.child("txt-userNumber").activeSelf());
        EXPECT_EQ(pinned.get<Text>("reward-panel/txt-reward").text(), "70,585");
        EXPECT_TRUE(board->findDeep("PlayerContainer")->child("badge-1").activeSelf());
        EXPECT_EQ(board->findDeep("PlayerContainer")->get<Text>("reward-panel/txt-reward").text(), "12,345");
        const FacebookImageUpdator* picture = frame.child("user-img").tryGet<FacebookImageUpdator>();
        if (league == League::Blast) {
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->Fb_Id, facebook.MeId);
            EXPECT_EQ(held.TournamentId, 0) << "the blast fill ends the tournament";
        } else {
            EXPECT_FALSE(picture) << "the star ring stands over the drawn face";
            EXPECT_TRUE(pinned.parent()->activeSelf());
            EXPECT_NE(held.TournamentId, 0);
        }
        drive("close");
        runFor(1);
        EXPECT_EQ(held.TournamentId, 0);
    }
}

// Closes the popups on top until that one comes.
bool reachPopup(std::string_view name) {
    return runUntil(
        [name] {
            if (windows().PeekWindowName() == name) return true;
            if (!windows().empty() && touchGate().isTouchAvailable()) drive("back");
            return false;
        },
        20);
}

// The rank on the own row's badge, whichever of the four badges shows it.
std::string badgeOf(const Object& row) {
    for (int badge = 1; badge <= 4; ++badge)
        if (const Object& shown = row.child(fmt::format("badge-{}", badge)); shown.activeSelf())
            return shown.get<Text>("txt-badge").text();
    return "";
}

// The list opens at the place last seen and the player's row climbs from there, a place at a time, into the top
// three, where confetti falls. A row out of sight below rank 5 is pinned under the list.
TEST_F(ScoreTournaments, TheLeaderboardClimbsAPlaceAtATimeAndPinsTheRowOutOfSightBelowFive) {
    drive("close");
    const Ref<Object> first = windows().open("Prefabs/Popups/Tournament");
    ASSERT_TRUE(runUntil([] { return isShown("Board/View/Rows/PlayerContainer"); }, 5));
    const Ref<Object> board = first->findDeep("Board");
    auto& rows = board->get<LeaderboardRows>();
    EXPECT_EQ(rows.ownRank(), rivals + 1);
    EXPECT_TRUE(board->child("BottomPanel").activeSelf()) << "the list opens at its top, rank 13 below it";
    board->get<engine::ScrollView>("View").setNormalized(0);
    runFrames(1);
    EXPECT_FALSE(board->child("BottomPanel").activeSelf()) << "the row itself is in sight";
    drive("close");

    ASSERT_TRUE(scoredInTheBlast());
    drive("pref TournamentUserRank int 13");
    const Ref<Object> popup = windows().open("Prefabs/Popups/Tournament");
    std::vector<std::string> climbed;
    Object* confetti = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            const Ref<Object> own = popup->findDeep("PlayerContainer");
            if (!own) return false;
            const std::string shown = badgeOf(*own);
            if (climbed.empty() || climbed.back() != shown) climbed.push_back(shown);
            confetti = &popup->findDeep("Board")->child("Confetti");
            EXPECT_FALSE(popup->findDeep("Board")->child("BottomPanel").activeSelf() && climbed.size() > 8)
                << "a row in the top five is never pinned";
            return confetti->activeSelf();
        },
        15));
    std::vector<std::string> places;
    for (int rank = rivals + 1; rank >= 1; --rank) places.push_back(std::to_string(rank));
    EXPECT_EQ(climbed, places);
    runFrames(2);
    EXPECT_EQ(drive("pref TournamentUserRank")["value"], 1) << "seen at its new place";
}

// The climbing row is drawn over every row that it passes, also over those that come into sight as the list follows
// it: a short window in landscape has rows made on the way, and none may cover the player's name with a rival's.
TEST_F(ScoreTournaments, TheClimbingRowStaysOverTheRowsItPassesInLandscape) {
    drive("resize 960 640\nwait 1");
    tournament("star", "points 80");
    drive("close\npref StarTournamentUserRank int 13");
    if (windows().PeekWindowName() != "StarTournament") {
        drive("close");
        windows().open("Prefabs/Popups/StarTournament");
    }
    const Ref<Object> popup = windows().PeekWindow();
    ASSERT_EQ(windows().PeekWindowName(), "StarTournament");
    int framesClimbing = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            const Ref<Object> own = popup->findDeep("PlayerContainer");
            if (!own) return false;
            const auto& rows = own->parent()->childList();
            for (int index = own->siblingIndex() + 1; index < static_cast<int>(rows.size()); ++index) {
                const Object& row = *rows[index];
                const bool overlaps = std::abs(row.position.y - own->position.y) < own->size.y;
                EXPECT_FALSE(row.activeSelf() && overlaps)
                    << row.get<Text>("txt-name").text() << " is drawn over the climbing row";
            }
            if (badgeOf(*own) != "13" && badgeOf(*own) != "2") ++framesClimbing;
            return popup->findDeep("Board")->child("Confetti").activeSelf();
        },
        15));
    EXPECT_GT(framesClimbing, 60) << "it climbed a place at a time";
    EXPECT_EQ(popup->findDeep("PlayerContainer")->get<Text>("txt-name").text(), "You");
}

// The pinned row stands inside its popup's frame, clear of the edge, and the list ends above it, in either shape of the
// window; once the own row is in sight the list takes the pinned row's room back.
TEST_F(ScoreTournaments, ThePinnedRowStandsInsideTheFrameUnderItsList) {
    for (const Vec2 window : {Vec2(1136, 640), Vec2(640, 960)}) {
        for (const char* name : {"Tournament", "StarTournament"}) {
            SCOPED_TRACE(fmt::format("{} in {} x {}", name, window.x, window.y));
            drive("close");
            Screen::setWindowSize(window);
            // The map may have opened it by itself meanwhile.
            if (windows().PeekWindowName() != name) windows().open(fmt::format("Prefabs/Popups/{}", name));
            const Ref<Object> popup = windows().PeekWindow();
            ASSERT_TRUE(runUntil([&] { return popup && popup->findDeep("PlayerContainer"); }, 5));
            runFor(1);
            Object& board = *popup->findDeep("Board");
            Object& panel = board.child("BottomPanel");
            ASSERT_TRUE(panel.activeSelf()) << "the list opens at its top, rank 13 below it";
            Object& box = *popup->findDeep("PopupBox/background");
            // The content keeps this far inside the frame's edge, as the list's well does at the sides.
            const Rect frame = screenRect(box);
            const Vec2 margin = Vec2(30, 45) * frame.size().y / box.size.y;
            const Rect inside{frame.min + margin, frame.max - margin};
            const Rect pinned = screenRect(panel);
            EXPECT_EQ(inside.intersection(pinned), pinned) << "the pinned row stands inside the frame";
            auto& view = board.get<engine::ScrollView>("View");
            EXPECT_FALSE(screenRect(view).overlaps(pinned)) << "the list ends above the pinned row";
            const float shortened = screenRect(view).size().y;
            view.setNormalized(0);
            runFrames(2);
            EXPECT_FALSE(panel.activeSelf()) << "the row itself is in sight";
            EXPECT_GE(screenRect(view).size().y, shortened + pinned.size().y - 1)
                << "the list has the pinned row's room back";
        }
    }
}

// Offline, the wait gives up with a message in the middle of the list's well, where the rows would have stood.
TEST(ScoreTournamentLeaderboard, TheOfflineMessageStandsInTheMiddleOfTheWell) {
    bootGame();
    drive("progress 40\ntutorials off\nepisode normal\nclose");
    DevicePort::local().reachable = false;
    for (const char* name : {"Tournament", "StarTournament"}) {
        SCOPED_TRACE(name);
        drive(fmt::format("close\npopup {}\nwait 16", name));
        const Ref<Object> popup = windows().PeekWindow();
        ASSERT_TRUE(popup);
        Object& message = *popup->findDeep("txtLoading");
        ASSERT_EQ(message.get<Text>().text(), LocaleText::GetLocaleString("common_msg_1"));
        EXPECT_FALSE(popup->findDeep("Spinner")->active());
        const Vec2 off = screenRect(message).centre() - screenRect(*popup->findDeep("Board")).centre();
        EXPECT_LT(glm::length(off), 2) << off.x << " " << off.y;
    }
    DevicePort::local().reachable = true;
}

// A last-seen rank below 1 or beyond the list, or a list without the player, plays no climb: the rows stand as ranked.
TEST_F(ScoreTournaments, AStoredRankOutOfTheListOrNoOwnRowPlaysNoClimb) {
    drive("close");
    for (const int stored : {0, -3, 99}) {
        drive(fmt::format("pref TournamentUserRank int {}", stored));
        // The map may have opened it by itself meanwhile.
        if (windows().PeekWindowName() != "Tournament") windows().open("Prefabs/Popups/Tournament");
        const Ref<Object> popup = windows().PeekWindow();
        ASSERT_TRUE(runUntil([&] { return popup && popup->findDeep("PlayerContainer"); }, 5)) << stored;
        runFor(3);
        ASSERT_TRUE(popup) << stored;
        EXPECT_EQ(badgeOf(*popup->findDeep("PlayerContainer")), std::to_string(rivals + 1)) << stored;
        EXPECT_FALSE(popup->findDeep("Board")->child("Confetti").activeSelf());
        drive("close\nwait 1");
    }
    std::erase_if(blastTournament().lstTournamentPlayersDetails,
                  [](const RankedEntry& row) { return ScoreTournament::isOwn(row.entry); });
    Object& board = instantiate("Tournament/Board");
    board.get<LeaderboardRows>().fill(blastTournament().lstTournamentPlayersDetails, {});
    EXPECT_FALSE(board.get<LeaderboardRows>().hasOwnRow());
    EXPECT_FALSE(board.child("BottomPanel").activeSelf());
    board.destroy();
}

// A winner popup that opens once its tournament is gone, or with no rank, closes and claims nothing.
TEST_F(ScoreTournaments, AWinnerPopupWithNothingDueClosesWithoutClaiming) {
    drive("close");
    const Json powers = drive("state")["powers"];
    const std::function<void()> spoil[] = {
        [] { blastTournament().ResetTournamentData(); },
        [] {
            blastTournament().doShowRewardScreen = true;
            blastTournament().UserRank = -1;
        },
    };
    for (const auto& before : spoil) {
        before();
        windows().open("Prefabs/Popups/Tournament_Winner");
        EXPECT_TRUE(runUntil([] { return !isShown("Tournament_Winner"); }, 0.5f));
        runFor(3);
        EXPECT_FALSE(isShown("p_CommonPopup")) << "no claim was tried";
    }
    EXPECT_EQ(drive("state")["powers"], powers);
}

// The countdown's end announces the win although a leaderboard was opened during the tournament, and a claim that
// fails tells the winner, keeps the reward due and the claim button there, and pays once it goes through.
TEST_F(ScoreTournaments, TheWinIsAnnouncedAndAFailedClaimKeepsItDue) {
    ASSERT_TRUE(scoredInTheBlast());
    drive("close");
    windows().open("Prefabs/Popups/Tournament");
    runFor(2);
    drive("close");
    EXPECT_FALSE(blastTournament().isRewardpopupViewed);
    const Json before = drive("state")["powers"];

    drive("clock 255700");
    ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::Won; }, 5));
    // The final list comes, then the map opens the leaderboard, and the winner's popup after it.
    ASSERT_TRUE(reachPopup("Tournament"));
    ASSERT_TRUE(reachPopup("Tournament_Winner"));
    drive("cloud fail 100");
    ASSERT_TRUE(runUntil([] { return isShown("p_CommonPopup"); }, 5)) << "the automatic claim fails";
    drive("cloud fail 0");
    EXPECT_EQ(blastTournament().state(), ScoreTournamentState::Won);
    EXPECT_TRUE(blastTournament().isRewardpopupViewed);
    EXPECT_EQ(drive("state")["powers"], before);
    EXPECT_EQ(slotRow("pf_TournamentSlot")["isClaim"], 0);
    pressBack();
    tapButton("btn-claim");
    ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::None; }, 5));
    EXPECT_EQ(drive("state")["powers"]["1"].get<int>() - before["1"].get<int>(), 3);
    EXPECT_EQ(slotRow("pf_TournamentSlot")["isClaim"], 1);
}

// The winner's popup claims by itself two seconds after it is first shown, and the cloud marks the claim.
TEST_F(ScoreTournaments, TheWinnerPopupClaimsTwoSecondsAfterItIsShown) {
    ASSERT_TRUE(wonTheBlast());
    // The map opens the leaderboard, and the winner's popup as that closes.
    ASSERT_TRUE(reachPopup("Tournament"));
    ASSERT_TRUE(reachPopup("Tournament_Winner"));
    const double shown = Time::now(Clock::Real);
    ASSERT_TRUE(runUntil([] { return isShown("Tournament_Winner/PopupBox/background/Loading"); }, 4));
    EXPECT_NEAR(Time::now(Clock::Real) - shown, 2, 1.5 / 60);
    // The first place's five prizes stand side by side, centred below the total.
    const Object& prizes = *Object::findActive("Tournament_Winner/PopupBox/background/ObjectsContainer");
    ASSERT_EQ(prizes.childCount(), 5);
    for (int prize = 1; prize < prizes.childCount(); ++prize)
        EXPECT_LT(prizes.child(prize - 1).worldRect().max.x, prizes.child(prize).worldRect().min.x);
    EXPECT_NEAR(prizes.child(0).worldRect().min.x + prizes.child(4).worldRect().max.x,
                2 * Object::findActive("Tournament_Winner/PopupBox/background/img-banner")->worldRect().centre().x,
                0.01f);
    ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::None; }, 5));
    EXPECT_EQ(slotRow("pf_TournamentSlot")["isClaim"], 1);
}

// The claim is paid by the controller when the cloud answers, also once the popup that made it has gone, and a
// second claim while one is out sends nothing.
TEST_F(ScoreTournaments, AClaimOutlivesItsPopupAndOnlyOneIsOut) {
    ASSERT_TRUE(wonTheBlast());
    drive("close");
    const Json before = drive("state")["powers"];
    drive("cloud delay 2\ncloud requests");
    windows().open("Prefabs/Popups/Tournament_Winner");
    runFor(2.2f);
    std::vector<RequestStatus> answers;
    blastTournament().CallClaim([&](RequestStatus status) { answers.push_back(status); });
    drive("close");
    ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::None; }, 5));
    runFor(2.5f);
    drive("cloud delay 0");
    EXPECT_EQ(drive("state")["powers"]["1"].get<int>() - before["1"].get<int>(), 3) << "paid once";
    EXPECT_TRUE(answers.empty()) << "the second claim was not sent";
    int claims = 0;
    const Json requests = drive("cloud requests")["requests"];
    for (const Json& request : requests)
        claims += request.get<std::string>().starts_with("UpdateItem pf_TournamentSlot");
    EXPECT_EQ(claims, 1);
}

// Later checks of a held tournament leave its rank as it is, while it runs and once it has ended.
TEST_F(ScoreTournaments, ALaterCheckKeepsTheRankOfTheHeldTournament) {
    tournament("blast", "points 2901");
    ASSERT_TRUE(runUntil([] { return slotRow("pf_TournamentSlot")["Score"] == 2901; }, 5));
    EXPECT_EQ(tournament("blast", "check")["rank"], 4);
    EXPECT_EQ(textOf("BlastTournamentContainer/btn-offer/RankBadge/Rank"), "#4");
    drive("clock 255700");
    ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::Won; }, 5));
    blastTournament().CheckForTournament();
    blastTournament().CheckForTournament();
    EXPECT_EQ(blastTournament().UserRank, 4);
    runFor(2);
    EXPECT_EQ(blastTournament().UserRank, 4);
    EXPECT_EQ(blastTournament().state(), ScoreTournamentState::Won);
}

// A player alone in the slot at the end has won, whatever the points.
TEST_F(ScoreTournaments, APlayerAloneInTheSlotWins) {
    Json own = slotRow("pf_TournamentSlot");
    own["SlotNo"] = 2;
    drive("cloud put pf_TournamentSlot " + own.dump());
    blastTournament().TournamentSlotId = 2;
    blastTournament().lstTournamentPlayersDetails.clear();
    drive("clock 255700");
    ASSERT_TRUE(runUntil([] { return blastTournament().state() == ScoreTournamentState::Won; }, 5));
    EXPECT_EQ(blastTournament().UserRank, 1);
    EXPECT_EQ(blastTournament().lstTournamentPlayersDetails.size(), 1u);
    EXPECT_TRUE(blastTournament().doShowRewardScreen);
}

// A slot that an operator let grow to tens of thousands of rows is merged into the list without stalling a frame.
TEST_F(ScoreTournaments, ACrowdedSlotIsListedWithoutAStall) {
    constexpr int crowd = 30000;
    const ScoreTournament& blast = blastTournament();
    for (int first = 0; first < crowd; first += static_cast<int>(TableStore::batchLimit)) {
        BatchWrites writes;
        for (int player = first; player < first + static_cast<int>(TableStore::batchLimit); ++player)
            writes["pf_TournamentSlot"].push_back({Item{{"Unique_Id", fmt::format("crowd-{}", player)},
                                                        {"Tournament_Id", std::to_string(blast.TournamentId)},
                                                        {"SlotNo", blast.TournamentSlotId},
                                                        {"StartTime", blast.TournamentStartTime},
                                                        {"UserName", "Crowd"},
                                                        {"Score", player % 1000}}});
        std::optional<BatchWriteResult> written;
        tableStore().batchWrite(std::move(writes), [&](BatchWriteResult result) { written = std::move(result); });
        ASSERT_TRUE(runUntil([&] { return written.has_value(); }, 5));
        ASSERT_TRUE(written->ok()) << faultName(written->error.fault) << written->error.message;
    }
    tournament("blast", "list");
    // Each frame's own work on its thread, which another busy program on the machine leaves as it is.
    double longestMs = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (blast.lstTournamentPlayersDetails.size() < rivals + 1u + crowd && std::chrono::steady_clock::now() < until) {
        const double start = threadCpuSeconds();
        Application::step();
        longestMs = std::max(longestMs, 1000 * (threadCpuSeconds() - start));
    }
    ASSERT_EQ(blast.lstTournamentPlayersDetails.size(), rivals + 1u + crowd);
    EXPECT_TRUE(std::ranges::is_sorted(blast.lstTournamentPlayersDetails, std::ranges::greater{},
                                       [](const RankedEntry& r) { return r.entry.Score; }));
    // A merge that searched the list once for each row took 1.4 s here; the sanitizers make every frame several
    // times slower.
#if __has_feature(address_sanitizer)
    constexpr double allowedMs = 1500;
#else
    constexpr double allowedMs = 250;
#endif
    EXPECT_LT(longestMs, allowedMs) << "the longest frame, in ms";
}

// At the very last level, with no newer levels to come, the star tournament may still be joined and the blast one not.
TEST(ScoreTournamentEntry, AtTheLastLevelOnlyTheStarTournamentIsJoined) {
    bootOnAFreshCloud();
    drive("progress 30\ntutorials off");
    profile().LastUnlockedLevel = Constants::InGameLevels;
    drive("tap btn-play");
    ASSERT_TRUE(runUntil([] { return starTournament().isTournamentStarted; }, 10));
    runFor(2);
    EXPECT_EQ(blastTournament().state(), ScoreTournamentState::None);
    EXPECT_EQ(blastTournament().TournamentId, 0);
}

// Only a tournament that was not won counts as completed, when its closed popup opens.
TEST_F(ScoreTournaments, OnlyATournamentNotWonIsCountedAsCompleted) {
    ASSERT_TRUE(scoredInTheBlast());
    drive("clock 255700");
    ASSERT_TRUE(runUntil([] { return starTournament().state() == ScoreTournamentState::NotWon; }, 5));
    ASSERT_TRUE(reachPopup("StarTournamentClosedScreen"));
    EXPECT_EQ(drive("pref StarCompleteCount")["value"], 1);
    EXPECT_TRUE(drive("pref BlastCompleteCount")["value"].is_null());
}

// The name typed is the name kept, spaces and all; fewer than two letters cannot be sent.
TEST_F(ScoreTournaments, TheNameIsStoredAsTyped) {
    drive("close");
    windows().open("Prefabs/Popups/TournamentSetName");
    waitForTouch();
    auto& field = Object::findActive("MessageText")->get<engine::TextField>();
    const auto enter = [&field](std::string text) {
        field.setValue(std::move(text));
        field.changed.raise(field.value());
    };
    enter(" a ");
    EXPECT_FALSE(Object::findActive("btn-send")->get<engine::Button>().interactable);
    enter("  Bo Puff ");
    tapButton("btn-send");
    EXPECT_EQ(PlayerCounters::GetUserName(false, false), "  Bo Puff ");
    EXPECT_EQ(starTournament().UserName, "  Bo Puff ");
    EXPECT_TRUE(runUntil([] { return slotRow("pf_star_tournamentslot")["UserName"] == "  Bo Puff "; }, 5))
        << "the star leaderboard shows it to the others";
}

// A guest who joined stands on the star leaderboard under the short id until a sign-in names them there.
TEST_F(ScoreTournaments, ASignInNamesTheGuestsStarRow) {
    const std::string shortId = DataBaseManager::GetShortUniqueId();
    ASSERT_EQ(slotRow("pf_star_tournamentslot")["UserName"], shortId);
    drive("login ann Ann\nwait 5");
    EXPECT_TRUE(runUntil([] { return slotRow("pf_star_tournamentslot")["UserName"] == "Ann"; }, 5))
        << slotRow("pf_star_tournamentslot").dump();
    EXPECT_EQ(slotRow("pf_TournamentSlot")["UserName"], shortId) << "the blast row keeps the name it was made with";
}

// A tournament that goes while its leaderboard is open takes the leaderboard with it.
TEST_F(ScoreTournaments, AResetClosesAnOpenLeaderboard) {
    drive("close");
    windows().open("Prefabs/Popups/StarTournament");
    ASSERT_TRUE(runUntil([] { return isShown("Board/View/Rows/PlayerContainer"); }, 5));
    starTournament().ResetTournamentData();
    EXPECT_TRUE(runUntil([] { return std::ranges::count(windows().names(), "StarTournament") == 0; }, 2))
        << testing::PrintToString(windows().names());
}

// The blast leaderboard cuts other players' names at twenty characters, not bytes; the star one keeps them whole.
TEST(TournamentLeaderboardRows, TheBlastBoardCutsOtherNamesAtTwentyCharacters) {
    bootGame();
    profile().UniqueId = "me";
    const std::string name = "Zoë Ångström-Łukasiewicz";
    const std::vector<RankedEntry> ranked =
        rankSlot(std::vector<TournamentPlayersDetails>{{"a", 9, name}, {"me", 1, "Me"}});
    for (const auto& [cut, shown] : {std::pair{20, std::string("Zoë Ångström-Łukasie")}, std::pair{0, name}}) {
        Object& board = instantiate("Tournament/Board");
        board.get<LeaderboardRows>().fill(ranked, {.nameCut = cut});
        EXPECT_EQ(board.findDeep("Row-1")->get<Text>("txt-name").text(), shown);
        EXPECT_EQ(board.findDeep("PlayerContainer")->get<Text>("txt-name").text(), "Me");
        board.destroy();
    }
    profile().UniqueId.clear();
}

// A crowded slot makes rows only for the places in sight, and shows each place's player as the list scrolls to it.
TEST(TournamentLeaderboardRows, ACrowdedSlotHasRowsOnlyWhereTheListIsSeen) {
    bootGame();
    profile().UniqueId = "me";
    std::vector<TournamentPlayersDetails> slot;
    for (int player = 0; player < 30'000; ++player)
        slot.push_back({fmt::format("p{}", player), 30'000 - player, fmt::format("Player {}", player)});
    slot[15'000].Unique_Id = "me";
    Object& board = instantiate("Tournament/Board");
    LeaderboardRows& rows = board.get<LeaderboardRows>();
    rows.fill(rankSlot(slot), {});
    runFrames(1);
    Object& content = board.get<engine::ScrollView>("View").content();
    EXPECT_EQ(rows.rowCount(), 30'000);
    EXPECT_LT(content.childCount(), 40);
    EXPECT_EQ(board.findDeep("Row-1")->get<Text>("txt-name").text(), "Player 0");
    EXPECT_TRUE(board.findDeep("PlayerContainer")) << "the own row is always there";
    EXPECT_LT(board.findDeep("Row-2")->worldRect().max.y, board.findDeep("Row-1")->worldRect().min.y)
        << "one below the other, clear of each other";

    board.get<engine::ScrollView>("View").setNormalized(0);
    runFrames(1);
    EXPECT_LT(content.childCount(), 40);
    EXPECT_FALSE(isShown("Row-1"));
    const Ref<Object> last = board.findDeep("Row-30000");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->get<Text>("txt-name").text(), "Player 29999");
    EXPECT_EQ(last->get<Text>("reward-panel/txt-reward").text(), "1");
    board.destroy();
    profile().UniqueId.clear();
}

// Blast and star points are for players above level 25.
TEST(ScoreTournamentEntry, OnlyPlayersAboveLevelTwentyFiveJoin) {
    bootOnAFreshCloud();
    drive("progress 25\ntutorials off");
    for (const League league : leagues) scoreTournament(league).CheckForTournament();
    runFor(2);
    EXPECT_EQ(blastTournament().state(), ScoreTournamentState::None);
    profile().LastUnlockedLevel = 26;
    for (const League league : leagues) scoreTournament(league).CheckForTournament();
    EXPECT_TRUE(
        runUntil([] { return blastTournament().isTournamentStarted && starTournament().isTournamentStarted; }, 5));
}

// What the map's button shows, as the driver sees it: the rank on it and the time under it.
std::map<std::string, std::string> leagueButton(const Json& ui) {
    std::map<std::string, std::string> shown;
    for (const Json& text : ui["texts"]) {
        const std::string path = text["path"];
        for (const char* part : {"Rank", "Label"})
            if (path.ends_with(fmt::format("BlastTournamentContainer/btn-offer/{}",
                                           part == std::string_view("Rank") ? "RankBadge/Rank" : "Tag/Label")))
                shown[part] = text["text"];
    }
    return shown;
}

// A restart an hour later: the entry is resumed without a new one, the map's button shows the rank and the time that
// is left, and the points won offline before the restart are kept and written up.
TEST(ScoreTournamentRestart, TheButtonsRankAndCountdownAndThePointsWonOfflineSurviveIt) {
    const std::filesystem::path data = engine::dataFolder() / "ann";
    const std::string cloud = "--cloud-dir " + (engine::dataFolder() / "cloud").string();
    const std::string play = "tutorials off\nwait 3\nclose\ntap btn-play\nwait 4\nclose\n";
    const std::vector<Json> before = driveProgram(
        data, "progress 30\n" + play + "league blast points 2901\nwait 2\nonline off\nleague blast points 1000\nui",
        cloud + " --now 1773140400");
    const std::map<std::string, std::string> shownBefore = leagueButton(before.back());
    EXPECT_EQ(shownBefore.at("Rank"), "#2") << "ranked on the device at once";
    EXPECT_EQ(shownBefore.at("Label").substr(0, 3), "70:");

    const std::vector<Json> after = driveProgram(
        data, play + "league blast\nui\ncloud rows pf_TournamentSlot Tournament_Id=101", cloud + " --now 1773144000");
    const Json& league = after[after.size() - 3];
    EXPECT_EQ(league["id"], 101);
    EXPECT_EQ(league["total"], 3901) << "the higher total stands";
    EXPECT_EQ(league["rank"], 2);
    const std::map<std::string, std::string> shownAfter = leagueButton(after[after.size() - 2]);
    EXPECT_EQ(shownAfter.at("Rank"), "#2");
    EXPECT_EQ(shownAfter.at("Label").substr(0, 3), "69:") << shownAfter.at("Label");
    const Json& rows = after.back()["rows"];
    EXPECT_EQ(rows.size(), rivals + 1u) << "entered once";
    EXPECT_TRUE(std::ranges::any_of(rows, [](const Json& row) { return row["Score"] == 3901; })) << rows.dump();
}

// One player on two devices of one tournament: the total is what both won, whichever device writes last, also when
// one of them won its points offline.
TEST(ScoreTournamentPlayers, OnePlayerOnTwoDevicesKeepsWhatBothWon) {
    const std::filesystem::path cloud = engine::dataFolder() / "shared-cloud";
    const std::string options = "--cloud-dir " + cloud.string();
    const std::string play = "tutorials off\nwait 3\nclose\ntap btn-play\nwait 4\nclose\n";
    const std::filesystem::path phone = engine::dataFolder() / "phone", tablet = engine::dataFolder() / "tablet";
    driveProgram(phone, "progress 30\nwait 2\nlogin alice alice\nwait 8\n" + play, options);
    const Json joined =
        driveProgram(tablet, "progress 1\nwait 3\nlogin alice alice\nwait 15\n" + play + "league blast\n", options)
            .back();
    ASSERT_EQ(joined["id"], 101) << joined.dump();
    driveProgram(tablet, play + "online off\nleague blast points 50\n", options);
    driveProgram(phone, play + "league blast points 100\nwait 3\n", options);

    for (const auto& device : {tablet, phone}) {
        SCOPED_TRACE(device.filename().string());
        EXPECT_EQ(driveProgram(device, play + "wait 3\nleague blast\n", options).back()["total"], 150);
    }
    const Json alice = cloudRows(cloud, "pf_userprofile", "FB_Id=alice").at(0);
    const Json rows = cloudRows(cloud, "pf_TournamentSlot", "Unique_Id=" + alice["Unique_Id"].get<std::string>());
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(rows[0]["Score"], 150);
}

// Two data folders on one cloud folder are two players of one slot.
TEST(ScoreTournamentPlayers, TwoPlayersOfOneCloudSeeEachOthersPoints) {
    const std::string options = "--cloud-dir " + (engine::dataFolder() / "shared-cloud").string();
    const std::string join = "progress 30\ntutorials off\nwait 3\ntap btn-play\nwait 4\n";
    driveProgram(engine::dataFolder() / "ann", join + "league blast points 4500\nwait 2", options);
    const std::vector<Json> answers = driveProgram(engine::dataFolder() / "bob", join + "league blast", options);
    ASSERT_FALSE(answers.empty());
    const Json& rows = answers.back()["rows"];
    EXPECT_EQ(rows.size(), rivals + 2u);
    EXPECT_EQ(rows[0]["score"], 4500) << rows.dump();
    EXPECT_EQ(rows[0]["rank"], 1);
    EXPECT_NE(rows[0]["id"], answers.back()["rows"].back()["id"]);
}

}  // namespace
}  // namespace puffmere
