/*
 * Leads a pressed level button to the booster screen. A press is first checked against the track's
 * progress, then OpenBoostScreen waits a step and checkAndOpen tests lock and lives, after which
 * StartGameplay records the level and opens the window. Callers of OpenBoostScreen pass the same
 * tests.
 */
#include "map/level_entry.h"

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/game_editor.h"
#include "core/lives.h"
#include "core/profile.h"
#include "core/window_stack.h"
#include "map/episode_screen_manager.h"
#include "map/event_track.h"
#include "map/scroll/episode_scroll_manager.h"
#include "map/scroll/level_button.h"
#include "screens/boost/loading_boost.h"
#include "shop/lives/lives_popups.h"
#include "tournaments/level_tournament_manager.h"

namespace puffmere {

REGISTER_COMPONENT(LevelEntry);

void LevelEntry::wire(EpisodeScrollManager& scrollMap) {
    listen(scrollMap.levelPressed, [this](LevelButton& button) { OnlevelButtonPressed(button); });
    if (GameEditor::withCreator && !GameEditor::isReturnedToEpisode) OpenBoostScreen(session().levelName);
}

void LevelEntry::OnlevelButtonPressed(LevelButton& button) {
    const int level = button.level();
    // On the event track just the current level answers: with progress at 4, levels 3 and 5 do
    // nothing.
    if (map().isEventLevel() && level != LevelTournamentManager::Instance().CurrentLevelProgress) return;
    if (level > lastUnlockedLevel(map().track()) || GameEditor::withCreator) return;
    press(*this, button.object(), [this, level] { OpenBoostScreen(level); }, {.delay = 0});
}

void LevelEntry::OpenBoostScreen(int LevelNumber) {
    after(Time::step, [this, LevelNumber] {
        if (live()) checkAndOpen(LevelNumber);
        // Runs whatever the outcome, so touch also returns when no window was opened.
        touchGate().EnableTouch();
    });
}

void LevelEntry::checkAndOpen(int level) {
    if (level > lastUnlockedLevel(map().track()) && !GameEditor::withCreator) return;
    if (lives().CheckForInfiniteEnergy() || level < 1) {
        // The flag is used up here: if it was set, this call opens nothing and the next one does.
        if (!std::exchange(controller().closeFromBoost, false)) StartGameplay(level);
    } else if (lives().Energy() < Lives::EnergyDecuctionSlot) {
        openNoLifeLeft();
    } else {
        StartGameplay(level);
    }
}

void LevelEntry::StartGameplay(int level) {
    const LevelTrack track = map().track();
    session().LevelNo = currentLevel(track) = level;
    // The special track leaves levelName alone, so the level recorded there survives.
    if (track != LevelTrack::Special) session().levelName = level;
    windows().open(track == LevelTrack::Event ? levelTournamentPopup("Boost")
                                              : std::string(LoadingBoost::templatePath));
}

}  // namespace puffmere
