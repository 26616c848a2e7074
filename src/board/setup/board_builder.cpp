#include "board/setup/board_builder.h"

#include "board/game_play.h"
#include "board/game_process.h"
#include "board/setup/board_frame.h"
#include "board/setup/cell_fixtures.h"
#include "board/setup/creator_levels.h"
#include "board/setup/document_choice.h"
#include "board/setup/level_start_log.h"
#include "board/setup/move_reduction.h"
#include "board/setup/starting_pieces.h"
#include "core/game_controller.h"
#include "core/game_editor.h"
#include "core/lives.h"
#include "core/messages.h"
#include "core/screen_stack.h"
#include "core/sound_switches.h"
#include "layout/orientation_detector.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

// A damaged download is no fault of the program's, so it is logged without being counted.
void giveUpLevel(const LevelError& error) {
    logWarning("the level cannot be played: {}", error.what());
    const bool costALife = !GameEditor::withCreator && !lives().CheckForInfiniteEnergy();
    if (costALife) lives().EnergyPlus(Lives::EnergyDecuctionSlot);

    // The intro, which would have undone these, never comes.
    controller().isGamePaused = false;
    orientation().UnlockOrientation(true);
    sounds().ChangeBGSound(false);

    // The creator build's map would open the editor's level again by itself, as it does on the way from the editor.
    if (GameEditor::withCreator) GameEditor::isReturnedToEpisode = true;
    screens().LoadEpisodeScreenFromGameplay();
    ShowMessage("txt_note", "txt_level_unavailable");
}

}  // namespace

Routine BoardBuilder::initLevel() {
    if (usesTestServer()) co_await fetchFromTestServer();
    ReadLevel(chooseLevelDocument());
}

void BoardBuilder::ReadLevel(const ChosenLevel& chosen) {
    GamePlay::LevelType = chosen.LevelType;
    LevelDocument document;
    try {
        document = chosen.parse();
    } catch (const LevelError& error) {
        giveUpLevel(error);
        return;
    }

    // From here on the level is known to load, so the player's counts and claims may be touched.
    logLevelStart();
    if (document.general.mode == LevelMode::Moves) document.general.moves = startingMoves(document);
    setUpShellGenerators(document);
    gamePlay().setUpLevel(std::move(document));

    placeStartingPieces(level().board);
    buildBoardFrame(level().board);
    placeCellFixtures(level());
    teleportSetUp(level().board);

    gameProcess().gameBoard->show();
    gamePlay().boardBuilt();
}

}  // namespace puffmere
