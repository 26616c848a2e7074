// What each kind of piece does where the rules treat kinds apart, tried on a real board for every kind there is. The
// lists are written out here, apart from the sets in the code, so that a kind that leaves or joins a set fails a test.
#include "board/creatures/candy_bags.h"
#include "board/creatures/robots.h"
#include "board/creatures/walkers.h"
#include "board/destruction/blasts.h"
#include "board/destruction/hits.h"
#include "board/game_process.h"
#include "board/hazards/colour_generators.h"
#include "board/hazards/dart_attacks.h"
#include "board/hazards/sucker.h"
#include "board/hazards/webs.h"
#include "board/input/selection.h"
#include "board/input/touches.h"
#include "board/matching/butterfly_show.h"
#include "board/matching/hint.h"
#include "board/matching/move_finder.h"
#include "board/matching/runs.h"
#include "board/matching/swap_matches.h"
#include "board/model/column_scan.h"
#include "board/model/conveyors.h"
#include "board/model/piece_pool.h"
#include "board/objectives/objectives.h"
#include "board/powers/powers_fixture.h"
#include "board/powers/targets.h"
#include "board/powers/trigger.h"
#include "core/preference_keys.h"
#include "core/profile.h"

namespace puffmere {
namespace {

using enum PieceKind;
using Kinds = std::vector<PieceKind>;

// Written out as a call, so that a long list stays packed.
template <class... Kind>
Kinds kindsOf(Kind... kinds) {
    return {kinds...};
}

// Every kind, with the variant that it needs to stand on a board.
std::vector<PieceSpec> everyKind() {
    std::vector<PieceSpec> specs;
    for (int number = 0; number < pieceKindLimit; ++number) {
        if (number == 26 || number == 30) continue;
        PieceSpec spec{static_cast<PieceKind>(number), Colour::Blue};
        if (spec.kind == Bug || spec.kind == Egg) spec.variant = PieceVariant::Positive;
        specs.push_back(spec);
    }
    return specs;
}

// The kinds for which `shows` holds, each tried on a board of its own.
Kinds kindsThat(const std::function<bool(const PieceSpec&)>& shows) {
    Kinds found;
    for (const PieceSpec& spec : everyKind()) {
        SCOPED_TRACE(number(spec.kind));
        if (shows(spec)) found.push_back(spec.kind);
    }
    return found;
}

TEST(KindBehaviour, TheseShieldTheJellyOfTheirCellFromAMatch) {
    const Kinds shielding = kindsThat([](const PieceSpec& spec) {
        buildBoard("1:43 2:14");
        make(0, 0, spec);
        pointsFor([] { matchAt(0, 0); });
        return number(cellAt(0, 0)->_BlockType) == 43;
    });
    EXPECT_EQ(shielding, kindsOf(Rock, Lock, ObjB, PowerCharger, PowerBreaker));
}

// A kind as it stands on one cell of plain floor, beside a plain balloon.
bool onItsOwn(const PieceSpec& spec, const std::function<bool(BlockManager&)>& shows) {
    buildBoard(". 2");
    make(0, 0, spec);
    return shows(*cellAt(0, 0));
}

TEST(KindBehaviour, TheSwapPowerTakesThese) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        return onItsOwn(spec, [](BlockManager& cell) { return acceptsTarget(GameRewardType::Swap, cell); });
    });
    EXPECT_EQ(shown,
              kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb, ExtraTime,
                      ExtraMoves, Licorice, Rainbow, Rock, Gift, ColourBlast, Key, Ingredient, DiscoBall, Egg, Cross,
                      Teddy, Plus, CandyBag, CounterObject, Mystery, DoubleCounterBox, Plane, OpenLocker));
}

TEST(KindBehaviour, TheHammerMarksThese) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        return onItsOwn(spec, [](BlockManager& cell) { return marksAsTarget(GameRewardType::Scissor, cell); });
    });
    EXPECT_EQ(shown, kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb,
                             ExtraTime, ExtraMoves, Licorice, Rock, Gift, Key, Lock, DiscoBall, Bug, Egg, Cross, ObjB,
                             Teddy, Rocket, BalloonEater, Dart, Plus, CandyBag, NettedButterfly, BubbleFish, Robot,
                             CounterObject, ColourGenerator, Mystery, PowerCharger, PowerBreaker, Mine, Jumper,
                             BeeInJar, DoubleCounterBox, Plane, ShellGenerator, Locker, OpenLocker));
}

