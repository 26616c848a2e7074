/*
 * Builds boards from short pictures and level tags and checks that the right pieces, grounds and
 * fixtures end up on the right cells. Most tests call buildBoard and inspect the grid straight
 * away, through groundAt and has for what lies on a cell's block. The conveyor test also steps
 * single frames to follow an animation. The last one goes through the real screens, to see that a
 * level that cannot be built leads back to the map with nothing spent.
 */
#include "board/game_play.h"
#include "board/model/teleports.h"
#include "board/setup/board_frame.h"
#include "board/setup/cell_fixtures.h"
#include "board/setup/conveyor_belts.h"
#include "board/setup/document_choice.h"
#include "board/setup/move_reduction.h"
#include "core/constants.h"
#include "core/lives.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "engine/render/sprite.h"
#include "layout/orientation_detector.h"
#include "support/board_fixture.h"
#include "support/game.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

std::string groundAt(int row, int column) { return cellAt(row, column)->_Block->get<Sprite>(groundName).sprite(); }

bool has(int row, int column, std::string_view fixture) { return bool(cellAt(row, column)->_Block->find(fixture)); }

TEST(BoardBuilder, EveryPieceCodeAndCellCodeBuildsWhatItNames) {
    // Two boards of the largest size, nine by nine, hold every piece code.
    constexpr int side = 9;
    constexpr int codes = 144;
    // The first board holds codes 0 to 80, the second 81 to 143 in seven full rows.
    for (int first = 0; first < codes; first += side * side) {
        const int last = std::min(codes, first + side * side);
        std::string picture;
        for (int code = first; code < last; ++code)
            picture += fmt::format("{}{}", code, (code - first) % side == side - 1 ? "/" : " ");
        buildBoard(picture);
        for (int code = first; code < last; ++code) {
            const PieceSpec spec = pieceOf(PieceCode{code});
            // This variant is left out because the checks below need a piece on the cell.
            if (spec.variant == PieceVariant::PlusCell) continue;
            // The place follows from the code: 100 on the second board is 100 - 81 = 19, which is
            // row 2, column 1.
            const Ref<Piece> piece = pieceAt((code - first) / side, (code - first) % side);
            EXPECT_EQ(piece->kind, spec.kind) << code;
            // A code with Colour::Any leaves the colour open, so there is nothing to compare.
            if (spec.colour != Colour::Any) EXPECT_EQ(piece->colour, spec.colour) << code;
        }
    }

    // The step of 3 after Empty passes over the two codes that follow it.
    for (int code = 0; code < cellCodeLimit; code += code == number(CellCode::Empty) ? 3 : 1) {
        buildBoard(fmt::format("11:{} .", code));
        EXPECT_EQ(number(cellAt(0, 0)->_BlockType), code);
        // The same rock is put on every code, and it may be there only if the cell's layers can
        // hold a piece. Codes 0 and 1 get no ground either.
        EXPECT_EQ(cellAt(0, 0)->holds(PieceKind::Rock), layersOf(CellCode{code}).holdsPiece) << code;
        EXPECT_EQ(has(0, 0, groundName), code > 1) << code;
    }
}

TEST(BoardBuilder, NineColumnsAreTheWidestBoard) {
    const auto halfWidth = [](std::string_view row) {
        buildBoard(std::string(row));
        // The board is centred on x = 0, so the leftmost cell's distance from the middle stands
        // for half the width.
        return -cellAt(0, 0)->worldPosition().x;
    };
    const float ofNine = halfWidth("1 2 3 1 2 3 1 2 3");
    EXPECT_LT(halfWidth("1 2 3 1 2 3 1"), ofNine);
    EXPECT_THROW(buildBoard("1 2 3 1 2 3 1 2 3 1"), LevelError);
}

