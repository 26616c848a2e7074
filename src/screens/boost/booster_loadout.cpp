/*
 * Keeps a row for each unlocked booster and changes it as the player picks. A booster in stock is
 * only counted down in its row until consume takes it out of the save. One that is out of stock is
 * bought by toggle at once, which saves a stock of 1, so that consume can treat both kinds alike.
 * The free functions around the class decide unlocking, offers and prices, and what the trophy
 * streak adds.
 */
#include "screens/boost/booster_loadout.h"

#include <pugixml.hpp>

#include "core/constants.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/wallet.h"
#include "core/xml_parser.h"
#include "engine/storage/safe_file.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "shop/screens/power_packs.h"
#include "tournaments/trophy_tournament_manager.h"

namespace puffmere {
namespace {

using enum GameRewardType;

constexpr int firstBossLevel = 46;
constexpr int usualPrice = 10;
// All other videos give the strongest booster that suits the level.
constexpr int randomRewardEvery = 4;

bool isUnlocked(GameRewardType booster) { return gameData().game.getPowerStatus(booster); }

// Not through Wallet::spend: coins that can still be taken back do not count as spent.
void trade(GameRewardType booster, int stock, int coins) {
    // Stock and coins are written as one batch, so that a booster and its payment are stored
    // together.
    const FileBatch together;
    gameData().game.setPowerCount(booster, stock, true);
    wallet().trade(coins);
}

// Both set the stock outright, to 1 and to 0, so they are only for rows whose originalCount is 0;
// a real stock would be overwritten.
void buy(const powerDetails& row) { trade(row.powerId, 1, -row.powerValue); }
void refund(const powerDetails& row) { trade(row.powerId, 0, row.powerValue); }

}  // namespace

void unlockBoostersByProgress() {
    for (const auto& [id, unlockLevel] : boosterTable) {
        if (profile().LastUnlockedLevel >= unlockLevel && !isUnlocked(id)) gameData().game.setPowerStatus(id, true);
    }
}

bool isBoosterOffered(GameRewardType booster, int level, bool isBossMode) {
    // One of OnFire and Dartboost is offered, never both: on boss level 46 it is still OnFire, on
    // a later boss level Dartboost.
    const bool dart = isBossMode && level != firstBossLevel;
    return booster != (dart ? OnFire : Dartboost);
}

int boosterPrice(GameRewardType booster) {
    static const XmlDocument prices = XMLParser::ParseXML(powerPriceList, FileLocation::ApplicationResource);
    if (!prices) return usualPrice;
    // The fallback of -1 tells a missing price from a price of 0, which is kept.
    const int price = TryParseInt(powerEntry(*prices, booster).attribute("price").value(), -1);
    return price < 0 ? usualPrice : price;
}

BoosterLoadout::BoosterLoadout() {
    for (const BoosterInfo& booster : boosterTable) refresh(booster.id);
}

void BoosterLoadout::refresh(GameRewardType booster) {
    // Dropping the old row first keeps one row per booster, and leaves none if it is locked. A
    // booster that was bought but not used comes back as ordinary stock of 1, without a refund.
    std::erase_if(PowerData, [booster](const powerDetails& row) { return row.powerId == booster; });
    if (!isUnlocked(booster)) return;
    const int stock = std::max(gameData().game.getPowerCount(booster), 0);
    PowerData.push_back(
        {.powerId = booster, .powerCount = stock, .powerValue = boosterPrice(booster), .originalCount = stock});
}

// The pointer leads into PowerData, so it must not be kept across a refresh, which erases and
// appends rows.
const powerDetails* BoosterLoadout::row(GameRewardType booster) const {
    const auto found = std::ranges::find(PowerData, booster, &powerDetails::powerId);
    return found == PowerData.end() ? nullptr : &*found;
}

BoosterLoadout::Pick BoosterLoadout::toggle(GameRewardType booster) {
    const auto row = std::ranges::find(PowerData, booster, &powerDetails::powerId);
    if (row == PowerData.end()) return Pick::Locked;

    // With a stock of 3, picking shows 2 and putting back shows 3 again, with nothing saved. A
    // bought booster leaves powerCount at 0.
    if (row->originalCount > 0)
        row->powerCount += row->isSelected ? 1 : -1;
    else if (row->isSelected)
        refund(*row);
    else if (wallet().coins() >= row->powerValue)
        buy(*row);
    else
        return Pick::ShortOfCoins;

    row->isSelected = !row->isSelected;
    return row->isSelected ? Pick::Picked : Pick::Unpicked;
}

GameRewardType BoosterLoadout::drawFreeBooster(bool isBossMode) const {
    const GameRewardType strongest = isBossMode ? Dartboost : Plusbomb;
    // The counter advances on every call, even while the strongest booster is locked. A multiple
    // of 4 leads to the random draw below.
    if (prefs::freePowerCounter.add() % randomRewardEvery != 0 && isUnlocked(strongest)) return strongest;

    std::vector<GameRewardType> candidates;
    if (isUnlocked(Movesplus)) candidates.push_back(Movesplus);
    // Added without a condition, so the draw never faces an empty list.
    candidates.push_back(Bombstripe);
    if (const powerDetails* party = row(OnFire); party && !party->isSelected) candidates.push_back(OnFire);
    return rng().pick(candidates);
}

std::vector<GameRewardType> BoosterLoadout::consume() {
    std::vector<GameRewardType> taken;
    for (powerDetails& row : PowerData) {
        // Clears the pick as it reads it, so a second call takes nothing.
        if (!std::exchange(row.isSelected, false)) continue;
        // Brings the save level with the row: a stock of 3 becomes 2, and a bought 1 becomes 0, as
        // powerCount already says.
        gameData().game.addPower(row.powerId, -1);
        row.originalCount = row.powerCount;
        taken.push_back(row.powerId);
    }
    return taken;
}

std::optional<TrophyBonus> trophyBonus() {
    const TrophyTournamentManager& tournament = TrophyTournamentManager::Instance();
    if (currentLevelTrack() != LevelTrack::Normal || !tournament.isTrophyProgressStart()) return std::nullopt;
    const LevelData* record = gameData().levels.GetLevelData(session().LevelNo);
    // The bonus is for the newest level while it has no score; replaying an earlier level gets
    // none.
    if (!record || record->LevelNo < profile().LastUnlockedLevel || record->LevelScore > 0) return std::nullopt;

    TrophyBonus bonus{.trophyNumber = tournament.GetCurrentTrophyNO(true), .boosters = {}};
    const std::vector<RewardList>& lists = tournament.CurrentTournamentDetails.reward;
    const int earned = tournament.GetCurrentTrophyNO(false);
    if (earned < 1 || earned > std::ssize(lists)) return bonus;
    // A reward is repeated by its value: 2 adds the booster twice, and a negative value adds none.
    for (const RewardDetails& reward : lists[earned - 1])
        bonus.boosters.insert(bonus.boosters.end(), std::max(reward.Value, 0), reward.Id);
    return bonus;
}

}  // namespace puffmere