TEST(KindBehaviour, ThesePiecesTakeANewColour) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        return onItsOwn(spec, [](BlockManager& cell) {
            const Colour other = cell._Candy->colour == Colour::Orange ? Colour::Green : Colour::Orange;
            piecePool().changeCandyColor(cell._Candy, other);
            return cell._Candy->colour == other;
        });
    });
    EXPECT_EQ(shown, kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb,
                             ExtraTime, ExtraMoves, DoubleCounterBox));
}

TEST(KindBehaviour, ASpiderCanWebThese) {
    const auto shown = kindsThat(
        [](const PieceSpec& spec) { return onItsOwn(spec, [](BlockManager& cell) { return canAttackWeb(&cell); }); });
    EXPECT_EQ(shown,
              kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb, ExtraTime,
                      ExtraMoves, Licorice, Rainbow, Rock, Gift, ColourBlast, Key, Lock, DiscoBall, Egg, Cross, ObjB,
                      Teddy, Dart, Plus, Star, Sucker, NettedButterfly, BubbleFish, Robot, CounterObject,
                      ColourGenerator, Mystery, PowerCharger, PowerBreaker, DoubleCounterBox, Plane, OpenLocker));
}

TEST(KindBehaviour, ThreeOfTheseInARowMakeARun) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        buildBoard(". . . 2");
        for (int column = 0; column < 3; ++column) make(0, column, spec);
        return !GetAllMatchedAdjacentCandys(cellAt(0, 0)).empty();
    });
    // Licorice and rainbows join a run only where something else has started it.
    EXPECT_EQ(shown,
              kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, TimerBomb, ExtraTime, ExtraMoves,
                      Rock, Gift, Key, DiscoBall, Cross, ObjB, Teddy, Plus, CandyBag, Robot, Mystery, Plane));
}

TEST(KindBehaviour, ABlastTakesThese) {
    const Kinds byColour = kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb,
                                   ExtraTime, ExtraMoves, Licorice, Key, DiscoBall, Bug, Egg, Cross, Rocket, Plus,
                                   CounterObject, Mine, DoubleCounterBox, Plane, Locker, OpenLocker);
    const Kinds byArea = kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb,
                                 ExtraTime, ExtraMoves, Licorice, Key, DiscoBall, Bug, Egg, Cross, ObjB, Rocket,
                                 BalloonEater, Dart, Plus, BubbleFish, CounterObject, Mystery, PowerBreaker, Mine,
                                 Jumper, BeeInJar, DoubleCounterBox, Plane, ShellGenerator, Locker, OpenLocker);
    for (const auto& [mode, expected] : {std::pair{BlastMode::Area, byArea}, {BlastMode::SameColour, byColour}}) {
        const auto shown = kindsThat([mode](const PieceSpec& spec) {
            return onItsOwn(spec, [mode](BlockManager& cell) {
                CellList taken;
                pointsFor([&] { blasts().AdddToListIfValid(&cell, taken, mode, false); });
                return taken.contains(&cell);
            });
        });
        EXPECT_EQ(shown, expected) << static_cast<int>(mode);
    }
}

TEST(KindBehaviour, AnEffectOnTheWholeColourReachesThese) {
    const Kinds taken = kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb,
                                ExtraTime, ExtraMoves, Licorice, Rock, Key, DiscoBall, Cross, Plus, DoubleCounterBox);
    const Kinds converted =
        kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb, ExtraTime,
                ExtraMoves, Licorice, Rock, Key, DiscoBall, Cross, ObjB, Plus, PowerBreaker, DoubleCounterBox);
    for (const auto& [mode, expected] :
         {std::pair{kinds::takenWithColour, taken}, {kinds::convertedWithColour, converted}}) {
        const auto shown = kindsThat([mode](const PieceSpec& spec) {
            return onItsOwn(spec, [mode](BlockManager& cell) {
                return AddToListIfValidAndMatch(&cell, cell._Candy->colour, mode, cell._Candy->family);
            });
        });
        EXPECT_EQ(shown, expected);
    }
}

// A balloon above the kind, and an empty cell below it.
ColumnScan fallPast(PieceKind kind) {
    const std::vector<ColumnCell> column{
        {.piece = PieceKind::Plain}, {.piece = kind}, {.code = CellCode::Empty, .piece = std::nullopt}};
    return scanColumn(column);
}

