/*
 * Feeds small documents to parseLevel and checks what it refuses, with the element it names, and
 * what it makes of the documents it takes: defaults, counts taken from the board, and lists filled
 * up to the number of pieces that need them. Most tests go through levelWith and compare parts of
 * the resulting LevelDocument; those on refusals call parseLevel inside a lambda and compare the
 * start of the message. The last tests skip the parser and look straight at the tables that turn
 * ids into pieces and cells, and at the bird shapes. Positions are row, then column, from 0.
 */
#include "level/level_parser.h"

#include "level/bird_shapes.h"
#include "level/level_text.h"
#include "level/objective_targets.h"
#include "support/test.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using Cells = std::vector<CellPos>;

// Usable as it stands only where no other Objectives comes before it in the document, because the
// first element of a name counts.
const std::string bossLevel =
    tag("Objectives", "True,True,False,False,False,True,True,True") + tag("bossAttackInterval", "3");

template <class Id>
std::vector<float> percentsOf(const WeightedList<Id>& list) {
    std::vector<float> percents;
    percents.reserve(list.entries.size());
    for (const auto& entry : list.entries) percents.push_back(entry.percent);
    return percents;
}

TEST(LevelParser, RefusesWhatCannotBePlayedAndNamesTheElement) {
    // Lacks Block2Col on purpose: one case leaves it out and the next gives it as 4, one past the
    // last column of the plain board.
    const std::string wall =
        tag("Block1Row", "0") + tag("Block1Col", "0") + tag("Block2Row", "0") + tag("IsBreakable", "true");
    // Each case pairs a document with how its message must start, so a bare element name accepts
    // whatever reason follows. Bracketed numbers count from 1: BlockTag[2] is the second row. The
    // teleport loops lead from the foot of a column back to its head, once directly and once by
    // way of a second column. The posAreaWidth of 2147483647 is the largest 32-bit int, so adding
    // the start of 1 to it would overflow, and the area must still be refused.
    const std::pair<std::string, std::string> cases[] = {
        {"", "not XML"},
        {"<Level><Star>", "not XML"},
        {"<Level/>", "BlockTag: is missing"},
        {tag("Level", tag("BlockTag", "46")), "NoOfColors: is missing"},
        {levelText("", "46,46/46"), "BlockTag[2]"},
        {levelText("", "46,/46,"), "BlockTag[1]"},
        {levelText("", "46/48"), "BlockTag[2]"},
        {levelText("", "53"), "BlockTag[1]"},
        {levelText("", "-1"), "BlockTag[1]"},
        {levelText("", "46", "1,2"), "CandyTag[1]"},
        {levelText("", "46", "1/2"), "CandyTag[2]"},
        {levelText("", "0", "x"), "CandyTag[1]"},
        {levelText(tag("Star", "1,2")), "Star"},
        {levelText(tag("NoOfMoves", "99999999999")), "NoOfMoves"},
        {levelText(tag("Mode", "moves")), "TotalTime: is missing"},
        {levelText(tag("Mode", "Time") + tag("TotalTime", "0")), "TotalTime"},
        {levelText(tag("Objectives", "True,False")), "Objectives"},
        {levelText(tag("Objectives", "True,False,1")), "Objectives"},
        {levelText(tag("Objectives", "False,False,True")), "Orders/No: is missing"},
        {levelText(ordersText("1,2", "5")), "Orders/Counts"},
        {levelText(bossLevel + tag("bossHealth", "0")), "bossHealth"},
        {levelText(bossLevel + tag("bossHealth", "50") + tag("bossSurprise", "1")), "bossSurpriseProb"},
        {levelText(fromTopText("1,2", "1,1", "3")), "FromTop/Interval"},
        {levelText(fromTopText("12,47", "1,1", "3,3", tag("Counter", "5"))), "FromTop/Counter"},
        {levelText(tag("SwipeRow", tag("RowId", "4") + tag("Direction", "0") + tag("Interval", "1"))),
         "SwipeRow/RowId"},
        {levelText(tag("SwipeCol", tag("ColId", "0,1") + tag("Direction", "0") + tag("Interval", "1,1"))),
         "SwipeCol/Direction"},
        {levelText(tag("topMovingObj", "1,2") + tag("topMovingObjCounter", "1")), "topMovingObjCounter"},
        {levelText(tag("Stick", wall)), "Stick[1]/Block2Col"},
        {levelText(tag("Stick", wall + tag("Block2Col", "4"))), "Stick[1]"},
        {levelText(tag("teleportBlocks", "0_0;4_0")), "teleportBlocks"},
        {levelText(tag("teleportBlocks", "3_0;0_0")), "teleportBlocks: the teleports form a loop"},
        {levelText(tag("teleportBlocks", "3_0;0_1;3_1;0_0")), "teleportBlocks: the teleports form a loop"},
        {levelText(placedText("Ring", "4", "0", "101", "0")), "RingBlockX"},
        {levelText(placedText("Ring", "0", "0", "104", "0")), "RingSizeRow"},
        {levelText(placedText("Ring", "0,2", "0,2", "101", "0,0")), "RingSizeRow"},
        {levelText(placedText("Princess", "0", "0", "101", "0")), "PrincessSizeRow"},
        {levelText(birdsText("0", "0", "26", "1")), "PrincessSizeRow"},
        {levelText(birdsText("3", "0", "102", "0")), "PrincessSizeRow: bird 2 needs"},
        {levelText(tag("GummyBlockX", "2") + tag("GummyBlockY", "0") + tag("GummyId", "2")), "GummyBlockX"},
        {levelText(tag("posAreaX", "0") + tag("posAreaY", "1") + tag("posAreaWidth", "2147483647") +
                   tag("posAreaHeight", "1")),
         "posAreaX"},
        {levelText(tag("SurprisePowerList", "1,12") + tag("SurprisePowerProb", "-1,-1")), "SurprisePowerList"},
        {levelText(tag("IngredientExitCol", "4")), "IngredientExitCol"},
        {levelText(tag("LockCounter", "0"), plainCells, "35"), "LockCounter"},
        {levelText(tag("NegBugSurprise", "28") + tag("NegBugSurpriseProb", "-1") + tag("redLockCount", "0")),
         "redLockCount"},
        {levelText(tag("shellG_OnCount", "3") + tag("shellG_ThrowCnt", "1") + tag("shellG_shellPro", "70")),
         "shellG_shellPro"},
        {levelText(tag("ColorToDisplay", tag("ProbCount", "9") + tag("Probability", "0,0"))),
         "ColorToDisplay/Probability[1]: lets no colour fall"},
        {levelText(ordersText("1,2", "5,-1")), "Orders/Counts: holds a count below 0"},
        {levelText("", "46/46/46/46/46/46/46/46/46/46"), "BlockTag[10]: is one row more"},
        {levelText("", "46,46,46,46,46,46,46,46,46,46"), "BlockTag[1]: has 10 cells, more"},
        {levelText(tag("onfireCondition", "1")), "totalMatchForOnFire"},
    };
    for (const auto& [text, expected] : cases) {
        // ThrowsMessage needs something it can call, hence the lambda; the document is printed
        // because many cases expect the same element.
        EXPECT_THAT([&] { parseLevel(text, "Level-7.xml"); },
                    testing::ThrowsMessage<LevelError>(testing::StartsWith("Level-7.xml: " + expected)))
            << text;
    }
}

