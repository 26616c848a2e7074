/*
 * Follows single pieces through the hits they take until they leave the board, with the points,
 * order counts, lists and leftover objects that result. A table of careers drives the first two
 * tests, once with direct hits and once with matches in the next cell. The remaining tests cover
 * pieces whose result depends on other state: the current step or move, locks, the level's
 * outcome, the boss or the sucker. Time is moved on where a flight or a late display must finish
 * before it can be read.
 */
#include "board/destruction/hit_sounds.h"
#include "board/destruction/mines.h"
#include "board/game_process.h"
#include "board/hazards/boss.h"
#include "board/hazards/sucker.h"
#include "board/matching/resolution.h"
#include "board/model/cascade.h"
#include "board/model/locks.h"
#include "board/model/piece_lists.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/moves.h"
#include "board/outcome.h"
#include "board/setup/level_colours.h"
#include "hits.h"

namespace puffmere {
namespace {

using enum PieceKind;
using testing::ElementsAre;

// What one kind should earn on its way off the board. The length of a list is the number of hits
// the piece takes, so a missing or extra hit shows up as well as a wrong amount.
struct Career {
    PieceSpec piece;
    std::optional<OrderId> order;
    // For each hit until it is gone, less the 25 that any hit earns. A kind without the second feels no neighbour.
    std::vector<int> direct;
    std::vector<int> beside = {};
};

// Members that are not named here keep their defaults, the colour among them.
constexpr PieceSpec varied(PieceKind kind, PieceVariant variant) { return {.kind = kind, .variant = variant}; }

// All within one move, so that the second hit on a bug or an egg scores double.
const Career careers[] = {
    {{TimerBomb}, {}, {0}},
    {{ExtraMoves}, {}, {750}},
    {varied(Licorice, PieceVariant::TwoLayers), OrderId::Licorice, {0, 500}, {0, 500}},
    {{Rock}, OrderId::Rock, {1000}},
    {{Key}, OrderId::Key, {500}},
    {{DiscoBall}, {}, {750}},
    {varied(Bug, PieceVariant::Negative), OrderId::Devil, {1000, 10000}, {1000, 10000}},
    {varied(Bug, PieceVariant::Spider), {}, {1000, 0}, {1000, 0}},
    {varied(Egg, PieceVariant::Positive), OrderId::Angel, {500, 1000, 1000, 2000}, {500, 1000, 1000, 2000}},
    {{ObjB}, OrderId::ObjB, {1000}},
    {{Teddy}, OrderId::Teddy, {500}},
    {{BalloonEater}, OrderId::BalloonEater, {500, 500, 500, 3000}, {300, 300, 300, 3000}},
    {{CandyBag}, OrderId::CandyBag, {500, 500, 5000}},
    {{BubbleFish}, OrderId::BubbleFish, {250, 250, 3500}, {250, 250, 3500}},
    {{Robot}, OrderId::Robot, {2000}},
    {{CounterObject}, {}, {2500}},
    {{PowerBreaker}, OrderId::PowerBreaker, {2500}},
    {{Jumper}, OrderId::Jumper, {500, 1500}, {250, 1250}},
    {{BeeInJar}, OrderId::Bee, {700, 700, 1200}, {500, 500, 1000}},
    {{ShellGenerator}, OrderId::ShellGenerator, {0, 300}, {0, 300}},
    {{Locker}, OrderId::Locker, {300, 500}, {150, 500}},
};

// Plays one career on the piece at (0,0), with the caller deciding how a hit is made. It returns
// nothing because ASSERT_TRUE leaves the function with a plain return.
void expectCareer(const Career& career, const std::vector<int>& points, const std::function<void()>& hit) {
    for (const int earned : points) {
        // Stops this career if the piece left too early, as later hits would strike an empty cell.
        ASSERT_TRUE(pieceAt(0, 0));
        EXPECT_EQ(pointsFor(hit), earned + 25);
        runFrames(5);
    }
    EXPECT_FALSE(pieceAt(0, 0));
    // The order rises by one when the piece is gone, however many hits that took.
    if (career.order) EXPECT_EQ(objectives().counted(*career.order), 1);
    EXPECT_TRUE(pieceLists().everyListed().empty());
    // Long enough for flights to end. After that, objects may remain under the temporary parent,
    // but none of them may be active.
    runFor(4.5f);
    expectSoundBoard();
    for (const Ref<Object>& left : gameProcess()._Temp->children()) EXPECT_FALSE(left->activeSelf()) << left->name;
}

TEST(PieceHits, EachKindTakesItsHitsAndFliesToItsOrder) {
    for (const Career& career : careers) {
        SCOPED_TRACE(number(career.piece.kind));
        // The goal of five is more than one piece can fill, so the order stays open throughout the
        // career.
        buildBoard("1 2", career.order ? ordersText(std::to_string(number(*career.order)), "5") : "");
        make(0, 0, career.piece);
        expectCareer(career, career.direct, [] { destroyAt(0, 0); });
    }
}

TEST(PieceHits, SomeKindsFeelAMatchBesideThemAndNoneNeedsAnOrder) {
    for (const Career& career : careers) {
        SCOPED_TRACE(number(career.piece.kind));
        // No order is set here, yet the career still expects the count to rise.
        buildBoard("1 2");
        make(0, 0, career.piece);
        // For kinds that feel no neighbour, the match must earn nothing. The full direct career
        // afterwards proves that it did not wear the piece either.
        if (career.beside.empty()) {
            EXPECT_EQ(pointsFor([] { matchAt(0, 1); }), 0);
            expectCareer(career, career.direct, [] { destroyAt(0, 0); });
        } else {
            expectCareer(career, career.beside, [] { matchAt(0, 1); });
        }
    }
}

TEST(PieceHits, OtherKindsScoreOnceAStepAndStay) {
    buildBoard("1 2");
    for (const PieceKind kind : {Rainbow, Frog, ColourBlast, Lock, Rocket, Star, NettedButterfly, PowerCharger}) {
        make(0, 0, {kind});
        // Two hits in one step earn a single 25, and the piece stays. The next kind is then made
        // in the same cell.
        EXPECT_EQ(pointsFor([] { destroyAt(0, 0), destroyAt(0, 0); }), 25);
        EXPECT_TRUE(cellAt(0, 0)->holds(kind));
    }
}

TEST(PieceHits, ANewMoveEndsTheDoubleScoreAndTheIngredientCombo) {
    buildBoard("1 2 3 4");
    make(0, 0, varied(Bug, PieceVariant::Negative));
    for (const int column : {1, 2, 3}) make(0, column, {Ingredient});
    // The bug's first hit pays 1000 and the ingredients 2000 and then 4000, because the combo
    // doubles. Three hits add 75.
    EXPECT_EQ(pointsFor([] { destroyAt(0, 0), destroyAt(0, 1), destroyAt(0, 2); }), 1000 + 2000 + 4000 + 75);
    moveState().closeAction();
    // With the action closed, the bug's second hit pays 5000 instead of the 10000 it earns within
    // one move, and the ingredient is back at 2000.
    EXPECT_EQ(pointsFor([] { destroyAt(0, 0), destroyAt(0, 3); }), 5000 + 2000 + 50);
}

TEST(PieceHits, AKeyGoesToTheLockOfItsColourThatIsNearestToOpening) {
    buildBoard("1 1 1 1 1");
    const Ref<Piece> far = make(0, 0, {Lock, Colour::Red}, {.value = 2});
    const Ref<Piece> near = make(0, 1, {Lock, Colour::Red}, {.value = 1});
    const Ref<Piece> other = make(0, 2, {Lock, Colour::Green}, {.value = 1});
    // The first red key opens the lock that needs one more, and the second goes to the lock that
    // needs two. The green lock keeps its count.
    for (const int column : {3, 4}) {
        make(0, column, {Key, Colour::Red});
        destroyAt(0, column);
    }
    EXPECT_THAT(locks().locksReadyToBlast, ElementsAre(near));
    EXPECT_EQ(other->values.counter, 1);
    // The number on display waits for the key to arrive, so it is read once right after the hit
    // and once 0.7 seconds later.
    EXPECT_EQ(far->values.shown, 2);
    runFor(0.7f);
    EXPECT_EQ(far->values.shown, 1);
}

TEST(PieceHits, ExtraMovesCountOnlyWhileTheLevelIsOpen) {
    buildBoard("1 1");
    for (const int column : {0, 1}) make(0, column, {ExtraMoves}, {.value = 3});
    destroyAt(0, 0);
    outcome().gameComplete = true;
    destroyAt(0, 1);
    // The first piece adds its 3 to 25. The second is destroyed after the level is complete and
    // adds nothing, otherwise this would be 31.
    EXPECT_EQ(moves().moveCounter, 28);
}

TEST(PieceHits, GrassTakesAHitForTheJumper) {
    buildBoard("1 1");
    const Ref<Piece> jumper = make(0, 0, {Jumper});
    jumper->values.layer = 1;
    // The layer takes the first hit and health stays at 2. The second hit lowers it to 1, where a
    // jumper without a layer would already be gone.
    for (const int health : {2, 1}) {
        EXPECT_EQ(pointsFor([] { destroyAt(0, 0); }), 525);
        EXPECT_EQ(jumper->values.health, health);
    }
}

TEST(PieceHits, AMineIsArmedByItsFifthHitAndChainsSidewaysOnly) {
    buildBoard("1 1 1/1 1 1");
    for (const CellPos pos : {CellPos{0, 0}, CellPos{0, 1}, CellPos{1, 2}}) make(pos.row, pos.column, {Mine});
    // The match at (1,0) reaches the mine above it, and each hit earns 150 and 25. The mine
    // becomes ready at the fifth hit, and a sixth does not list it twice.
    for (int hit = 1; hit <= 6; ++hit) {
        EXPECT_EQ(pointsFor([] { matchAt(1, 0); }), 175);
        EXPECT_EQ(resolution().readyMines.size(), hit < 5 ? 0 : 1);
    }
    // The chain runs along the row and ends with the mine it was asked about. The mine at (1,2)
    // has no mine beside it in its row, so its list is empty.
    EXPECT_THAT(getConnectedMines(cellAt(0, 0)), ElementsAre(cellAt(0, 1), cellAt(0, 0)));
    EXPECT_TRUE(getConnectedMines(cellAt(1, 2)).empty());
    runFor(1);
}

TEST(PieceHits, ABoxOpensIntoAPlaneThatCountsItsWorth) {
    buildBoard("1 2",
               ordersText("12", "20") + tag("ColorToDisplayDC", tag("ColorNoDC", "6") + tag("ColorProbDC", "100") +
                                                                    tag("ColorCountDC", "7")));
    const Ref<Piece> box = make(0, 0, {DoubleCounterBox});
    EXPECT_EQ(pointsFor([] { matchAt(0, 1); }), 275);
    // The box turns into the plane in place, so the reference taken before the hit still points to
    // it.
    EXPECT_EQ(box->kind, Plane);
    EXPECT_EQ(box->colour, Colour::Red);
    moveState().beginStep();
    // Played to its end before the count is read. The plane brings the 7 from the settings, not 1.
    finish(destruction().DestroyThisCandy(cellAt(0, 0), 0));
    EXPECT_EQ(objectives().counted(OrderId::Plane), 7);
    EXPECT_FALSE(pieceAt(0, 0));
}

TEST(PieceHits, ABoxOnALevelWithoutPlanesOpensIntoOneOfItsColoursWorthOne) {
    buildBoard("1 2", ordersText("12", "20"));
    const Ref<Piece> box = make(0, 0, {DoubleCounterBox});
    matchAt(0, 1);
    ASSERT_EQ(box->kind, Plane);
    // With no colour table the exact colour is left to the game, so the test accepts whichever of
    // the level's colours it picks.
    EXPECT_THAT(levelColours().ColorComb(), testing::Contains(box->colour));
    moveState().beginStep();
    finish(destruction().DestroyThisCandy(cellAt(0, 0), 0));
    EXPECT_EQ(objectives().counted(OrderId::Plane), 1);
}

TEST(PieceHits, DartsTakeTheirShareOfTheBossesFullHealth) {
    buildBoard("1 2", tag("Objectives", "False,False,False,False,False,False,True") + tag("bossHealth", "250") +
                          tag("bossAttackInterval", "0") + tag("ColorForBossHit", "7"));
    make(0, 0, {Dart}, {.value = 2});
    make(0, 1, varied(Dart, PieceVariant::SecondDart), {.value = 1});
    const int health = bossHealth().bossHealthCounter;
    EXPECT_EQ(pointsFor([] { destroyAt(0, 0), destroyAt(0, 1); }), 3050);
    // The first dart takes 10 and the second 6. The first was made with value 2, so it is still
    // there for another hit, which takes 10 again: the share is 4 per cent of the full 250, not of
    // what is left.
    EXPECT_EQ(health - bossHealth().bossHealthCounter, 16);
    EXPECT_EQ(pointsFor([] { destroyAt(0, 0); }), 1525);
    EXPECT_EQ(health - bossHealth().bossHealthCounter, 26);
    EXPECT_EQ(hitSounds().GetObjHitSound(true), "boss-hit-1");
}

TEST(PieceHits, NoDartIsThrownAtABeatenBoss) {
    for (const bool beaten : {false, true}) {
        openBoard("1| 2", tag("Objectives", "False,False,False,False,False,False,True") + tag("bossHealth", "250") +
                              tag("bossAttackInterval", "0") + tag("ColorForBossHit", "7"));
        boss().joker->setHealth(beaten ? 0 : 1, beaten);
        make(0, 1, {Dart}, {.value = 1});
        destroyAt(0, 1);
        runFor(3);
        // The counter drops by 10 at once in both cases. The bar follows only when a dart is
        // thrown, so against a beaten boss it stays at 250.
        EXPECT_EQ(bossHealth().bossHealthCounter, 240);
        EXPECT_EQ(bossHealth().bossHealthCounterForBar, beaten ? 250 : 240);
    }
}

TEST(PieceHits, DrivingOffTheSuckerRevivesTheBalloonsThatAreLeft) {
    buildBoard("1 2 3 4");
    make(0, 0, {Sucker});
    sucker().suckingObject = cellAt(0, 0);
    // One listed cell is emptied further down and the other is given the Sucker kind by hand. The
    // revival must pass over the empty cell and turn the remaining piece back to Plain.
    sucker().deadBalloons = {cellAt(0, 2), cellAt(0, 3)};
    pieceAt(0, 3)->kind = Sucker;
    clearCells({{0, 2}});
    matchAt(0, 1);
    EXPECT_TRUE(cellAt(0, 0)->holds(Plain));
    EXPECT_TRUE(cellAt(0, 3)->holds(Plain));
    EXPECT_EQ(sucker().suckingObject, nullptr);
}

TEST(PieceHits, ATeddyThatIsNotWaitedForTakesNoOtherPieceWithIt) {
    buildBoard("1| 4/2 5/3 6", ordersText("31", "5"));
    const Ref<Piece> above = pieceAt(0, 0);
    make(1, 0, {Teddy});
    // The teddy and the piece below it go one after the other, before anything falls. The piece
    // from row 0 must then drop two rows to the bottom and not vanish with the teddy.
    destroyAt(1, 0);
    destroyAt(2, 0);
    finish(cascade().CheckAllAffectedColumns(false, false));
    runFor(2);
    EXPECT_EQ(pieceAt(2, 0), above);
    EXPECT_TRUE(pieceAt(0, 0) && pieceAt(1, 0));
    expectSoundBoard();
}

TEST(HitSounds, RiseFiveTimesInAStep) {
    buildBoard("1 2");
    // The clip rises with each hit and a sixth hit in the same step is silent. A new step starts
    // again from the first clip.
    for (const char* clip : {"collectPunch1", "collectPunch2", "collectPunch3", "collectPunch4", "collectPunch5", ""}) {
        EXPECT_EQ(hitSounds().GetObjHitSound(true), clip);
    }
    moveState().beginStep();
    EXPECT_EQ(hitSounds().GetObjHitSound(true), "collectPunch1");
}

}  // namespace
}  // namespace puffmere
