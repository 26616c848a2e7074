// Which lesson a level teaches, the map's levels their own and the levels of a level tournament's run none, and what
// the board is left with once a lesson has refused a touch.
#include "board/game_play.h"
#include "board/help_state.h"
#include "tutorials/lessons.h"

namespace puffmere {
namespace {

// A run's levels are numbered within the run, so its first level shares its number with the map's first, which
// teaches the stripes; the run's own level teaches nothing of the map's.
TEST(LevelLessons, AnEventLevelLeavesOutTheLessonOfTheMapsLevelOfItsNumber) {
    bootGame();
    // The combo powers' lesson, which a run's levels do give, has been seen.
    drive("pref HelpPowerComboNormal int 1\npref HelpPowerComboBoss int 1");
    drive("progress 40\ntournament level 5\nlevel 1\nsettle");
    ASSERT_TRUE(GamePlay::instance);
    EXPECT_FALSE(Tutorial::running());
    EXPECT_FALSE(help().helpLevel);

    // Back on the map, the tournament still held, the map's own level 1 teaches its lesson.
    const Json held = drive("episode normal\ntap btn-previous\nwait 1\ntournament state");
    ASSERT_EQ(held["state"], "running") << held.dump();
    ASSERT_FALSE(held["onTrack"]) << held.dump();
    drive("level 1");
    EXPECT_TRUE(runUntil([] { return bool(Tutorial::running()); }, 30)) << "the map's own level 1 teaches it";

    drive("tournament end\nlevel 1");
    EXPECT_TRUE(runUntil([] { return bool(Tutorial::running()); }, 30)) << "and so it does once the tournament ends";
}

// Level 3's lesson takes no tap while it shows its combinations. The stripe that the player tapped then must not stay
// selected for a swap by clicks: the first tap after OK fires it, rather than only letting it go.
TEST(LevelLessons, ATapThatLevelThreesLessonRefusedLeavesTheFirstTapAfterItsOkToFire) {
    bootGame();
    drive("progress 3\nlevel 3\nsettle\nwait 2");
    const Json before = drive("board");
    ASSERT_EQ(before["cells"][0][2]["kind"], 2) << "a stripe on the lesson's own cell";

    const Json refused = drive("tap-cell 0 2\nwait 1\nboard");
    EXPECT_EQ(refused["tutorial"], "helpNewCombinations");
    EXPECT_EQ(refused["selected"], Json::array()) << refused["selected"].dump();
    EXPECT_EQ(refused["moves"], before["moves"]);
    EXPECT_EQ(refused["score"], 0);

    const Json fired = drive("tap btnPurple\nwait 1.5\ntap-cell 0 2\nsettle\nboard");
    EXPECT_EQ(fired["tutorial"], nullptr);
    EXPECT_EQ(fired["score"], 600);
    EXPECT_EQ(fired["moves"], before["moves"].get<int>() - 1);
}

// The OK ends the lesson's hold on taps as it is pressed, while its box is still on its way out.
TEST(LevelLessons, LevelThreesStripeFiresAtATapRightAfterItsOk) {
    bootGame();
    drive("progress 3\nlevel 3\nsettle\nwait 2");
    const int moves = drive("board")["moves"];
    const Json tapped = drive("tap btnPurple\nwait 0.1\ntap-cell 0 2\nboard");
    EXPECT_EQ(tapped["tutorial"], "helpNewCombinations") << "the box is still going";
    const Json fired = drive("settle\nboard");
    EXPECT_EQ(fired["score"], 600);
    EXPECT_EQ(fired["moves"], moves - 1);
}

}  // namespace
}  // namespace puffmere
