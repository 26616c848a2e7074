// Whatever the preference file holds, beside saved files that are sound: it loads, what it holds is written and read
// back exactly, and the game's data starts from it and saves what loads again.
// The input is the preference file. Start from tests/fuzz/preferences/.
#include <cmath>
#include <cstdint>

#include "core/constants.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "engine/core/paths.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "save/game_data_manager.h"
#include "save/player_counters.h"
#include "services/remote_config.h"

namespace {

using namespace puffmere;
using Value = PreferenceStore::Value;

// What the start of the game's data and of the remote settings reads, and a few of each type besides.
constexpr const char* keys[] = {"lastPlayedLevel",
                                "LaunchCountMain",
                                "FirstDayTimeStamp",
                                "FirstPlayingDay",
                                "TotalLevelBeforeUpdate",
                                "TotalLevelBeforeUpdate_special",
                                "SpecialModeIssueSolved",
                                "IsNewUser",
                                "newUser",
                                "FreeCoinStatus",
                                "LastVersionCoinStatus",
                                "SpentCoinStatus",
                                "PurcahseedCoinStatus",
                                "CoinStatusInitiated",
                                "NewVersionWith",
                                "FirstLevelOnLaunch",
                                "LastUnlockedEpisod",
                                "UpdateFreeCoinsLevelXml",
                                "UpdateLeveltypeInLevelXml",
                                "Energy",
                                "GDPRComply",
                                "AllDataDeleted",
                                "dragonBar",
                                "GameUserName",
                                "first_review_lv_no_pp",
                                "second_review_lv_no_pp",
                                "pp_power_combo_per_session",
                                "movesreduce_lvlno_start_end",
                                "movesreduce_level",
                                "pp_bannerads_enable",
                                "pp_banner_ads_cap_level"};

void require(bool holds) {
    if (!holds) std::abort();
}

bool same(const Value* a, const Value* b) {
    if (!a || !b) return a == b;
    if (a->index() != b->index()) return false;
    if (const float* x = std::get_if<float>(a))
        return *x == std::get<float>(*b) || (std::isnan(*x) && std::isnan(std::get<float>(*b)));
    return *a == *b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TemporaryFolder folder = [] {
        setLogLevel(LogLevel::Error);
        setFileSyncing(false);
        // A short track keeps the rebuilding of progress quick.
        levelWorld().TOTAL_LEVELS = 120;
        return TemporaryFolder();
    }();
    // The writer may still be writing what the last input saved.
    finishWrites();
    std::filesystem::remove_all(folder.path());
    setDataFolder(folder.path());

    const auto path = folder.path() / "fuzzed.xml";
    require(replaceFile(path, {reinterpret_cast<const char*>(data), size}));
    PreferenceStore fuzzed(path);
    fuzzed.set("Check", 1);
    require(fuzzed.save());
    const PreferenceStore reread(path);
    require(same(reread.find("Check"), fuzzed.find("Check")));
    for (const char* key : keys) require(same(reread.find(key), fuzzed.find(key)));

    preferences().eraseAll();
    for (const char* key : keys)
        if (const Value* value = fuzzed.find(key)) preferences().set(key, *value);
    static_cast<RemoteValues&>(remoteConfig()) = static_cast<const RemoteValues&>(RemoteConfig());

    gameData().UpdateCollectedRewards(GameRewardType::Swap, 1);
    require(PlayerCounters::GetPlayingDay() >= 1);
    const int unlocked = profile().LastUnlockedLevel;
    const int swaps = gameData().game.getPowerCount(GameRewardType::Swap);
    require(unlocked >= 1 && unlocked <= levelWorld().TOTAL_LEVELS);
    gameData().object().destroy();
    Application::step();

    require(gameData().game.getPowerCount(GameRewardType::Swap) == swaps);
    require(profile().LastUnlockedLevel == unlocked);
    gameData().object().destroy();
    Application::step();
    require(errorCount() == 0);
    return 0;
}
