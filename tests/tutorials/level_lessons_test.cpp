// Which lesson a level teaches: the map's levels their own, the levels of a level tournament's run none.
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

}  // namespace
}  // namespace puffmere
