#include "save/game_data_manager.h"

#include "core/date_time.h"
#include "core/lives.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/wallet.h"
#include "core/xml_parser.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "layout/screen_aspect.h"
#include "save/player_counters.h"

namespace puffmere {
namespace {

const IntPref CoinStatusInitiated{"CoinStatusInitiated"};

constexpr int welcomeCoins = 15;
// Seconds after start-up, which leave the screen time to be measured and the first frames free.
constexpr float deviceFactsDelay = 1;
constexpr float purchaseTotalsDelay = 3.1f;

// Nothing reads this file, but a complete data folder has it.
void seedSpotAds() {
    SavedFile file("SpotAdData.xml", "Xmls/Data_xml/SpotAdData");
    const SavedFile::Contents contents = file.load();
    if (contents.seeded()) file.save(*contents.document);
}

void startCoinStatistics() {
    if (CoinStatusInitiated.get() != 0) return;
    CoinStatusInitiated.set(1);
    const bool isNewPlayer = prefs::LaunchCountMain.get() <= 1;
    // The welcome coins are in the balance already. They count as free ones, so the opening balance is without them.
    const int freeCoins = isNewPlayer ? welcomeCoins : 0;
    prefs::LastVersionCoinStatus.set(std::max(profile().Coins, freeCoins) - freeCoins);
    prefs::PurcahseedCoinStatus.set(0);
    prefs::SpentCoinStatus.set(0);
    prefs::FreeCoinStatus.set(freeCoins);
    if (isNewPlayer) GameDataManager::OnFreeCoinsEarned.raise(welcomeCoins);
}

}  // namespace

REGISTER_COMPONENT(GameDataManager);

void GameDataManager::onCreate() {
    if (!settleIn()) return;
    if (prefs::FirstDayTimeStamp.get().empty()) prefs::FirstDayTimeStamp.set(fmt::format("{:.3f}", Time::wall()));
    Parse_DataFiles();
    Init_GameData();
    LaunchCount = prefs::LaunchCountMain.add();
    // What the preferences say of the files must not lag behind the files: they go to the writer after them, and a
    // file written at once waits for both.
    preferences().saveSoon();

    listen(Application::pauseChanged, [](bool paused) {
        if (paused) retryFailedSaves();
    });
    listen(Application::quitting, retryFailedSaves);

    after(deviceFactsDelay, [this] { CheckDeviceInfo(); });
    after(deviceFactsDelay, PlayerCounters::InsertFirstPlayingDay);
    after(purchaseTotalsDelay, [this] { purchases.ReadPurchaseDetails(false); });
}

void GameDataManager::Parse_DataFiles() {
    FileBatch::recover();
    levels.load();
    game.load();
    requestStamps.load();
    purchases.load();
    specialLevels.load();
    eventLevels.load();
    seedSpotAds();
}

void GameDataManager::Init_GameData() {
    levels.UpdateLevelIfCompelteAll();
    specialLevels.UpdateSpecialLevelIfCompelteAll();
    startCoinStatistics();
    levels.GetLevelDetails();
    specialLevels.GetLevelDetails();
    OnGameDataLoaded.raise();
}

void GameDataManager::retryFailedSaves() {
    if (!engine::saveUnsaved())
        engine::logWarning("saved data is still waiting for room in {}", engine::dataFolder().string());
}

void GameDataManager::CheckDeviceInfo() { DeviceInfo = ScreenTest::isPhone() ? "Phone" : "Tablet"; }

LevelRecords& GameDataManager::track(LevelTrack track) {
    if (track == LevelTrack::Special) return specialLevels;
    if (track == LevelTrack::Event) return eventLevels;
    return levels;
}

void GameDataManager::UpdateCollectedRewards(GameRewardType reward, int value, bool isHalfLife) {
    if (reward == GameRewardType::InfiniteLife) {
        lives().SetInfiteLife(static_cast<float>(value) * (isHalfLife ? secondsPerHour / 2 : secondsPerHour));
    } else if (reward == GameRewardType::Coin) {
        wallet().give(value);
        statistics.UpdateFreeCoinsInLevel(value);
        OnFreeCoinsEarned.raise(value);
    } else {
        if (isPower(reward)) game.addPower(reward, value);
        statistics.UpdateFreePowerInLevel(value, false);
    }
}

}  // namespace puffmere
