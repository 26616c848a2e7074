/*
 * Checks how boosters chosen before a level act once its board opens. A test fills chosenBoosters
 * first, because openBoard starts the level with them, and then reads the pieces, moves or boss
 * health they left. Where something must still happen before they are done, waitForBoosters runs
 * the game until none is pending.
 */
#include "board/powers/boosters.h"

#include "board/input_gate.h"
#include "board/model/piece_pool.h"
#include "board/objectives/boss_health.h"
#include "board/outcome.h"
#include "board/powers/booster_choice.h"
#include "board/powers/disco.h"
#include "layout/orientation_detector.h"
#include "powers_fixture.h"

namespace puffmere {
namespace {

using enum GameRewardType;

void waitForBoosters() {
    ASSERT_TRUE(runUntil([] { return !boosters().anyPending(); }));
    settle();
}

TEST(Boosters, PickedFreeAndTrophyBoostersAllActAndHoldThePlayerMeanwhile) {
    chosenBoosters = {.powerDataToSend = {Plusbomb, Movesplus},
                      .freePower = Bombstripe,
                      .trophyPowerDataToSend = {Bombstripe, Pluspower, Movesplus, Bombstripe, Coin}};
    openBoard(calmBoard);
    EXPECT_FALSE(boosters().anyPending()) << "the input was open for a while before they were done";
    // Three Bombstripe entries, one free and two trophies, give three stripes and three wrappers.
    // Plusbomb and Pluspower give the two pluses, and two Movesplus lift the usual 25 moves by 3
    // each to 31.
    EXPECT_EQ(countOnBoard(kinds::stripes), 3);
    EXPECT_EQ(countOnBoard({PieceKind::Wrapper}), 3);
    EXPECT_EQ(countOnBoard({PieceKind::Plus}), 2);
    EXPECT_EQ(moves().moveCounter, 31);
    EXPECT_FALSE(controller().isPowerInUse);
    EXPECT_FALSE(orientation().isHardLocked());
}

TEST(Boosters, TheStripeAndTheWrapperStandSideBySide) {
    chosenBoosters.powerDataToSend = {Bombstripe};
    // Columns 6 and 7 of the top row are the one pair of neighbouring balloons here.
    openBoard("1 # 2 # 3 # 4 5 / # 6 # 7 # 1 # # / 2| # # # # # # #");
    EXPECT_TRUE(cellAt(0, 6)->holds(kinds::triggered));
    EXPECT_TRUE(cellAt(0, 7)->holds(kinds::triggered));
}

TEST(Boosters, TheyWaitForFivePlainBalloons) {
    chosenBoosters.powerDataToSend = {Plusbomb};
    // Four balloons are plain; the fifth sits in stone until the scissors crack it.
    openBoard("1 1 2 1 # 3:14");
    EXPECT_TRUE(boosters().shouldCallBoostPowers);
    usePower(Scissor, {{0, 5}});
    waitForBoosters();
    EXPECT_EQ(countOnBoard({PieceKind::Plus}), 1);
}

TEST(Boosters, TheInputComesBackWhenTheBalloonsRunOut) {
    // These ask for 3 x 2 + 2 = 8 pieces on a board of five balloons.
    chosenBoosters.powerDataToSend = {Bombstripe, Bombstripe, Bombstripe, Plusbomb, Plusbomb};
    openBoard("1 1 2 1 3");
    EXPECT_EQ(countOnBoard(kinds::triggered), 5);
    EXPECT_TRUE(inputGate().canBeSwiped());
}

TEST(Boosters, NothingFollowsTheDartsThatBeatTheBoss) {
    chosenBoosters = {.powerDataToSend = std::vector(15, Dartboost)};
    chosenBoosters.powerDataToSend.push_back(OnFire);
    openBoard(calmBoard, bossSettings + tag("bossHealth", "100"));
    ASSERT_TRUE(runUntil([] { return outcome().levelResultCalled; }, 60));
    // Each Dartboost throws two darts of 4, so the thirteenth pair takes 100 to 100 - 104 = -4,
    // and the last two pairs and the disco never start.
    EXPECT_EQ(bossHealth().bossHealthCounter, -4);
    EXPECT_FALSE(disco().onFireOn);
}

TEST(Boosters, TwoDartsFlyAndTheDiscoFollows) {
    chosenBoosters = {.powerDataToSend = {OnFire, Dartboost}};
    openBoard(calmBoard, bossSettings + tag("bossHealth", "100"));
    waitForBoosters();
    EXPECT_EQ(bossHealth().bossHealthCounter, 92);
    EXPECT_TRUE(disco().onFireOn);
    waitForPowerToEnd();
    runFor(1);
    EXPECT_FALSE(orientation().isHardLocked());
}

}  // namespace
}  // namespace puffmere