// A board comes to rest only with three colours falling, in every window: fewer are refused, and the window is named
// by its weights, or by its end move where it has none. The colours of the board's balloons fall in every window, as
// far as the weights leave them a share. Three or more are taken however uneven: their new balloons are calmed as a
// cascade goes on.
TEST(LevelParser, RefusesAWindowThatLetsFewerThanThreeColoursFall) {
    // Puts a Blue and an Orange balloon on the board, which then join every window that has a
    // share left.
    const std::string_view twoFixedColours = "1,2";
    // Weights are percentages, and a -1 or a board colour lives on what the others leave. With 40
    // and 60 nothing is left for the board's Orange, so two colours remain; 200 likewise starves
    // both -1 entries. Where two ends have just one set of weights, the second window has the
    // board's two colours alone and is named by ProbCount.
    const std::pair<std::string, std::string> refused[] = {
        {levelText(coloursText("0", {"40,0,60,0,0,0,0"})),
         "ColorToDisplay/Probability[1]: lets only Blue and Purple fall, where a board needs 3 colours to come to "
         "rest"},
        {levelText(coloursText("0", {"-1,-1"})), "ColorToDisplay/Probability[1]: lets only Blue and Orange fall"},
        {levelText(coloursText("9", {"100"})), "ColorToDisplay/Probability[1]: lets only Blue fall"},
        {levelText(coloursText("9", {"200,-1,-1"})), "ColorToDisplay/Probability[1]: lets only Blue fall"},
        {levelText(coloursText("9", {"40,0,60"}), plainCells, twoFixedColours),
         "ColorToDisplay/Probability[1]: lets only Blue and Purple fall"},
        {levelText(coloursText("9,20", {"40,30,30", "0,50,0,50"})),
         "ColorToDisplay/Probability[2]: lets only Orange and Yellow fall"},
        {levelText(coloursText("9,20", {"40,30,30"}), plainCells, twoFixedColours),
         "ColorToDisplay/ProbCount: lets only Blue and Orange fall"},
        {levelText(tag("ColorToDisplay", tag("ColorNo", "3,1") + tag("ColorProb", "60,40"))),
         "ColorToDisplay/ColorProb: lets only Blue and Purple fall"},
    };
    for (const auto& [text, expected] : refused) {
        EXPECT_THAT([&] { parseLevel(text, "Level-7.xml"); },
                    testing::ThrowsMessage<LevelError>(testing::StartsWith("Level-7.xml: " + expected)))
            << text;
    }

    // These sit just on the other side of the cases above. Weights of 40 and 30 leave 30 for the
    // board's Orange, which makes three colours, and in the short form 60 and 30 leave 10 for the
    // colours not listed. A second window without weights passes here because its end, 5, comes
    // before the first one's 9.
    const std::string accepted[] = {
        levelText(coloursText("1,16", {"0,0,0,34,33,33,0", "-1,0,0,-1,-1,-1,0"})),
        levelText(coloursText("9,5", {"40,30,30", "0"})),
        levelText(coloursText("9", {"40,0,30"}), plainCells, twoFixedColours),
        levelText(coloursText("9", {"50,17,17,16"})),
        levelText(coloursText("0", {"90,5,5"})),
        levelText(coloursText("0", {"80,10,10"})),
        levelText(coloursText("0", {"97,1,1,1"})),
        levelText(tag("ColorToDisplay", tag("ColorNo", "3,1") + tag("ColorProb", "60,30"))),
        levelText(tag("ColorToDisplay", tag("ColorNo", "3,1") + tag("ColorProb", "30,30"))),
        levelText(""),
    };
    for (const std::string& text : accepted) EXPECT_NO_THROW(parseLevel(text, "Level-7.xml")) << text;
}