TEST(KindBehaviour, TheseStayPutAndLetTheBalloonsAboveDropPast) {
    std::vector<PieceKind> seeThrough, stopping;
    for (const PieceSpec& spec : everyKind()) {
        const std::vector<Drop> drops = fallPast(spec.kind).drops;
        if (std::ranges::count(drops, Drop{0, 2})) seeThrough.push_back(spec.kind);
        if (drops.empty()) stopping.push_back(spec.kind);
    }
    EXPECT_EQ(seeThrough, kindsOf(Dart, Star, CandyBag, Sucker, NettedButterfly, BubbleFish, Robot, ColourGenerator,
                                  PowerCharger, Jumper, BeeInJar, ShellGenerator));
    EXPECT_EQ(stopping, kindsOf(Lock, Bug, ObjB, Rocket, BalloonEater, PowerBreaker, Mine, Locker));
}

TEST(KindBehaviour, TheQuickGuessAtAFallExpectsTheseToStay) {
    Kinds staying;
    for (const PieceSpec& spec : everyKind()) {
        const std::vector<ColumnCell> column{{.piece = spec.kind}, {.code = CellCode::Empty, .piece = std::nullopt}};
        if (!columnHasFall(column)) staying.push_back(spec.kind);
    }
    EXPECT_EQ(staying, kindsOf(Lock, Bug, ObjB, Rocket, BalloonEater, Dart, PowerCharger, PowerBreaker, Mine, Locker));
}

TEST(KindBehaviour, AnOrderOfAColourCountsThese) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        buildBoard(". 2", ordersText("0", "5"));
        make(0, 0, spec);
        objectives().UpdateCandyCounter(cellAt(0, 0), true);
        return objectives().counted(OrderId::Blue) > 0;
    });
    EXPECT_EQ(shown, kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Cross, Plus));
}

TEST(KindBehaviour, TheseBeginNoRunOfTheBalloonsBesideThem) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        buildBoard("1 1 . 2");
        make(0, 2, spec);
        return GetAllMatchedAdjacentCandys(cellAt(0, 2)).empty();
    });
    // Some of them are of another family than balloons, or of no colour, and so match no balloon anyway.
    EXPECT_EQ(shown, kindsOf(Butterfly, Licorice, Rainbow, Rock, Frog, ColourBlast, Lock, Ingredient, DiscoBall, Bug,
                             Egg, Teddy, Rocket, BalloonEater, Dart, Star, Sucker, NettedButterfly, BubbleFish,
                             CounterObject, ColourGenerator, PowerCharger, PowerBreaker, Mine, Jumper, BeeInJar,
                             DoubleCounterBox, ShellGenerator, Locker, OpenLocker));
}

// A click on the piece, on a board that waits for the player: what is left in the cell.
std::optional<PieceSpec> afterAClick(const PieceSpec& spec) {
    openBoard("1 2 3 4 5/3 4 5 1 2/5 1 2 3 4/2 3 4 5 1/4 5 1 2 3");
    make(2, 2, spec);
    runFor(1);
    click(2, 2);
    runFor(3);
    const Ref<Piece> piece = pieceAt(2, 2);
    if (!piece) return std::nullopt;
    return PieceSpec{piece->kind, piece->colour, piece->variant};
}

// The specials go off; a teddy turns into a balloon of its colour.
TEST(KindBehaviour, AClickSetsTheseOff) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        const std::optional<PieceSpec> left = afterAClick(spec);
        return !left || left->kind != spec.kind;
    });
    EXPECT_EQ(shown, kindsOf(StripeVertical, StripeHorizontal, Wrapper, Cross, Teddy, Plus));
}

TEST(KindBehaviour, TheHammerOnlyCountsTheseDown) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        openBoard("1 2 3 4 5/3 4 5 1 2/5 1 2 3 4/2 3 4 5 1/4 5 1 2 3");
        const Ref<Piece> hammered = make(2, 2, spec);
        runFor(1);
        if (!marksAsTarget(GameRewardType::Scissor, *cellAt(2, 2))) return false;
        usePower(GameRewardType::Scissor, {{2, 2}});
        return pieceAt(2, 2) == hammered && hammered->kind == spec.kind;
    });
    // Some take a hit each time; the lock, the charger and the colour generator only count down.
    EXPECT_EQ(shown, kindsOf(Lock, Bug, Egg, Rocket, BalloonEater, Dart, CandyBag, BubbleFish, ColourGenerator,
                             PowerCharger, Mine, BeeInJar, ShellGenerator));
}

