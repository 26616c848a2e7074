// What the saved progress, below the tournaments, tells them: once its files are loaded, the level tournament, the gift
// event and the trophy tournament take up their state from them.
#include "core/preference_keys.h"
#include "events/gift/gift_event.h"
#include "save/game_data_manager.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/trophy_tournament_manager.h"

namespace puffmere {
namespace {

const BeginsEveryRun restoresTheTimedEvents{[] {
    GameDataManager::OnGameDataLoaded.subscribe(thisRun(), [] {
        LevelTournamentManager::Instance().InitLevelTournament();
        giftEvent().InitLevelGiftEvent();
        if (prefs::TrophyTournamentPopup.exists()) prefs::TrophyTournamentPopup.set(0);
        TrophyTournamentManager::Instance().InitTrophyTournament();
    });
}};

}  // namespace
}  // namespace puffmere
