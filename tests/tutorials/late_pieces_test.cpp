// What the boards of the later tutorials hold when a step talks about it.
#include "board/creatures/jumpers.h"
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

}  // namespace
}  // namespace puffmere
