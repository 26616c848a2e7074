/*
 * Feeds schedule settings to small boards, sets the number of moves made by hand and runs the
 * arrival and conveyor routines directly, without playing real moves. Arrivals are read from the
 * piece lists, and the conveyor from its lights and from where a known piece stands. The last test
 * turns all these settings on together and plays real swipes on seeded boards, so that the
 * creatures meet one another.
 */
#include "board/creatures/conveyor_schedule.h"
#include "board/creatures/newcomers.h"
#include "board/matching/move_finder.h"
#include "board/model/piece_lists.h"
#include "board/objectives/moves.h"
#include "board/outcome.h"
#include "board/setup/conveyor_belts.h"
#include "engine/render/sprite.h"
#include "support/board_fixture.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// The game stores moves left, so moves made are turned round: with 30 in total, 3 made leaves 27.
// A negative number puts the counter above the total.
void setMovesMade(int made) { moves().moveCounter = moves().totalMoves - made; }

// Commas separate robots that have settings of their own, and slashes separate successive
// intervals of one of them. The edge is the prefix of each tag, as in topMovingObjCounter.
std::string robotsText(const std::string& edge, std::string_view colours, std::string_view counts,
                       std::string_view intervals, std::string_view addMoves = "") {
    const std::string name = edge + "MovingObj";
    return tag(name, colours) + tag(name + "Counter", counts) + tag(name + "Interval", intervals) +
           tag(name + "AddMove", addMoves);
}

// The move of each robot's arrival.
std::vector<int> robotArrivals(int lastMove) {
    std::vector<int> arrivals;
    for (int made = 1; made <= lastMove; ++made) {
        setMovesMade(made);
        finish(newcomers().letRobotsArrive());
        // Only the slots that are new get this move's number, and earlier ones keep theirs. If the
        // list grows from one robot to three at move 8, then 8 is added twice.
        arrivals.resize(lowestFirst(PieceKind::Robot).size(), made);
    }
    return arrivals;
}

constexpr std::string_view calmBoard = "1 2 3 4/3 4 1 2/1 2 3 4";

TEST(Newcomers, RobotsKeepToTheirSchedules) {
    // Intervals are measured in moves made, not from the last arrival. With 3/5 the first robot
    // comes at move 3 and the next at 5 and 10, the multiples of five. In the second case the
    // robot with interval 1 comes at move 1, the others at 4 and 8. A count or an interval of zero
    // brings nobody.
    const std::pair<std::string, std::vector<int>> cases[] = {
        {robotsText("top", "0", "3", "3/5"), {3, 5, 10}},
        {robotsText("top", "0,0", "2,1", "4,1"), {1, 4, 8}},
        {robotsText("top", "0,1", "0,1", "1,0"), {}},
        // One extra robot for both edges, and no more while it is there.
        {robotsText("top", "0", "5", "99", "2") + robotsText("bottom", "1", "5", "99", "2"), {3}},
    };
    for (const auto& [settings, arrivals] : cases) {
        buildBoard(calmBoard, settings);
        EXPECT_EQ(robotArrivals(15), arrivals) << settings;
    }
}

TEST(Newcomers, RobotsLandInTheFirstRowWithABalloon) {
    // From the top, the 1 in row 0 gives the place. From the bottom, row 3 holds nothing but 11,
    // so the robot goes up to the 4 in row 2.
    buildBoard("11 1/2| 3*/11 4/11 11", robotsText("top", "5", "1", "1") + robotsText("bottom", "6", "1", "1"));
    robotArrivals(1);
    EXPECT_THAT(pieceLists().movingDownObjectList, ElementsAre(pieceAt(0, 1)));
    EXPECT_THAT(pieceLists().movingUpObjectList, ElementsAre(pieceAt(2, 1)));
    EXPECT_EQ(pieceAt(0, 1)->colour, Colour::Red);
}

TEST(Newcomers, ASpiderWithoutAPlaceIsNotUsedUp) {
    buildBoard("1:43 2:43 3:43", tag("topSpiderCounter", "1") + tag("topSpiderInterval", "1"));
    finish(newcomers().letSpiderArrive());
    EXPECT_TRUE(pieceLists().spiderContainer.empty());
    cellAt(0, 0)->setCode(CellCode::Plain);
    // Two cells are freed so that a second spider would have room. The count of one is then what
    // keeps it away.
    cellAt(0, 2)->setCode(CellCode::Plain);
    for (int move = 0; move < 2; ++move) finish(newcomers().letSpiderArrive());
    EXPECT_EQ(pieceLists().spiderContainer.size(), 1u);
}