// Whether the move finder sees a line to be made on a row of four: `picture`, with the kind, in orange or blue, at
// `at`.
bool findsLine(std::string_view picture, int at, PieceSpec spec) {
    buildBoard(picture);
    make(0, at, spec);
    return !findLineMoves().NormalMatchProbability.empty();
}

TEST(KindBehaviour, TheMoveFinderLinesUpTheseAroundTheSwap) {
    const auto pushedAside = kindsThat([](PieceSpec spec) {
        spec.colour = Colour::Orange;
        return findsLine("1 1 . 1", 2, spec);
    });
    EXPECT_EQ(pushedAside,
              kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb, ExtraTime,
                      ExtraMoves, Licorice, Rainbow, Rock, Gift, ColourBlast, Key, Ingredient, DiscoBall, Egg, Teddy,
                      Plus, CandyBag, Robot, CounterObject, Mystery, DoubleCounterBox, Plane, OpenLocker));
    const auto movedIn = kindsThat([](const PieceSpec& spec) { return findsLine("1 1 2 .", 3, spec); });
    EXPECT_EQ(movedIn, kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, TimerBomb, ExtraTime,
                               ExtraMoves, Gift, Key, Plus, CandyBag, Robot, Mystery, Plane));
    const auto waiting = kindsThat([](const PieceSpec& spec) {
        buildBoard(". . 2 1");
        make(0, 0, spec);
        make(0, 1, spec);
        return !findLineMoves().NormalMatchProbability.empty();
    });
    EXPECT_EQ(waiting, kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, TimerBomb, ExtraTime,
                               ExtraMoves, Gift, Key, ObjB, Plus, CandyBag, Robot, Mystery, Plane));
    // Rocks, disco balls and teddies line up with their own kind only: two wait, and a third moves in.
    const auto ownKind = kindsThat([](const PieceSpec& spec) {
        buildBoard(". . 2 .");
        for (const int column : {0, 1, 3}) make(0, column, spec);
        return !findLineMoves().NormalMatchProbability.empty();
    });
    EXPECT_EQ(ownKind, kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, TimerBomb, ExtraTime,
                               ExtraMoves, Rock, Gift, Key, DiscoBall, Teddy, Plus, CandyBag, Robot, Mystery, Plane));
}

// A move with a special: one on its own, two side by side, or a butterfly with its neighbour.
TEST(KindBehaviour, TheMoveFinderFiresTheseAloneAndCombinesThesePairs) {
    const auto alone = kindsThat([](const PieceSpec& spec) {
        buildBoard(". 2/3 4");
        make(0, 0, spec);
        return findPowerMove().has_value();
    });
    EXPECT_EQ(alone, kindsOf(StripeVertical, StripeHorizontal, Wrapper, Butterfly, Cross, Plus));
    const auto pairs = kindsThat([](const PieceSpec& spec) {
        buildBoard(". ./3 4");
        make(0, 0, spec);
        make(0, 1, spec);
        const std::optional<MatchMaker> move = findPowerMove();
        return move && move->SwapingBlock;
    });
    EXPECT_EQ(pairs, kindsOf(StripeVertical, StripeHorizontal, Wrapper, Butterfly, Plus));
    const auto partners = kindsThat([](const PieceSpec& spec) {
        buildBoard(". .");
        make(0, 0, {Butterfly});
        make(0, 1, spec);
        const std::optional<MatchMaker> move = findPowerMove();
        return move && move->SwapingBlock;
    });
    EXPECT_EQ(partners, kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb,
                                ExtraTime, ExtraMoves, Plus));
}

// The player drags the piece onto its neighbour: whether it leaves its cell on the way.
TEST(KindBehaviour, ThePlayerCanDragThese) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        openBoard("1 2 3 4 5/3 4 5 1 2/5 1 2 3 4/2 3 4 5 1/4 5 1 2 3");
        const Ref<Piece> dragged = make(2, 2, spec);
        runFor(1);
        const Vec2 home = Vec2(dragged->object().worldPosition());
        const Vec2 step = screenPosition(cellAt(2, 3)->_Block) - screenPosition(cellAt(2, 2)->_Block);
        dragFrom(2, 2, step);
        runFor(0.1f);
        return dragged && glm::distance(Vec2(dragged->object().worldPosition()), home) > 0.05f;
    });
    EXPECT_EQ(shown,
              kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb, ExtraTime,
                      ExtraMoves, Licorice, Rainbow, Rock, Gift, ColourBlast, Key, Ingredient, DiscoBall, Egg, Cross,
                      Teddy, Plus, CandyBag, Robot, CounterObject, Mystery, DoubleCounterBox, Plane, OpenLocker));
}