TEST(LevelParser, ReadsGridsAtAnyDepthAndFillsInDefaults) {
    // The nested BlockTag comes first in the document and so becomes row 0, with "0,47" as row 1.
    // Blanks and a plus sign around a cell's number do no harm.
    const LevelDocument level =
        levelWith(tag("Block", tag("Inner", tag("BlockTag", " 3 ,+43"))) + tag("Star", "1000,0,5000,7"), "0,47", "55");
    EXPECT_EQ(level.board.rows, 2);
    EXPECT_EQ(level.board.at({0, 0}).code, CellCode::Stone4DoubleJelly);
    EXPECT_EQ(pieceOf(level.board.at({0, 0}).piece), (PieceSpec{PieceKind::StripeHorizontal, Colour::Blue}));
    // Row 1 has no CandyTag at all, and its cell falls back to Random.
    EXPECT_EQ(level.board.at({1, 1}).piece, PieceCode::Random);
    EXPECT_EQ(level.goals.totalJelly, 3);
    EXPECT_EQ(level.goals.totalStone, 4);
    // A star target of 0 is replaced by a default, here 30000 for the second star, and the fourth
    // value is dropped.
    EXPECT_THAT(level.general.starTarget, ElementsAre(1000, 30000, 5000));
    // With no exit columns named, each column's lowest open cell serves: column 0 ends at row 0
    // because (1,0) is a gap.
    EXPECT_EQ(level.board.ingExit, (Cells{{0, 0}, {1, 1}}));
    EXPECT_THAT(level.board.robotExitsBottom, IsEmpty());
    EXPECT_TRUE(level.surprises.planes.empty());
}