TEST(Newcomers, AnExtraFishComesOnlyToABoardWithoutOne) {
    buildBoard(calmBoard,
               tag("topBubbleFishCounter", "3") + tag("topBubbleFishInterval", "0") + tag("topBubbleFishAddMove", "1"));
    // The count would allow three and the interval is zero, so the fish comes from the extra-move
    // setting. It arrives on the second call, and while it is there the later calls add none.
    for (const std::size_t fish : {0u, 1u, 1u, 1u}) {
        finish(newcomers().letBubbleFishArrive());
        EXPECT_EQ(pieceLists().bubbleFishContainer.size(), fish);
    }
}

const std::string conveyorRow =
    tag("SwipeMode", "0") + tag("SwipeRow", tag("RowId", "0") + tag("Direction", "1") + tag("Interval", "4"));

TEST(ConveyorSchedule, CountsDownAndShiftsAlsoBelowZeroMovesMade) {
    buildBoard("1 2 3", conveyorRow);
    const Ref<Piece> first = pieceAt(0, 0);
    const auto lightsAfter = [](int made) {
        setMovesMade(made);
        finish(conveyorSchedule().takeTurn());
        runFor(0.5f);
        std::string shown;
        const Object& bar = *conveyorBelts().lights(0);
        for (const std::string number : {"1", "2", "3", "4"}) {
            // An animated light is shown as a star whether it is lit or not, since the animation
            // is tested first.
            const bool lit = bar.get<Sprite>("light" + number).sprite() == "light-enable";
            shown += bar.find("lightingAnim" + number) ? '*' : lit ? 'o' : '.';
        }
        return shown;
    };
    // In C++ -3 % 4 is -3, yet the lights must count as if it were 1. The moves -3, -2, -1 and 0
    // therefore stand for steps 1, 2, 3 and the shift itself. All four lights flash one move
    // before the row moves.
    EXPECT_EQ(lightsAfter(-3), "o...");
    EXPECT_EQ(lightsAfter(-2), "oo..");
    EXPECT_EQ(lightsAfter(-1), "****");
    EXPECT_EQ(pieceAt(0, 0), first);
    EXPECT_EQ(lightsAfter(0), "....");
    // The same piece object has moved one column on, which a comparison of colours could not
    // prove.
    EXPECT_EQ(pieceAt(0, 1), first);
}

TEST(Creatures, AllTogetherLeaveASoundBoardAfterEveryMove) {
    const std::string settings = tag("posBugMove", "2") + tag("negBugMove", "3") + tag("spiderBugMove", "1") +
                                 tag("bubbleFishMove", "2") + tag("RockCounter", "1") + tag("beetleMoveCount", "2") +
                                 tag("topSpiderCounter", "2") + tag("topSpiderInterval", "3") +
                                 tag("topBubbleFishCounter", "1") + tag("topBubbleFishInterval", "4") +
                                 robotsText("top", "-1", "2", "3") + robotsText("bottom", "2", "2", "4") +
                                 tag("teleportBlocks", "4_1;2_6") + conveyorRow;
    int played = 0;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        // Seeding before the board opens makes the refills repeatable, and the trace above names
        // the seed of a failing run.
        seedRandom(seed);
        openBoard(R"(.  98 .  .  115 .  .  .
                     .  .  51 .  .   .  .  49
                     .  .  .  .  .   52 .  .
                     12 .  .  .  .   .  .  .
                     .  .  .  95 .   .  .  91
                     .  .  .  .  .   .  .  .
                     .  84 .  .  53  .  114 .
                     .  .  .  .  .   .  .  .)",
                  settings);
        for (int move = 0; move < 8 && !outcome().levelResultCalled; ++move, ++played) {
            // Taking the first move found keeps a run repeatable. The search is made afresh each
            // time, because the cells of an earlier result may hold other pieces after settling.
            const MoveList possible = findLineMoves().NormalMatchProbability;
            if (possible.empty()) break;
            const CellPos from = possible.front().CurrentBlock->pos(), to = possible.front().SwapingBlock->pos();
            swipe(from.row, from.column, to.row, to.column);
            settle();
        }
    }
    // Four seeds of eight moves give at most 32. Levels may end early or run out of moves, so this
    // floor keeps the test from passing with hardly anything played.
    EXPECT_GT(played, 12);
}

}  // namespace
}  // namespace puffmere
