// The owner of the player's saved progress. It loads or seeds every file when it is first used; from then on memory is
// the master copy and each change is written back at once.
#pragma once

#include "core/singleton.h"
#include "engine/core/event.h"
#include "save/event_levels.h"
#include "save/game_data.h"
#include "save/level_progress.h"
#include "save/level_statistics.h"
#include "save/purchase_log.h"
#include "save/request_stamps.h"
#include "save/special_levels.h"
#include "save/star_thresholds.h"

namespace puffmere {

class GameDataManager : public Singleton<GameDataManager> {
public:
    // As cloud records name this build.
    static constexpr std::string_view Platform = "Google";

    // The files are loaded: the tournaments and the timed events take up their state from them.
    static inline engine::Event<> OnGameDataLoaded;
    // Coins given for nothing, such as the welcome coins and free rewards.
    static inline engine::Event<int> OnFreeCoinsEarned;

    StarThresholds stars;
    LevelProgress levels;
    SpecialLevels specialLevels{stars};
    EventLevels eventLevels{stars};
    LevelStatistics statistics{levels};
    GameData game;
    PurchaseLog purchases{levels};
    RequestStamps requestStamps;

    // This launch included.
    int LaunchCount = 0;
    // "Phone" or "Tablet", from a second after start-up.
    std::string DeviceInfo;
    // A beta copy never asks for a rating.
    bool isGoogleBetaCopy = false;
    // The moves that the combo power grants; a level's document sets it.
    int ComboPowerRewardedMoves = 0;

    // An update that the player cannot put off, the coins promised for it, and whether its popup is due.
    bool DoAllowForceFullyUpdate = false;
    int DoAllowForceFullyUpdateCoins = 0;
    bool doShowUpdateScreen = false;

    LevelRecords& track(LevelTrack track);

    // A save that failed (a full or read-only data folder) is tried again at each pause and quit and after each level,
    // the points after which a player takes their progress for kept.
    static void retryFailedSaves();

    // Grants a free reward. Infinite lives count in hours, or half-hours.
    void UpdateCollectedRewards(GameRewardType reward, int value, bool isHalfLife = false);
    // Works the game's state out again from its records, as at start-up: after a restore has rewritten them.
    void Init_GameData();

protected:
    void onCreate() override;

private:
    void Parse_DataFiles();
    void CheckDeviceInfo();
};

inline GameDataManager& gameData() { return GameDataManager::Instance(); }

}  // namespace puffmere