TEST(LevelParser, TheFirstBossDisplacesEveryOtherObjectiveButItsBirdsStayOnTheBoard) {
    // Order matters here: this Objectives stands ahead of those inside bossLevel and birdsText, so
    // its eight flags are the ones read, and bossLevel adds only its attack interval.
    const LevelDocument level =
        levelWith(tag("Objectives", "True,True,False,False,True,True,True,True") + bossLevel + tag("bossHealth", "80") +
                  tag("ColorForBossHit", "1,3,4,6") + birdsText("0", "0", "101", "0"));
    ObjectiveFlags onlyBoss;
    onlyBoss[Objective::Boss1] = true;
    EXPECT_EQ(level.goals.objectives, onlyBoss);

    std::vector<std::string> slots;
    for (const ObjectiveTarget& target : objectiveTargets(level)) slots.push_back(slotName(target));
    // Four colours are listed for the boss, but the slots hold the first three, followed by the
    // bird.
    EXPECT_THAT(slots, ElementsAre("img-gameobjective-1", "img-gameobjective-3", "img-gameobjective-4", "ObjPrincess"));
    EXPECT_EQ(objectiveIcon(objectiveTargets(level)[1], {}), "Candy_3");
    EXPECT_THAT(previewTargets(level), IsEmpty());
}

TEST(LevelParser, OpenOrdersAskForWhatIsReallyOnTheBoard) {
    // The second mine stands on a cell that takes no piece.
    const LevelDocument level =
        levelWith(tag("Objectives", "False,True,True") + ordersText("9,7,0,34", "0,1,0,0"), "43,47,20,38", "20,20");
    // A count of 0 asks for all there are: the mine's becomes 1, the one that can be collected,
    // while Blue and Cloud stay at 0. The jam keeps its written 1 even though the board has two
    // such cells, which is what the preview shows below.
    EXPECT_THAT(level.goals.orders, ElementsAre(OrderSetup{OrderId::Mine, 1}, OrderSetup{OrderId::Jam, 1},
                                                OrderSetup{OrderId::Blue, 0}, OrderSetup{OrderId::Cloud, 0}));
    const auto count = [](int value) { return Field(&ObjectiveTarget::count, value); };
    EXPECT_THAT(objectiveTargets(level), ElementsAre(count(1), count(1), count(1), count(0)));
    EXPECT_THAT(previewTargets(level), ElementsAre(count(1), count(1), count(2), count(0))) << "both jam cells";
}

// The previews count on the board what an order can ask for there, whatever the document says; the level screen
// counts only where the document asks for all with a 0. A level tournament's preview keeps the balloon eaters' count.
TEST(LevelParser, ThePreviewsShowTheBoardsCountOfJamWhereTheDocumentSaysOtherwise) {
    const LevelDocument level = levelWith(ordersText("7,2,15", "12,30,4"), "18,46,46,46", "1,2,91,3");
    const auto counts = [](const std::vector<ObjectiveTarget>& targets) {
        std::vector<int> shown;
        for (const ObjectiveTarget& target : targets) shown.push_back(target.count);
        return shown;
    };
    // Jam drops from the written 12 to the single jam cell, and the last order from 4 to the one
    // eater on the board; the middle order keeps its 30. For an event level the last one stays at
    // 4.
    EXPECT_THAT(counts(previewTargets(level)), ElementsAre(1, 30, 1));
    EXPECT_THAT(counts(previewTargets(level, PreviewOf::EventLevel)), ElementsAre(1, 30, 4));
    EXPECT_THAT(counts(objectiveTargets(level)), ElementsAre(12, 30, 4));
}

