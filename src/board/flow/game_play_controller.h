// Turns a finished level into the next screen, and takes the level away behind it.
#pragma once

#include "core/level_results.h"
#include "core/singleton.h"

namespace puffmere {

class GamePlayController : public Singleton<GamePlayController> {
public:
    void OnLevelCompleted(const LevelCompleteData& result);
    // Also when the player declines a rescue.
    void OnLevelFailed(const LevelFailedData& result);
    // Without a record, repeats the last offer.
    void OnLevelRescue(std::optional<LevelRescueData> offer = {});
    // Records a won level of a tournament, and returns to the map without a result screen.
    void TransitToEpisode(LevelCompleteData result);
    void ReloadGame();

    const LevelRescueData& lastOffer() const { return lastRescueData; }

private:
    Routine ReloadGamePlay();
    Routine LoadLevelCompleteFromGamePlay(Ref<Object> GamePlayRoot);
    Routine LoadLevelFailFromGamePlay(Ref<Object> GamePlayRoot);

    LevelRescueData lastRescueData;
};

inline GamePlayController& gamePlayController() { return GamePlayController::Instance(); }

}  // namespace puffmere