// Whether the piece at `piece` shows the hit of a match at `hit`: it has gone, or its numbers have moved.
// A sucker feels it only while it sucks, and is then driven off; a colour generator is marked to change colour.
bool feelsMatchAt(const PieceSpec& spec, CellPos piece, CellPos hit) {
    buildBoard("1 1 2/3 4 5");
    BlockManager* cell = cellAt(piece.row, piece.column);
    const Ref<Piece> struck = make(piece.row, piece.column, spec);
    const PieceNumbers before = struck->values;
    if (spec.kind == Sucker) sucker().suckingObject = cell;
    pointsFor([&] { cellDamage().DowngradeBlockEnergy(cellAt(hit.row, hit.column), true, HitSource::Match); });
    if (colourGenerators().affectedColorGenerator.contains(cell)) return true;
    if (spec.kind == Sucker && sucker().suckingObject != cell) return true;
    runFor(2);
    if (!struck || pieceAt(piece.row, piece.column) != struck || struck->kind != spec.kind) return true;
    const PieceNumbers& after = struck->values;
    return std::tie(after.counter, after.health, after.damage, after.layer, after.spent) !=
           std::tie(before.counter, before.health, before.damage, before.layer, before.spent);
}

TEST(KindBehaviour, TheseFeelAMatchOnTheirCellOrBesideIt) {
    const auto onItsCell = kindsThat([](const PieceSpec& spec) { return feelsMatchAt(spec, {0, 0}, {0, 0}); });
    EXPECT_EQ(onItsCell, kindsOf(Licorice, Bug, Egg, BalloonEater, Dart, Sucker, BubbleFish, Mine, DoubleCounterBox,
                                 Locker, OpenLocker));
    const auto beside = kindsThat([](const PieceSpec& spec) { return feelsMatchAt(spec, {0, 1}, {0, 0}); });
    EXPECT_EQ(beside,
              kindsOf(Licorice, Bug, Egg, BalloonEater, Dart, Sucker, NettedButterfly, BubbleFish, ColourGenerator,
                      Mine, Jumper, BeeInJar, DoubleCounterBox, ShellGenerator, Locker, OpenLocker));
}

// Destroyed in the middle of a board of plain balloons: whether it takes any of them with it.
TEST(KindBehaviour, TheseGoOffWhenDestroyed) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        buildBoard("1 2 3/4 . 5/6 7 1");
        make(1, 1, spec);
        std::vector<Ref<Piece>> around;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                if (row != 1 || column != 1) around.push_back(pieceAt(row, column));
        pointsFor([] { destroyAt(1, 1); });
        runFor(3);
        return std::ranges::any_of(around, [](const Ref<Piece>& piece) { return !piece || !piece->object().active(); });
    });
    EXPECT_EQ(shown, kindsOf(StripeVertical, StripeHorizontal, Wrapper, Butterfly, Cross, Plus));
}

// The row of the first column that holds the piece; -1 when it has left the column.
int rowOf(const Ref<Piece>& piece) {
    for (int row = 0; row < grid().TotalRowCount; ++row)
        if (pieceAt(row, 0) == piece) return row;
    return -1;
}

TEST(KindBehaviour, AConveyorCarriesThese) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        buildBoard("2/./3");
        const Ref<Piece> carried = make(1, 0, spec);
        finish(conveyors().Swipe({{Axis::Column, 0, true}}));
        return rowOf(carried) == 2;
    });
    EXPECT_EQ(shown, kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb,
                             ExtraTime, ExtraMoves, Licorice, Rainbow));
}

