// What a level asks of the tournaments while none runs: the board's own answers, which it gives before anything fills
// them in, are the tournaments' answers then, so that a level plays alike with the online half or without it.
#include "board/online_play.h"

#include "tournaments/countdowns.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/score_tournament.h"

namespace puffmere {
namespace {

TEST(OnlinePlay, AnswersAsTheTournamentsDoWhileNoneRuns) {
    const OnlinePlay unfilled;
    const OnlinePlay& filled = onlinePlay();
    EXPECT_EQ(unfilled.partId(), filled.partId());
    EXPECT_EQ(unfilled.slotId(), filled.slotId());
    EXPECT_EQ(unfilled.runKind(), filled.runKind());
    EXPECT_EQ(unfilled.levelProgress(), filled.levelProgress());
    EXPECT_EQ(unfilled.isRepeatMode(), filled.isRepeatMode());
    EXPECT_EQ(unfilled.countsForTrophy(), filled.countsForTrophy());
    for (const TournamentTypes type : {TournamentTypes::Level_5, TournamentTypes::Level_10,
                                       TournamentTypes::TrophyTournament, TournamentTypes::None})
        EXPECT_EQ(unfilled.isActive(type), filled.isActive(type)) << tournamentName(type);
    for (const int level : {1, 3, 10}) EXPECT_EQ(unfilled.drawnLevel(level), filled.drawnLevel(level)) << level;
    for (const League league : {League::Blast, League::Star}) {
        EXPECT_EQ(unfilled.isTournamentStarted(league), filled.isTournamentStarted(league));
        EXPECT_EQ(unfilled.remainingTime(league), filled.remainingTime(league));
        EXPECT_EQ(unfilled.totalScore(league), filled.totalScore(league));
        EXPECT_EQ(unfilled.userRank(league), filled.userRank(league));
    }
}

// The program fills them in as it starts: what a level asks is then what the tournaments hold.
TEST(OnlinePlay, AsksTheTournamentsOnceTheProgramHasStarted) {
    LevelTournamentManager::Instance().currentPartId = 3;
    starTournamentTimer().TournamentRemainingTime = 60;
    blastTournament().UserRank = 7;
    EXPECT_EQ(onlinePlay().partId(), 3);
    EXPECT_EQ(onlinePlay().remainingTime(League::Star), 60);
    EXPECT_EQ(onlinePlay().remainingTime(League::Blast), 0);
    EXPECT_EQ(onlinePlay().userRank(League::Blast), 7);
}

}  // namespace
}  // namespace puffmere
