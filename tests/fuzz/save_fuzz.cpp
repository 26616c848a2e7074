// Whatever the saved files and the preference file hold, the game starts, and what it then saves loads again.
// The input is put into every file at once; plain XML loads as it is, so the fuzzer need not learn the cipher.

#include <cstdlib>

#include "core/constants.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "engine/core/paths.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "save/game_data_manager.h"
#include "save/player_counters.h"

namespace {

using namespace puffmere;

constexpr const char* files[] = {"LevelData.dat",         "GameData.dat",    "FacebookData.dat", "PurchaseDetails.dat",
                                 "SpecialModeLevels.dat", "EventLevels.dat", "SpotAdData.xml",   "fuzzed.xml"};
// The preferences that start-up reads.
constexpr const char* keys[] = {"lastPlayedLevel", "LaunchCountMain", "FirstDayTimeStamp", "TotalLevelBeforeUpdate",
                                "SpecialModeIssueSolved"};

void require(bool holds) {
    if (!holds) std::abort();
}

void forgetGameData() {
    gameData().object().destroy();
    Application::step();
}

void fillDataFolder(std::string_view bytes) {
    static const TemporaryFolder folder;
    // The writer may still be writing what the last input saved.
    finishWrites();
    std::filesystem::remove_all(folder.path());
    setDataFolder(folder.path());
    for (const char* name : files) require(replaceFile(folder.path() / name, bytes));
}

void adoptFuzzedPreferences() {
    const auto path = dataFolder() / "fuzzed.xml";
    PreferenceStore fuzzed(path);
    fuzzed.set("Check", 1);
    require(fuzzed.save() && PreferenceStore(path).find("Check"));

    preferences().eraseAll();
    for (const char* key : keys) {
        if (const auto* value = fuzzed.find(key)) preferences().set(key, *value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setLogLevel(LogLevel::Error);
    setFileSyncing(false);
    // A short track keeps the rebuilding of damaged progress quick.
    levelWorld().TOTAL_LEVELS = 120;
    fillDataFolder({reinterpret_cast<const char*>(data), size});
    adoptFuzzedPreferences();

    gameData().purchases.ReadPurchaseDetails(false);
    gameData().UpdateCollectedRewards(GameRewardType::Swap, 1);
    require(PlayerCounters::GetPlayingDay() >= 1);
    const int unlocked = profile().LastUnlockedLevel;
    const int swaps = gameData().game.getPowerCount(GameRewardType::Swap);
    require(unlocked >= 1 && unlocked <= levelWorld().TOTAL_LEVELS);
    forgetGameData();

    require(gameData().game.getPowerCount(GameRewardType::Swap) == swaps);
    require(profile().LastUnlockedLevel == unlocked);
    forgetGameData();
    require(errorCount() == 0);
    return 0;
}