// A robot walks down its column towards the kind, with a balloon beyond it.
TEST(KindBehaviour, ARobotTradesPlacesWithThesePassesOverTheseAndStopsAtThese) {
    Kinds traded, passedOver, stopped;
    for (const PieceSpec& spec : everyKind()) {
        SCOPED_TRACE(number(spec.kind));
        buildBoard("115/./3");
        const Ref<Piece> robot = pieceAt(0, 0);
        make(1, 0, spec);
        finish(robots().MoveMovingObject());
        const int row = rowOf(robot);
        (row == 1 ? traded : row == 2 ? passedOver : stopped).push_back(spec.kind);
    }
    EXPECT_EQ(stopped, kindsOf(Lock, ObjB, NettedButterfly, PowerCharger, PowerBreaker));
    EXPECT_EQ(passedOver, kindsOf(Frog, Bug, Rocket, BalloonEater, Dart, Star, CandyBag, Sucker, BubbleFish,
                                  ColourGenerator, Mine, Jumper, BeeInJar, ShellGenerator, Locker));

    // At a teleport, it trades places with the kind at the other end, or waits.
    const auto teleported = kindsThat([](const PieceSpec& spec) {
        buildBoard("115 #/2 .", tag("teleportBlocks", "0_0;1_1"));
        const Ref<Piece> robot = pieceAt(0, 0);
        make(1, 1, spec);
        finish(robots().MoveMovingObject());
        return pieceAt(1, 1) == robot;
    });
    EXPECT_EQ(teleported, traded);
}

TEST(KindBehaviour, ABagSinksIntoThePlaceOfThese) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        buildBoard("98/.");
        const Ref<Piece> bag = pieceAt(0, 0);
        make(1, 0, spec);
        finish(candyBags().MoveCandyBag());
        return rowOf(bag) == 1;
    });
    EXPECT_EQ(shown,
              kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb, ExtraTime,
                      ExtraMoves, Licorice, Rainbow, Rock, Gift, ColourBlast, Key, Ingredient, DiscoBall, Egg, Cross,
                      Teddy, Plus, CounterObject, Mystery, DoubleCounterBox, Plane, OpenLocker));
}

// A frog and an eater, facing right, with the kind in front of them.
TEST(KindBehaviour, AFrogAndAnEaterEatThese) {
    const auto eatenBy = [](std::string_view picture, Routine (*walk)()) {
        return kindsThat([picture, walk](const PieceSpec& spec) {
            buildBoard(picture);
            const Ref<Piece> walker = pieceAt(0, 0);
            walker->values.direction = 4;
            make(0, 1, spec);
            finish(walk());
            return grid().GetBlockFromCandy(walker)->pos().column == 1;
        });
    };
    const Kinds eaterEats = kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb,
                                    ExtraTime, ExtraMoves, Rock, DiscoBall, Cross, Plus, Mystery);
    EXPECT_EQ(eatenBy("91 . 2 3", [] { return walkers().MoveMonster(); }), eaterEats);
    EXPECT_EQ(eatenBy("12 . 2 3", [] { return walkers().MoveRock(); }),
              kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb, ExtraTime,
                      ExtraMoves, Licorice, Rainbow, Rock, DiscoBall, Cross, Plus, Mystery, DoubleCounterBox));
}

// An eater at the right, facing right, with the kind far to its left: whether it turns to fetch the kind, first
// over a rock beside it, and then with nothing else in sight.
TEST(KindBehaviour, AnEaterHeadsForTheseFirstAndTheseNext) {
    const auto fetched = [](std::string_view picture) {
        return kindsThat([picture](const PieceSpec& spec) {
            buildBoard(picture);
            const Ref<Piece> eater = pieceAt(0, 3);
            eater->values.direction = 4;
            make(0, 0, spec);
            finish(walkers().MoveMonster());
            return grid().GetBlockFromCandy(eater)->pos().column == 2;
        });
    };
    EXPECT_EQ(fetched(". 2 3 91 11"), kindsOf(StripeVertical, StripeHorizontal, Wrapper, Butterfly));
    EXPECT_EQ(fetched(". 2 3 91 4"), kindsOf(StripeVertical, StripeHorizontal, Wrapper, Butterfly, Rock, DiscoBall));
}

TEST(KindBehaviour, AHitOnTheseFreesANettedButterflyOfTheirColour) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        buildBoard("1 1 2/3 4 5");
        const Ref<Piece> hit = make(0, 0, spec);
        const Ref<Piece> netted = make(0, 1, {NettedButterfly, hit->colour});
        const PieceNumbers before = netted->values;
        pointsFor([] { cellDamage().DowngradeBlockEnergy(cellAt(0, 0), true, HitSource::Match); });
        runFor(2);
        if (!netted || pieceAt(0, 1) != netted || netted->kind != NettedButterfly) return true;
        return std::tie(netted->values.counter, netted->values.health, netted->values.layer) !=
               std::tie(before.counter, before.health, before.layer);
    });
    // A teddy takes the level's second colour, whatever it was made with: a butterfly of that colour is freed.
    EXPECT_EQ(shown, kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, TimerBomb, ExtraTime,
                             ExtraMoves, Gift, Key, Cross, ObjB, Teddy, Plus, NettedButterfly, Plane));
}