TEST(BoardBuilder, CagesRingsAndTeleportsStandOnTheirCells) {
    buildBoard(
        ". . . ~ / . . . . / . . . . / . . ~ .",
        placedText("Ring", "0", "0", "101", "0") + birdsText("2", "0", "1012", "0") + tag("teleportBlocks", "2_2;1_3"));
    EXPECT_EQ(cellAt(0, 0)->_Block->child(fixtureNames::ring).position.y, -ObjectBaseScale / 2);
    EXPECT_EQ(Vec2(cellAt(2, 1)->_Block->child(fixtureNames::bird).position), Vec2(-ObjectBaseScale / 2));
    EXPECT_TRUE(has(3, 0, fixtureNames::glass));
    EXPECT_FALSE(has(2, 0, fixtureNames::glass));
    // The cells under the ring and the bird are kept free of pieces.
    EXPECT_FALSE(pieceAt(1, 1) || pieceAt(3, 1));

    ASSERT_EQ(teleports().chains().size(), 1U);
    EXPECT_TRUE(has(2, 2, fixtureNames::teleport) && has(1, 3, fixtureNames::teleport));
    // The gap below the teleport at row 2, column 2 and the one above its partner at row 1, column
    // 3 have both become closed gaps.
    EXPECT_EQ(cellAt(3, 2)->_BlockType, CellCode::ClosedGap);
    EXPECT_EQ(cellAt(0, 3)->_BlockType, CellCode::ClosedGap);
}

TEST(BoardBuilder, TheGlowRunsWithTheConveyorAndStartsOver) {
    buildBoard(". ~ . . ~", tag("SwipeRow", tag("RowId", "0") + tag("Direction", "0") + tag("Interval", "3")));
    // The light starts to the right of the last cell, column 3, and so enters the belt from that
    // end.
    EXPECT_GT(conveyorBelts().lights(0)->position.x, cellAt(0, 3)->position().x);

    std::vector<int> lit;
    for (int frame = 0; frame < 170; ++frame) {
        runFrames(1);
        for (const int column : {0, 2, 3}) {
            // A cell stays lit for several frames, so it is noted only when the light has come
            // from another one.
            if (groundAt(0, column) == "petGlow2" && (lit.empty() || lit.back() != column)) lit.push_back(column);
        }
    }
    // The light passes over the gap in column 1 and makes two full rounds in the 170 frames.
    // Afterwards the last cell has its plain ground again.
    EXPECT_THAT(lit, ElementsAre(3, 2, 0, 3, 2, 0));
    EXPECT_EQ(groundAt(0, 0), "pet");
}

TEST(BoardBuilder, ClaimedMovesGoToTheNextLevelOnly) {
    prefs::isExtraMovesClaimed.set(3);
    // The first build uses up the 3 claimed moves, 25 + 3 = 28, and the second is back at 25.
    for (const int moves : {28, 25}) {
        buildBoard(". .");
        EXPECT_EQ(level().general.moves, moves);
    }
}

TEST(BoardBuilder, ABrokenOrMissingLevelReturnsToTheMapAndCostsNothing) {
    defineTemplate("Prefabs/Screens/EpisodeScreen", "<Object/>");
    bootGame();
    // This gives the test level a document that cannot be built; the second round asks for a level
    // past the last one instead.
    substituteLevelDocument(testLevelNo, "Broken.xml", levelText(tag("teleportBlocks", "3_0;0_0")));
    prefs::isExtraMovesClaimed.set(3);

    for (const int levelNo : {testLevelNo, Constants::InGameLevels + 1}) {
        session().LevelNo = levelNo;
        // The life is taken before the level screen opens, as full energy at the end then proves
        // that it was given back.
        lives().DeductEnergy();
        screens().PushScreen(screenNames::map);
        screens().PushScreen(screenNames::level);
        screens().SpawnUIScreen(screenNames::level);
        runFor(3);

        EXPECT_FALSE(GamePlay::instance);
        EXPECT_EQ(screens().PeekScreenName(), screenNames::map);
        EXPECT_EQ(lives().Energy(), Lives::Full_Energy);
        // The claimed moves must not be used up by a level that never started.
        EXPECT_EQ(prefs::isExtraMovesClaimed.get(), 3);
        EXPECT_FALSE(orientation().isOrientationLocked());
        ASSERT_TRUE(windows().PeekWindow());
        // Closing the message clears the way for the second round, which expects a window of its
        // own.
        tapButton("btn-ok");
    }
}

}  // namespace
}  // namespace puffmere
