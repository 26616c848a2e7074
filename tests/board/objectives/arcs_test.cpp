/*
 * Checks things thrown across the board by stopping part way through a flight and again after its
 * landing. The halfway check pins the path, the last one the goal, the landing callback and what
 * becomes of the thrown object.
 */
#include "board/objectives/arcs.h"

#include "board/objectives/thrown_shell.h"
#include "support/board_fixture.h"

namespace puffmere {
namespace {

TEST(Arcs, AFlightBulgesHalfWayFacesItsWayAndEndsOnItsGoal) {
    Object& dart = Object::create("dart");
    dart.position = {0, 0, -3};
    bool landed = false;
    flyInArc(dart, {0, 4}, arcs::SlerpTest5, [&] { landed = true; });
    runFor(0.6f);
    EXPECT_LT(glm::distance(dart.position, Vec3(-2.5f, 1.25f, -3)), 0.1f);
    EXPECT_NEAR(dart.rotation, 0, 6);
    EXPECT_FALSE(landed);
    runFor(0.7f);
    EXPECT_LT(glm::distance(dart.position, Vec3(0, 4, -3)), 0.001f);
    EXPECT_TRUE(landed);
}

TEST(Arcs, ATournamentStarFansOutBeforeItFliesHome) {
    const Ref<Object> star = Object::create("star");
    Vec3 landedAt{0};
    // The callback copies the position because the star is gone after landing, when its reference
    // tests false.
    SlerpTournamentStar(star, {3, 4, 0}, 1, [&] { landedAt = star->position; });
    runFor(1.02f);
    EXPECT_NEAR(star->position.x, -1, 0.05f);
    runFor(1.4f);
    EXPECT_LT(glm::distance(landedAt, Vec3(3, 4, 0)), 0.001f);
    EXPECT_FALSE(star);
}

TEST(Arcs, AThrownShellTakesItsBalloonsPlaceOnLanding) {
    buildBoard("1 2 3 / 3 4 5 / 5 1 2");
    const Ref<Object> shell = Object::create("shell");
    throwShell(*shell, pieceAt(1, 1), false);
    // The two waits bracket the landing: the balloon is still plain after 1.4 s and replaced by
    // 1.6 s.
    runFor(1.4f);
    EXPECT_TRUE(cellAt(1, 1)->holds(PieceKind::Plain));
    runFor(0.2f);
    EXPECT_TRUE(cellAt(1, 1)->holds(PieceKind::Licorice));
    EXPECT_EQ(pieceAt(1, 1)->variant, PieceVariant::TwoLayers);
    EXPECT_FALSE(shell);
}

}  // namespace
}  // namespace puffmere