// Goo lands on a balloon beside the kind and spreads.
TEST(KindBehaviour, GooSpreadsOverAllButThese) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        buildBoard("2 .");
        make(0, 1, spec);
        finish(generateMultipleStickyObjects(cellAt(0, 0)));
        return cellAt(0, 1)->layerKind == LayerKind::Balloons;
    });
    EXPECT_EQ(shown, kindsOf(Lock, Bug, Egg, Rocket, BalloonEater, Star, CandyBag, Robot, CounterObject, PowerCharger,
                             Locker, OpenLocker));
}

TEST(KindBehaviour, TheTriggerAllPowerFindsThese) {
    const auto shown =
        kindsThat([](const PieceSpec& spec) { return onItsOwn(spec, [](BlockManager&) { return isPowerFound(); }); });
    EXPECT_EQ(shown, kindsOf(StripeVertical, StripeHorizontal, Wrapper, Butterfly, Plus));
}

// A butterfly swapped with a pink balloon or stripe: the board darkens around its swarm, but for these.
TEST(KindBehaviour, TheseStayLitWhileButterfliesFly) {
    const auto litWith = [](PieceSpec partner) {
        return kindsThat([partner](const PieceSpec& spec) {
            buildBoard(". . 4/5 6 ./3 5 6");
            make(0, 0, {Butterfly});
            make(0, 1, partner);
            const Ref<Piece> piece = make(1, 2, spec);
            const Ref<Piece> aside = pieceAt(2, 0);
            swipe(0, 0, 0, 1);
            EXPECT_TRUE(runUntil([&] { return aside->object().opacity < 1; }, 3)) << "the board darkens";
            return piece && piece->object().opacity == 1;
        });
    };
    EXPECT_EQ(litWith({PieceKind::Plain, Colour::Pink}), kindsOf(ColourBlast, Lock, Dart, PowerCharger));
    EXPECT_EQ(litWith({StripeVertical, Colour::Pink}), kindsOf(ColourBlast, Lock, Dart));
}

// Two balloons of its colour start the run; whether the kind is the third.
TEST(KindBehaviour, TheseJoinARunThatBalloonsStart) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        buildBoard("1 1 . 2");
        make(0, 2, spec);
        return !GetAllMatchedAdjacentCandys(cellAt(0, 0)).empty();
    });
    // Rocks, disco balls and teddies line up only with their own kind.
    EXPECT_EQ(shown, kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, TimerBomb, ExtraTime,
                             ExtraMoves, Gift, Key, Cross, ObjB, Plus, CandyBag, Robot, Mystery, Plane));
}

// The kind swapped with a piece that lands in a line of two orange balloons: whether the line bursts. A cross
// combines with nothing and lets no match be looked for by itself, so the kind alone decides; a stripe is also
// resolved against the pieces that it may be swapped with, and combines with the specials.
TEST(KindBehaviour, ASwapWithTheseLooksForTheLineThatItMade) {
    const auto burstsWith = [](PieceSpec partner) {
        return kindsThat([partner](const PieceSpec& spec) {
            buildBoard(". . 4/5 2 6/7 2 4");
            make(0, 0, partner);
            make(0, 1, spec);
            const Ref<Piece> lined = pieceAt(1, 1);
            swipe(0, 0, 0, 1);
            return runUntil([&] { return pieceAt(1, 1) != lined || lined->kind != PieceKind::Plain; }, 3);
        });
    };
    EXPECT_EQ(burstsWith({Cross, Colour::Orange}),
              kindsOf(PieceKind::Plain, TimerBomb, ExtraTime, ExtraMoves, Rock, Gift, Key, Ingredient, DiscoBall, Egg,
                      Teddy, Plus, CandyBag, Robot, CounterObject, Mystery, Plane, OpenLocker));
    // An untapped butterfly turns the stripe's colour into stripes.
    EXPECT_EQ(burstsWith({StripeVertical, Colour::Orange}),
              kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb, ExtraTime,
                      ExtraMoves, Licorice, Rock, Gift, ColourBlast, Key, Ingredient, DiscoBall, Egg, Teddy, Plus,
                      CandyBag, Robot, CounterObject, Mystery, DoubleCounterBox, Plane, OpenLocker));

    // Against these, the stripe's line is the stripe's own: it bursts before any line of the player's is looked for,
    // and counts as none, so that it leaves the run of specials made in a row as it was.
    const auto resolvedAsTheStripes = kindsThat([](const PieceSpec& spec) {
        buildBoard(". . 4/5 2 6/7 2 4");
        make(0, 0, spec);
        make(0, 1, {StripeVertical, Colour::Orange});
        SwapMatches matches({cellAt(0, 0), cellAt(0, 1)});
        finish(matches.resolve());
        return matches.changedBoard() && !matches.foundRun();
    });
    EXPECT_EQ(resolvedAsTheStripes, kindsOf(PieceKind::Plain, TimerBomb, ExtraTime, ExtraMoves, Licorice, Rock, Gift,
                                            ColourBlast, Key, Ingredient, DiscoBall, Egg, Teddy, CandyBag, Robot,
                                            CounterObject, DoubleCounterBox, Plane, OpenLocker));
}

