// What the boards of the later tutorials hold when a step talks about it.
#include "board/creatures/jumpers.h"
#include "engine/render/screen.h"
#include "tutorials/lessons.h"

namespace puffmere {
namespace {

TEST(LatePieces, StandWhereTheirStepsPoint) {
    struct Row {
        int level;
        std::size_t stage;
        CellPos cell;
        PieceKind kind;
    };
    constexpr Row rows[] = {
        {946, 1, {3, 2}, PieceKind::Robot},
        {946, 2, {4, 4}, PieceKind::Robot},
        {1666, 1, {3, 4}, PieceKind::StripeHorizontal},
        {1966, 1, {2, 4}, PieceKind::Jumper},
        {2356, 1, {2, 3}, PieceKind::Plane},
        {2776, 1, {2, 3}, PieceKind::ShellGenerator},
        {3001, 1, {2, 1}, PieceKind::OpenLocker},
    };
    bootGame();
    for (const Row& row : rows) {
        enterShippedLevel(row.level);
        reachStep(row.stage);
        EXPECT_TRUE(grid().at(row.cell)->holds(row.kind)) << row.level << ": " << boardPicture();
    }
}

TEST(LatePieces, FollowTheLevelsOwnRulesAfterTheirTutorial) {
    bootGame();
    for (const int level : {1966, 2356}) {
        enterShippedLevel(level);
        while (awaitLesson()) followLesson();
        EXPECT_FALSE(jumpers().scriptedLanding);
        EXPECT_FALSE(help().teachingPlane);
    }
}

// Where a step puts its box, the box stands there at its own size, in either shape of the window, unless it would
// cover what is lit or the hand's swipe; then it stands as near as it can, clear of them. The beetle's boxes and those
// like them are smaller in landscape, the toy box's first is smaller in both, the balloon eater's and the foil
// balloon's smaller still.
TEST(LatePieces, BoxesStandWhereTheirStepsPutThem) {
    // A box 600 pixels wide goes only as far to a side of a window 640 across as the edge lets it, and so does the
    // balloon eater's card, 560 pixels at four fifths, in a landscape window 1088 across.
    const float nearestTheEdge = (320 - 300 - 10) / designPixelsPerUnit;
    const float leftmostSmallCard = -(544 - 0.8f * 280 - 10) / designPixelsPerUnit;
    const BoxAt rows[] = {
        {1966, 0, false, Vec2{0, -2.5f}, 1},        {1966, 1, false, Vec2{0, -1.5f}, 1},
        {1966, 0, true, Vec2{0, -2}, 0.8f},         {1966, 1, true, Vec2{0, -1.3f}, 0.8f},
        {2146, 0, false, Vec2{0, -2.5f}, 1},        {2146, 0, true, Vec2{0, -2}, 0.8f},
        {2356, 0, false, Vec2{0, -2.5f}, 1},        {2356, 1, false, std::nullopt, 1},
        {2356, 0, true, Vec2{0, -2}, 0.8f},         {2356, 1, true, Vec2{0, -2}, 0.8f},
        {2566, 0, false, Vec2{0, -2.5f}, 1},        {2566, 1, false, std::nullopt, 1},
        {2566, 0, true, Vec2{0, -2}, 0.8f},         {2566, 1, true, std::nullopt, 0.8f},
        {2776, 0, false, Vec2{0, -2.5f}, 1},        {2776, 1, false, Vec2{nearestTheEdge, 2.85f}, 1},
        {2776, 0, true, Vec2{0, -2}, 0.8f},         {2776, 1, true, Vec2{0.23f, -2.4f}, 0.8f},
        {3001, 0, false, Vec2{0, -2.6f}, 0.9f},     {3001, 1, false, Vec2{nearestTheEdge, -2}, 1},
        {3001, 0, true, Vec2{-2.5f, -1.85f}, 0.9f}, {3001, 1, true, Vec2{0.23f, -2}, 1},
        {3556, 0, false, std::nullopt, 0.8f},       {3556, 0, true, Vec2{leftmostSmallCard, -1.85f}, 0.8f},
        {4306, 0, false, Vec2{0, -3}, 0.8f},        {4306, 0, true, Vec2{0, -1.3f}, 0.8f},
    };
    bootGame();
    expectBoxesStandAt(rows);
}

// The toy box's first box is there whole in the frame that it shows, where the beetle's pops in.
TEST(LatePieces, TheToyBoxsFirstBoxComesWithoutPoppingIn) {
    bootGame();
    for (const auto& [level, pops] : {std::pair{3001, false}, {1966, true}}) {
        enterShippedLevel(level);
        ASSERT_TRUE(runUntil([] { return bool(Tutorial::running()->overlay().box()); }, 10)) << level;
        EXPECT_EQ(Tutorial::running()->overlay().box()->object().scale.x < 1, pops) << level;
    }
}

}  // namespace
}  // namespace puffmere