TEST(LevelParser, RingsAndBirdsTakeOverTheirCellsWithoutAddingStone) {
    // DoubleLayer stands before birdsText because that helper writes its own False, and the first
    // one counts. The x in the corner is no number, but the ring placed there takes the cell over,
    // so the document is still accepted.
    const LevelDocument level =
        levelWith(tag("DoubleLayer", "True") + placedText("Ring", "0", "0", "102", "0") +
                      birdsText("1,2", "1,3", "1012,101", "0,0") + tag("PrincessFlip", "True,True"),
                  "x,3,46,46/46,46,46,46/46,46,46,46/29,46,46,46");
    EXPECT_EQ(level.cages.rings.at(0).health, 11);
    EXPECT_EQ(level.cages.birds.at(0).cells, (Cells{{1, 2}, {2, 1}, {2, 2}}));
    EXPECT_EQ(level.cages.birds.at(1).cells, (Cells{{2, 3}, {3, 3}}));
    // PrincessFlip says True for both birds, yet only the second is mirrored: the flag alone does
    // not decide it, the bird's shape has a say too.
    EXPECT_FALSE(level.cages.birds.at(0).mirrored);
    EXPECT_TRUE(level.cages.birds.at(1).mirrored);
    EXPECT_EQ(level.board.at({0, 1}).code, CellCode::EmptyStone1);
    EXPECT_EQ(level.board.at({2, 2}).code, CellCode::EmptyStone2);
    // Both stones belong to the cell written as 29, the one cell that is neither plain nor under a
    // ring or a bird. Counting the covered cells as well would make the goal too high.
    EXPECT_EQ(level.goals.totalStone, 2);
    EXPECT_EQ(level.goals.totalJelly, 0);
}

TEST(LevelParser, PieceValuesFillUpEachInTheirOwnWay) {
    const PieceValues values =
        levelWith(tag("LockCounter", "4,7") + tag("colorGeneratorCount", "2,4") + tag("onBoardReverseIds", "2, 3") +
                      tag("powerChargerPowers", "2") + tag("DartCounter", "junk") + tag("shellG_OnCount", "3") +
                      tag("shellG_ThrowCnt", "2,9") + tag("shellG_shellPro", "x/40"),
                  "46,46,0,46/46,46,46,46/46,46,46,46", "35,36,41,122/123,128,115,116/121,136,142,28")
            .pieceValues;
    // Three pieces need a value but two are written: the lock list is topped up with 1, whereas
    // the colour generators below repeat their last value, 4.
    EXPECT_THAT(values.LockCountList, ElementsAre(4, 7, 1));
    EXPECT_THAT(values.ColorGeneratorCountList, ElementsAre(2, 4, 4));
    // The ids count from 1, so 2 marks the second object. The 3 has a blank before it and marks
    // nothing, unlike the cells of a BlockTag row, where blanks are allowed.
    EXPECT_THAT(values.movingObjectOnBoardReverse, ElementsAre(0, 1, 0));
    EXPECT_THAT(values.PowerChargerPowerList, ElementsAre(2));
    EXPECT_THAT(values.surprisePowerCountList, IsEmpty());
    // There is one generator, so the 9 of "2,9" is left over. Its two chances are parted by a
    // slash; the x is unusable and becomes 50, and the 40 is kept.
    EXPECT_THAT(values.shellGenerators, ElementsAre(testing::FieldsAre(3, 2, 50, 40)));
}

TEST(LevelParser, SchedulesSurviveUnusableValues) {
    // Commas part the entries and slashes the numbers within one entry, so the four intervals are
    // "0", an empty one, "2/100" and "x".
    const LevelDocument level =
        levelWith(fromTopText("47,3,12,50", "1,1,3,1", "0,,2/100,x", tag("Counter", "100,5/100")) +
                  tag("bottomMovingObj", "2,5") + tag("bottomMovingObjCounter", "3,1") +
                  tag("bottomMovingObjInterval", "4,2/6") + tag("bottomMovingObjAddMove", "7"));
    EXPECT_THAT(level.fromTop.entries, testing::SizeIs(4));
    // Only the third entry, recognised by its count of 3, has a usable interval; the other three
    // load without error and are not due.
    for (const FromTopEntry& entry : level.fromTop.entries) EXPECT_EQ(entry.interval.isDueAt(12), entry.count == 3);

    EXPECT_EQ(level.fromTop.counters.at(0).values.current(), 100);
    // A copy, because take() moves the series on and the level is const. Once the series is used
    // up, its last number repeats: 5, 100, 100.
    NumberSeries counter = level.fromTop.counters.at(1).values;
    for (const int expected : {5, 100, 100}) EXPECT_EQ(counter.take(), expected);

    // bottomMovingObjAddMove has one value for two objects, and the second gets 0 instead of a
    // repeat of the 7.
    EXPECT_THAT(level.creatures.bottomMovingObj,
                ElementsAre(testing::FieldsAre(3, NumberSeries{{4}}, 7, Colour::Purple),
                            testing::FieldsAre(1, NumberSeries{{2, 6}}, 0, Colour::Red)));
}