// How many bursts show when the piece is destroyed alone, on a level that collects nothing. A special that fires
// leaves a balloon, which its own blast bursts.
long burstsOnDestroying(const PieceSpec& spec) {
    const auto bursts = [] {
        return std::ranges::count_if(gameProcess()._Temp->children(), [](const Ref<Object>& effect) {
            return effect->activeSelf() && effect->name == "Burst";
        });
    };
    buildBoard(". _");
    make(0, 0, spec);
    const long before = bursts();
    pointsFor([] { destroyAt(0, 0); });
    return bursts() - before;
}

TEST(KindBehaviour, TheseBurstWhenDestroyed) {
    EXPECT_EQ(kindsThat([](const PieceSpec& spec) { return burstsOnDestroying(spec) == 1; }),
              kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb, ExtraTime,
                      ExtraMoves, Rainbow, Frog, Key, ObjB, Teddy, Star, Sucker, NettedButterfly, ColourGenerator,
                      Mystery, Jumper, BeeInJar, ShellGenerator));
    EXPECT_EQ(kindsThat([](const PieceSpec& spec) { return burstsOnDestroying(spec) == 2; }), kindsOf(Cross, Plus));
}

// Two butterflies swapped together: whether the piece in a corner is destroyed, or hit as destroyed pieces are.
TEST(KindBehaviour, TwoButterfliesTogetherWipeTheseFromTheBoard) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        // Walls keep the pieces beside it from hitting it as they go.
        buildBoard(". . 2/3 4 5/. 6 7", wall({1, 0}, {2, 0}) + wall({2, 0}, {2, 1}));
        make(0, 0, {Butterfly});
        make(0, 1, {Butterfly});
        const Ref<Piece> piece = make(2, 0, spec);
        swipe(0, 0, 0, 1);
        return runUntil([&] { return destruction().destroyedObject.contains(piece); }, 5);
    });
    EXPECT_EQ(shown,
              kindsOf(PieceKind::Plain, StripeVertical, StripeHorizontal, Wrapper, Butterfly, TimerBomb, ExtraTime,
                      ExtraMoves, Licorice, Rock, Key, DiscoBall, Cross, ObjB, BalloonEater, Dart, Plus, Mystery,
                      PowerBreaker, Mine, Jumper, BeeInJar, DoubleCounterBox, Plane, Locker, OpenLocker));
}

// On the level that teaches it, the hand shows how to tap one of these.
TEST(KindBehaviour, TheTappingHandPointsAtThese) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        buildBoard(". 2 3");
        make(0, 0, spec);
        session().LevelNo = 3;
        prefs::PowerBlastByTap.set(0);
        hint().StartHint();
        const bool pointed = static_cast<bool>(Object::findActive("handForTapPower"));
        hint().StopHint();
        return pointed;
    });
    EXPECT_EQ(shown, kindsOf(StripeVertical, StripeHorizontal, Wrapper));
}

// A second click on a selected piece lets it go, unless the click turns the piece on.
TEST(KindBehaviour, ASecondClickKeepsTheseSelected) {
    const auto shown = kindsThat([](const PieceSpec& spec) {
        return onItsOwn(spec, [](BlockManager& cell) {
            Selection selection;
            selection.AddToTappedObjects(&cell);
            selection.AddToTappedObjects(&cell);
            return holdsSwipable(&cell) && !selection.pair();
        });
    });
    EXPECT_EQ(shown, kindsOf(Butterfly, Teddy));
}

}  // namespace
}  // namespace puffmere
