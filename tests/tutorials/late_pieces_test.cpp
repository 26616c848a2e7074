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

// Where a step puts its box and nothing lit is in the way, the box stands there at its own size, in either shape of
// the window: the beetle's boxes are smaller in landscape, the toy box's first is smaller in both.
TEST(LatePieces, BoxesStandWhereTheirStepsPutThem) {
    struct Row {
        int level;
        std::size_t stage;
        bool landscape;
        Vec2 place;  // in world units from the middle of the screen
        float scale;
    };
    // The toy box's second box is 600 pixels wide: in a window 640 across it goes right only as far as the edge lets
    // it.
    const float nearestTheEdge = (320 - 300 - 10) / designPixelsPerUnit;
    const Row rows[] = {
        {1966, 0, false, {0, -2.5f}, 1},        {1966, 1, false, {0, -1.5f}, 1},
        {1966, 0, true, {0, -2}, 0.8f},         {1966, 1, true, {0, -1.3f}, 0.8f},
        {3001, 0, false, {0, -2.6f}, 0.9f},     {3001, 1, false, {nearestTheEdge, -2}, 1},
        {3001, 0, true, {-2.5f, -1.85f}, 0.9f}, {3001, 1, true, {0.23f, -2}, 1},
    };
    bootGame();
    for (const Row& row : rows) {
        drive(row.landscape ? "resize 1088 720" : "resize 640 960");
        enterShippedLevel(row.level);
        reachStep(row.stage);
        runFor(0.5f);
        HelpOverlay& overlay = Tutorial::running()->overlay();
        const std::string where = fmt::format("{} step {} {}", row.level, row.stage + 1, row.landscape);
        const Vec2 centre = Spot{overlay.box()->object()}.seenBy(overlay.object()).centre() / designPixelsPerUnit;
        EXPECT_NEAR(centre.x, row.place.x, 0.01f) << where;
        EXPECT_NEAR(centre.y, row.place.y, 0.01f) << where;
        EXPECT_FLOAT_EQ(overlay.box()->object().parent()->scale.x, row.scale) << where;
    }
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
