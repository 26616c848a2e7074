/*
 * Checks how rows of the cloud's event tables become running events, and how a list of versions
 * shuts a version out. The fixture boots a game at level 40 and writes rows into the embedded
 * cloud; a fetch then reads them, and its answer arrives some frames later. For that reason the
 * tests run the game until an event has started, or let a fixed time pass where nothing may start.
 * The level tournament's manager and its preferences show the outcome.
 */
#include "tournaments/event_fetch.h"

#include "core/date_time.h"
#include "core/profile.h"
#include "events/gift/gift_event.h"
#include "support/game.h"
#include "tournaments/level/level_tournament_keys.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/tournament_check.h"
#include "tournaments/trophy_tournament_manager.h"

namespace puffmere {
namespace {

// A match must not be part of a longer number: 1.2.3 is not found in 1.2.30 or 11.2.3, nor 1.2 in
// 1.2.3. Other text around it does no harm, and an empty version is never excluded.
TEST(EventFetch, AVersionIsShutOutOnlyByItsWholeNumber) {
    const struct {
        std::string_view list, version;
        bool excluded;
    } cases[] = {
        {"1.2.3", "1.2.3", true},       {"1.0, 1.2.3;2.0", "1.2.3", true},
        {"1.2.30", "1.2.3", false},     {"11.2.3", "1.2.3", false},
        {"1.2.3", "1.2", false},        {"", "1.2.3", false},
        {"v1.2.3 beta", "1.2.3", true}, {"1.2.3", "", false},
    };
    for (const auto& [list, version, excluded] : cases)
        EXPECT_EQ(isVersionExcluded(list, version), excluded) << '"' << list << "\" " << version;
}

class EventFetchFromTheCloud : public testing::Test {
protected:
    void SetUp() override {
        bootGame();
        drive("progress 40");
    }

    // A row of the level tournaments' table, running unless its time is over.
    static void levelRow(int id, std::string_view kind, double hoursLeft = 30) {
        // The row began an hour ago and ends hoursLeft from now; -1 puts its end an hour back, so
        // it is over. A put with an Id that the table already holds takes the place of that row.
        drive(fmt::format(R"(cloud put pf_level_tournament {{"Id": {}, "EventType": "{}", "Rewards": "Coin_5", )"
                          R"("StartDate": "{}", "EndDate": "{}"}})",
                          id, kind, isoDateTimeText(utcNow() - 3600),
                          isoDateTimeText(utcNow() + static_cast<UnixTime>(hoursLeft * 3600))));
    }

    // The embedded cloud answers in a later frame.
    static bool settled() {
        // Where nothing is to start there is no change to wait for, so half a second must pass
        // before the state is worth reading.
        drive("wait 0.5");
        return true;
    }
};

TEST_F(EventFetchFromTheCloud, TheShippedRowsStartALevelATrophyAndAGiftEvent) {
    CheckForTournaments();
    // These waits are assertions, because the lines after them read what the start has stored.
    ASSERT_TRUE(runUntil([] { return levelTournament().state() == LevelTournamentState::Running; }));
    EXPECT_EQ(prefs::LevelTournamentId.get(), "1");
    ASSERT_TRUE(runUntil([] { return trophyTournament().isTrophyRunning; }));
    EXPECT_EQ(trophyTournament().CurrentTournamentDetails.reward.size(), 3U);
    EXPECT_TRUE(runUntil([] { return giftEvent().RemainingTime() > 0; }));
    EXPECT_EQ(prefs::GiftEventId.get(), "1");
}

TEST_F(EventFetchFromTheCloud, TwoRunningRowsOrAGarbledOneStartNothingAndTheNextGoodRowWorks) {
    // Row 7 joins the shipped row, whose Id is 1, so two rows are running.
    levelRow(7, "Level_10");
    GetLevelTournamentDetails();
    EXPECT_TRUE(settled());
    EXPECT_EQ(levelTournament().state(), LevelTournamentState::None) << "two rows run at once";

    // Row 7 is now over, which leaves row 1 as the one running row, and its kind is unknown.
    levelRow(7, "Level_10", -1);
    levelRow(1, "Blast");
    GetLevelTournamentDetails();
    EXPECT_TRUE(settled());
    EXPECT_EQ(levelTournament().state(), LevelTournamentState::None) << "an unknown kind";
    EXPECT_FALSE(prefs::LevelTournamentDetails.exists());

    // The same Id with a good kind starts, so the refusals before it have left nothing behind that
    // blocks a fetch.
    levelRow(1, "Level_5");
    GetLevelTournamentDetails();
    ASSERT_TRUE(runUntil([] { return levelTournament().state() == LevelTournamentState::Running; }));
    EXPECT_EQ(levelTournament().CurrentTournamentDetails.tournamentType, TournamentTypes::Level_5);

    // While it runs nothing is cleared or looked for.
    GetLevelTournamentDetails();
    EXPECT_EQ(levelTournament().state(), LevelTournamentState::Running);
}

}  // namespace
}  // namespace puffmere