TEST(LevelParser, WhatLiesOnAPlusCellIsNotAskedFor) {
    // The plus piece, 92, lies on the cell written as 3, so the jelly and stone of that cell are
    // left out and both totals come from the 13 alone.
    const ObjectiveSettings goals = levelWith("", "3,13", "92,0").goals;
    EXPECT_EQ(goals.totalJelly, 1);
    EXPECT_EQ(goals.totalStone, 1);
}

TEST(LevelParser, ExitsSkipGapsJamSourcesPlusCellsAndTeleports) {
    // The lowest open cell is hunted column by column: column 0 ends in a gap, column 1 in a 2 and
    // column 2 in a plus cell, so each of them moves up to row 1. Column 4 has no open cell.
    const BoardLayout board = levelWith(tag("teleportBlocks", "2_3;0_0;1_1") + tag("movingObjTopExitCol", "0,1, 2") +
                                            tag("IngredientExitCol", "4"),
                                        "46,46,46,46,0/46,46,46,46,1/0,2,46,46,0", "98,115/0/0,0,92")
                                  .board;
    EXPECT_EQ(board.candyBagExits, (Cells{{1, 0}, {1, 1}, {1, 2}}));
    EXPECT_EQ(board.robotExitsBottom, board.candyBagExits);
    // Column 0 drops out because (0,0) is a teleport's exit, and the 2 written after a blank is
    // not read as a column.
    EXPECT_EQ(board.robotExitsTop, (Cells{{0, 1}}));
    // The teleport entry at (2,3) still serves as an exit here, though not for bags and robots.
    // Column 4 was asked for but has nothing to offer, so the exits are those of all other
    // columns, as if none had been named.
    EXPECT_EQ(board.ingExit, (Cells{{1, 0}, {1, 1}, {1, 2}, {2, 3}}));
}

TEST(LevelParser, PercentagesShareWhatIsLeftAndNeverOutnumberTheirIds) {
    // There are three ids. A -1 takes an equal part of what the written numbers leave: after 20,
    // two of them get 40 each. Numbers above 100 in total leave a negative share, here -10, which
    // is kept. In the third case the fourth number is cut off before the sharing, so the split is
    // (100 - 50) / 2 = 25. Ids without a number get 0.
    const std::pair<const char*, std::vector<float>> cases[] = {
        {"20,-1,-1", {20, 40, 40}}, {"50,60,-1", {50, 60, -10}}, {"-1,-1,50,30", {25, 25, 50}}, {"12.5", {12.5, 0, 0}}};
    for (const auto& [written, expected] : cases) {
        EXPECT_EQ(percentsOf(levelWith(tag("spiderSurprise", "0,1,3") + tag("spiderSurpriseProb", written))
                                 .surprises.spiderSurprise),
                  expected);
    }

    const WeightedList<int> list{{{7, 20}, {8, 30}, {9, 0}}};
    for (const auto& [roll, id] : {std::pair{19, 7}, {20, 8}, {49, 8}, {50, 9}}) {
        EXPECT_EQ(list.pick([&](int limit) { return limit == 100 ? roll : limit - 1; }), id);
    }
}

TEST(LevelParser, MysteryChancesAreBalanced) {
    // Two chances that do not add up to 100 are both shifted by half the difference: 30 and 30
    // gain 20 each, 80 and 40 lose 10 each. A chance of 0, or one that is no number, stays at 0
    // and the other takes all 100, unless both are 0.
    const std::tuple<const char*, const char*, float, float> cases[] = {
        {"-1", "-1", 50, 50}, {"-1", "30", 70, 30},  {"30", "30", 50, 50}, {"80", "40", 70, 30},
        {"70", "0", 100, 0},  {"abc", "40", 0, 100}, {"0", "0", 0, 0}};
    const std::string lists = tag("posMysterySurprise", "1") + tag("posMysterySurpriseProb", "-1") +
                              tag("negMysterySurprise", "1") + tag("negMysterySurpriseProb", "-1");
    for (const auto& [positive, negative, wantedPositive, wantedNegative] : cases) {
        const SurpriseSettings surprises =
            levelWith(lists + tag("PosMysteryProb", positive) + tag("NegMysteryProb", negative)).surprises;
        EXPECT_EQ(std::pair(surprises.posMysteryProb, surprises.negMysteryProb),
                  std::pair(wantedPositive, wantedNegative));
    }
}

