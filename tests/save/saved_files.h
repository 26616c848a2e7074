// Helpers for tests that look at the saved files or start the game's data anew from them.
#pragma once

#include "core/data_encryptor.h"
#include "core/profile.h"
#include "engine/core/paths.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "save/game_data_manager.h"
#include "support/test.h"

namespace puffmere {

inline void putFile(const char* name, std::string_view content) {
    ASSERT_TRUE(replaceFile(dataFolder() / name, content));
}

inline std::string deciphered(const char* name) {
    return DataEncryptor::Decrypt(readFile(dataFolder() / name).value()).value();
}

// A progress file in an older version's plain form, with these levels unplayed.
inline std::string levelFile(std::initializer_list<int> levels, std::string_view category = "Default") {
    std::string xml = "<Resources>";
    for (const int level : levels) xml += fmt::format(R"(<level id="{}" status="1" category="{}"/>)", level, category);
    return xml + "</Resources>";
}

inline std::vector<int> levelNumbers(const LevelRecords& track, std::string_view category = {}) {
    std::vector<int> numbers;
    for (const LevelData* record : track.LevelDetails(category)) numbers.push_back(record->LevelNo);
    return numbers;
}

// Forgets what is in memory without saving it, as a kill would, and loads again.
// The disk as a quit leaves it, before and after: what a test does to the files next is what the next launch finds.
inline GameDataManager& relaunch() {
    finishWrites();
    if (GameDataManager::exists()) {
        gameData().object().destroy();
        runFrames(1);
    }
    profile().Coins = profile().LastUnlockedLevel = -1;
    GameDataManager& started = gameData();
    finishWrites();
    return started;
}

// A player with something in every file.
inline void fillEveryFile() {
    GameDataManager& data = gameData();
    data.game.setGameDataField(GameField::Coin, 120);
    data.game.setPowerCount(GameRewardType::Plusbomb, 9, true);
    data.levels.Insert_Level_Data(2, 5400, 2);
    data.purchases.CreatePurchaseNodeFromAWS("OrderFromAWS", "0.99", 120, reasonCloudCoins);
    data.requestStamps.Insert_FBAppRequestNode({"me", "pal", "ask_life"}, 1773144000.25);
    data.specialLevels.Insert_SpecialModeLevel_Data(1, 800, 1);
    data.eventLevels.Insert_EventLevel_Data(1, 700, 1, "Level_5");
    IntPref("Probe").set(7);
    ASSERT_TRUE(preferences().save());
    gameData().object().destroy();
    runFrames(1);
}

}  // namespace puffmere
