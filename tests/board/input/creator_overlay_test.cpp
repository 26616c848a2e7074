/*
 * Checks how the creator overlay turns typed text into a level and restarts the game with it, and
 * that it leaves the running game alone when the text does not fit. Each case goes on from the
 * level the last one left in the session.
 */
#include "board/input/creator_overlay.h"
#include "core/profile.h"

#include "board/game_play.h"
#include "board/setup/document_choice.h"
#include "core/constants.h"
#include "core/game_editor.h"
#include "engine/sdl/overlay.h"
#include "support/board_fixture.h"

namespace puffmere {
namespace {

TEST(CreatorOverlay, RestartsWithTheNamedLevelAndIgnoresOtherText) {
    struct Case {
        std::string_view name;
        int step;
        std::optional<int> level;
    };
    buildLevel(levelText(""));
    EXPECT_EQ(Overlay::current != nullptr, GameEditor::withCreator) << "only a creator build shows it";

    // The number before the underscore counts and the step is added to it, but the result does not
    // fall below 1: "1" with -1 stays at 1. A bad ending such as "_/../a" spoils the whole name,
    // even after a good number.
    for (const auto& [name, step, expected] : {Case{"25_2", 0, 25},
                                               {"25", 1, 26},
                                               {"25", -1, 24},
                                               {"1", -1, 1},
                                               {"", 1, {}},
                                               {"x7", 0, {}},
                                               {"-3", 0, {}},
                                               {"7_/../a", 0, {}}}) {
        SCOPED_TRACE(name);
        const Ref<GamePlay> before = GamePlay::instance;
        // For refused text this is the level already running, so the checks below then say that
        // nothing has changed.
        const int level = expected.value_or(session().LevelNo);
        // The document has to be in place before goToLevel, since the restart builds the board
        // from it.
        substituteLevelDocument(level, "Test.xml", levelText(""));
        CreatorOverlay::goToLevel(name, step);
        ASSERT_TRUE(runUntil([] { return GamePlay::instance && gamePlay().live() && gamePlay().isBoardBuilt(); }));
        EXPECT_EQ(session().LevelNo, level);
        EXPECT_EQ(session().levelName, level);
        // `before` turns empty when its game is destroyed, which tells a true restart from a game
        // left running.
        EXPECT_EQ(!before, expected.has_value());
    }

    CreatorOverlay::setLevelType("_H");
    // The refused type leaves the earlier "_H" in force.
    CreatorOverlay::setLevelType("/../x");
    EXPECT_EQ(GameEditor::LevelType, "_H");
}

}  // namespace
}  // namespace puffmere