TEST(LevelParser, ColourValuesCountOnlyBesideTheirList) {
    const std::string values = tag("normalMoveCount", "4") + tag("normalMoveCount", "6") + tag("pinkGiftCount", "-1") +
                               tag("redLockCount", "2");
    const SurpriseSettings surprises =
        levelWith(values + tag("PosBugSurprise", "25") + tag("PosBugSurpriseProb", "-1")).surprises;
    // Of two elements with the same name the first wins, so 4 and not 6.
    EXPECT_EQ(surprises.moveCount[Colour::Any], 4);
    EXPECT_EQ(surprises.giftCount[Colour::Pink], std::nullopt);
    // The document gives a count of 2 but no list of negative surprises, so the count is ignored.
    // With such a list the same element is checked, and the refusals above reject a 0 there.
    EXPECT_EQ(surprises.lockCount[Colour::Red], std::nullopt);
}

TEST(LevelVocabulary, BlocksOfIdsEndWhereTheyShould) {
    using enum PieceKind;
    // Numbers on or just past the edge of a block must give an empty piece, not the neighbouring
    // kind: 142 is the last power charger, so 143 is nothing.
    for (const int code : {-1, 0, 19, 89, 143}) EXPECT_EQ(pieceOf(PieceCode{code}), PieceSpec{}) << code;
    EXPECT_EQ(pieceOf(PieceCode{59}), (PieceSpec{StripeVertical, Colour::Orange}));
    EXPECT_EQ(pieceOf(PieceCode{75}), (PieceSpec{Wrapper, Colour::Pink}));
    EXPECT_EQ(pieceOf(PieceCode{142}), (PieceSpec{PowerCharger, Colour::Pink}));
    EXPECT_EQ(pieceOf(FromTopId{25}), (PieceSpec{Gift, Colour::Pink}));
    EXPECT_EQ(pieceOf(PositiveSurprise{17}), (PieceSpec{Wrapper, Colour::Any}));
    // Each id type has its own numbering: 89 is a striped piece as a surprise but nothing as a
    // PieceCode. Past the end a surprise gives no value at all, where a PieceCode gives an empty
    // piece.
    EXPECT_EQ(pieceOf(PositiveSurprise{89}), (PieceSpec{StripeVertical, Colour::Pink}));
    EXPECT_EQ(pieceOf(PositiveSurprise{90}), std::nullopt);
    EXPECT_EQ(cellCodeOf(NegativeSurprise{19}), CellCode::EmptyJelly);
    EXPECT_EQ(cellCodeOf(NegativeSurprise{33}), CellCode::Layer4);
}

TEST(BirdShapes, MirroringSwapsSlicesAndExtraCellsRepeatTheLast) {
    std::vector<int> slices;
    slices.reserve(9);
    for (std::size_t cell = 0; cell < 9; ++cell) slices.push_back(birdShape(3).sliceAt(cell, true));
    // Slices count from 1, cells from 0. Mirroring swaps 2 with 4, 5 with 9 and 6 with 8, while 1,
    // 3 and 7 stay where they are.
    EXPECT_THAT(slices, ElementsAre(1, 4, 3, 2, 9, 8, 7, 6, 5));
    EXPECT_EQ(birdShape(2).glassAt(5), 1);
    EXPECT_EQ(birdShape(2).sliceAt(5, true), 5);

    for (int id = 1; id <= birdShapeCount; ++id) {
        const BirdShape& shape = birdShape(id);
        for (std::size_t cell = 0; cell < shape.cells.size(); ++cell) {
            // The slice number less 1 is the cell that this one trades places with; mirroring that
            // cell again must lead back to the slice shown unmirrored. A table with a one-way swap
            // would fail here.
            const auto twin = static_cast<std::size_t>(shape.sliceAt(cell, true) - 1);
            EXPECT_EQ(shape.sliceAt(twin, true), shape.sliceAt(cell, false)) << id;
        }
    }
}

}  // namespace
}  // namespace puffmere
