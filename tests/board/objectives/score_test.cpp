/*
 * Checks the path from an award to the score, the stars and the tournament totals. AddScore
 * changes the score and star count at once, while the stars in the bar light up after a flight.
 * Tests therefore read the counters directly and run the game before looking at the screen. The
 * tournament tests first set a remaining time, as their counters depend on a running tournament.
 */
#include "board/objectives/score.h"

#include "backend/cloud_player.h"
#include "board/flow/finale.h"
#include "board/flow/flow_boards.h"
#include "board/flow/hud.h"
#include "board/flow/intro.h"
#include "board/objectives/tournament_counters.h"
#include "board/powers/disco.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "support/game.h"
#include "tournaments/countdowns.h"
#include "tournaments/score_tournament.h"

namespace puffmere {
namespace {

const std::string thresholds = tag("Star", "1000,2000,3000");

// Draws the bar as text, one character per star from left to right, so two lit stars read "**.".
std::string litStars() {
    std::string lit;
    for (int number = 1; number <= 3; ++number) lit += hud().star(number).get<Image>().sprite() == "star" ? '*' : '.';
    return lit;
}

TEST(Score, AnAwardIsMultipliedShownAndNeverOverflows) {
    openBoard(quietBoard);
    disco().onFireOn = true;
    score().specialScoreMultiplier = 5;
    score().AddScore(120, cellAt(1, 1)->worldPosition(), Colour::Red);
    // 120 times the multiplier of 5 is 600, and being on fire brings a further factor of 5, which
    // makes 3000.
    EXPECT_EQ(textOf("ScoreText"), "3000");
    EXPECT_EQ(textOf("txt-score"), "3,000");
    runFor(1);
    EXPECT_FALSE(isShown("ScoreText"));

    EXPECT_EQ(giftScore(5), 125000);
    score().AddScore(giftScore(40));
    // An award this large leaves no room for multiplying or adding even in 64 bits, yet the score
    // must stop at the largest int and not wrap round.
    score().AddScore(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(score().levelScore, std::numeric_limits<int>::max());
    EXPECT_EQ(score().starsInLevel, 3);
}

TEST(Score, StarsCountAtOnceAndLightWhenTheHighestHasFlownIn) {
    openBoard(quietBoard, thresholds);
    score().AddScore(999);
    EXPECT_EQ(score().starsInLevel, 0);
    // Lands exactly on 2000, which is enough for the second star. Both stars then light together,
    // between 1.3 and 1.5 s.
    score().AddScore(1001);
    EXPECT_EQ(score().starsInLevel, 2);
    runFor(1.3f);
    EXPECT_EQ(litStars(), "...");
    runFor(0.2f);
    EXPECT_EQ(litStars(), "**.");
    EXPECT_FALSE(isShown("ScoreStar"));
}

TEST(TournamentCounters, OnlyStarsBeyondThePlayersBestCountAndNoBurstIsLeftBehind) {
    openBoard(quietBoard, thresholds);
    starTournamentTimer().TournamentRemainingTime = 100;
    intro().previousLevelStars = 1;
    // The first star was won before and brings nothing. The second and third bring 5 each.
    for (const int points : {0, 5, 10}) {
        score().AddScore(1000);
        runFor(1.5f);
        EXPECT_EQ(tournamentCounters().StarTournamentCounter, points);
        EXPECT_FALSE(isShown("ScoreStar"));
    }
    // Moves left can lift the 10 points from the stars, but not past 15: 2 moves change nothing,
    // 14 give 14, and 40 give 15.
    for (const auto& [movesLeft, points] : {std::pair{2, 10}, {14, 14}, {15, 15}, {40, 15}}) {
        finale().moveCounterStarTournament = movesLeft;
        tournamentCounters().CallForUpdateGameplayStarEventScore(true);
        EXPECT_EQ(tournamentCounters().StarTournamentCounter, points);
    }
}

// The star tournament's star flies from the board to the bar's star, about its size, never over the whole board.
TEST(TournamentCounters, TheStarTournamentsStarFliesStarSizedToTheBar) {
    openBoard(quietBoard, thresholds);
    starTournamentTimer().TournamentRemainingTime = 100;
    score().AddScore(1000);
    // By now the star is on its way. Half a second later it should have the bar star's place and
    // nearly its size.
    runFor(1.9f);
    const Ref<Object> star = Object::findActive("StarFlight/animStar");
    ASSERT_TRUE(star);
    const float barStar = screenRect(hud().star(1)).size().x;
    EXPECT_LT(screenRect(star).size().x, 3 * barStar);
    runFor(0.5f);
    EXPECT_NEAR(screenRect(star).size().x, barStar, barStar / 2);
    EXPECT_LT(glm::distance(screenRect(star).centre(), screenRect(hud().star(1)).centre()), barStar);
}

// Its path is the straight way from where it shows to where it lands, never a swing off the screen.
TEST(TournamentCounters, TheStarTournamentsStarFliesStraight) {
    openBoard(quietBoard, thresholds);
    starTournamentTimer().TournamentRemainingTime = 100;
    score().AddScore(1000);
    std::vector<Vec2> path;
    // Samples one point per frame while the star exists. The frame limit ends the loop if it never
    // shows, and the size check below then fails before the path is used.
    for (int frame = 0; frame < 600 && path.size() < 200; ++frame) {
        runFrames(1);
        if (const Ref<Object> star = Object::findActive("StarFlight/animStar"))
            path.push_back(screenRect(star).centre());
    }
    ASSERT_GT(path.size(), 10U);
    const Vec2 from = path.front();
    const Vec2 to = path.back();
    const Vec2 along = glm::normalize(to - from);
    // A twentieth of the path's length, not a measured star. A 400 pixel flight allows 400 / 20 /
    // 4 = 5 pixels off the line.
    const float barStar = glm::distance(from, to) / 20;
    for (const Vec2 at : path) {
        const Vec2 off = at - from;
        // With a direction of length one, this cross product is the distance from the straight
        // line.
        EXPECT_LT(std::abs(off.x * along.y - off.y * along.x), barStar / 4)
            << "off the line at " << at.x << "," << at.y;
    }
}

TEST(TournamentCounters, BlastsAddToTheRunningTotalUntilTheLevelIsComplete) {
    // The board alone: no sync with the cloud starts the cloud's running tournament over the one set here.
    cloudSync().AWSSync = false;
    blastTournament().isTournamentStarted = true;
    blastTournament().TournamentTotalScore = 120;
    tournamentTimer().TournamentRemainingTime = 100;
    openBoard(quietBoard);
    for (const float points : {1.f, 1.f, 2.5f}) EXPECT_TRUE(tournamentCounters().addBlastPoints(points));
    // 120 + 1 + 1 + 2.5 is 124.5, shown as a whole number.
    EXPECT_EQ(textOf("TournamentProgress/Score"), "124");
    outcome().gameComplete = true;
    EXPECT_FALSE(tournamentCounters().addBlastPoints(1));
}

}  // namespace
}  // namespace puffmere
