/*
 * Checks which levels may start with fewer moves, how wins bring the reduction about, and how
 * losses enlarge the reward of the combo power. The counters are fed through
 * countWinForMoveReduction and countLossForMoveReduction, and their effect is read from
 * startingMoves, so the order of the calls within a test matters.
 */
#include "board/setup/move_reduction.h"
#include "core/profile.h"

#include "core/constants.h"
#include "level/late_arrivals.h"
#include "level/level_text.h"
#include "save/game_data_manager.h"
#include "services/remote_config.h"
#include "support/test.h"

namespace puffmere {
namespace {

TEST(MoveReduction, SparesLevelsWhoseNeededPiecesArriveLate) {
    const std::string robots = tag("topMovingObj", "0") + tag("topMovingObjCounter", "5");
    const std::string fish = tag("topBubbleFishCounter", "3") + tag("topBubbleFishInterval", "7");
    const std::pair<std::string, bool> cases[] = {
        {fromTopText("12", "4", "5"), true},
        {fromTopText("12", "4", "6"), false},
        {fromTopText("12", "4", ""), true},
        {fromTopText("26", "3", "7"), true},
        {fromTopText("26", "3", "7") + ordersText("24", "1"), false},
        {fromTopText("45", "9", "9") + ordersText("21", "1"), true},
        {robots + tag("topMovingObjInterval", "5/6/7"), false},
        {robots + tag("topMovingObjInterval", "9/9/6"), true},
        {fish, true},
        {fish + ordersText("38", "3"), false},
    };
    // The first two cases differ in the last argument only, 5 against 6, and that alone turns the
    // answer. Adding an order can turn it as well, as the pairs for 26 and for the fish show.
    for (const auto& [settings, eligible] : cases)
        EXPECT_EQ(CheckForMoveReduceConsideration(levelWith(settings)), eligible) << settings;
}

// The special episode always offers the combo power, without which nothing is reduced.
TEST(MoveReduction, FollowsFourUnaidedWinsAndThenStaysWithItsOwnLevel) {
    const LevelDocument level = levelWith("");
    gameData();
    session().isSpecialEpisodeOpen = true;
    session().LevelNo = session().CurrentSpecialLevelNo = 12;

    // Three wins are not enough, so the level keeps its 25 moves. The fourth, just below, makes
    // the reduction due.
    for (int win = 0; win < 3; ++win) countWinForMoveReduction({.otherVideo = true});
    EXPECT_EQ(startingMoves(level), 25);
    countWinForMoveReduction({});
    // A level with 7 moves keeps them all while the reduction is due, and the one with 25 then
    // starts with 23.
    EXPECT_EQ(startingMoves(levelWith(tag("NoOfMoves", "7"))), 7);
    EXPECT_EQ(startingMoves(level), 23);

    countWinForMoveReduction({.comboPower = true});
    prefs::isExtraMovesClaimed.set(3);
    // 25 - 2 + 3 claimed moves = 26. The claim is used up by this start, so the next has 2 - 2 =
    // 0, which is raised to 1.
    EXPECT_EQ(startingMoves(level), 26);
    EXPECT_EQ(startingMoves(levelWith(tag("NoOfMoves", "2"))), 1);

    // The map's level 12 has its own stored reduction, so the one earned in the special episode
    // does not touch it.
    session().isSpecialEpisodeOpen = false;
    EXPECT_EQ(startingMoves(level), 25);
    IntPref("12_ReducedMoves").set(2);
    EXPECT_EQ(startingMoves(level), 23);
    // A stored reduction may hold anything.
    IntPref("12_ReducedMoves").set(std::numeric_limits<int>::min());
    // 25 less the smallest int is 2147483673, more than an int holds, so the result stops at the
    // largest.
    EXPECT_EQ(startingMoves(level), std::numeric_limits<int>::max());
}

TEST(MoveReduction, TwoLossesDespiteTheComboPowerMakeItLargerUntilAWin) {
    // ComboPowerRewardedMoves is read after a start because startingMoves is what sets it.
    const auto comboMoves = [] {
        startingMoves(levelWith(""));
        return gameData().ComboPowerRewardedMoves;
    };
    countLossForMoveReduction({.comboPower = true});
    // A loss without the combo power neither counts nor clears the count: the reward is still 5
    // here and grows to 8 with the next loss that had the power.
    countLossForMoveReduction({});
    EXPECT_EQ(comboMoves(), 5);
    countLossForMoveReduction({.comboPower = true});
    EXPECT_EQ(comboMoves(), 8);
    countWinForMoveReduction({});
    EXPECT_EQ(comboMoves(), 5);

    // The operators' values may be anything.
    remoteConfig().power_combo_moves_count = std::numeric_limits<int>::max();
    countLossForMoveReduction({.comboPower = true});
    countLossForMoveReduction({.comboPower = true});
    EXPECT_EQ(comboMoves(), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace puffmere
