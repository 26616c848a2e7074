/*
 * Loads what is remembered of the newest normal level when made, and stores the changes once play
 * begins. On other levels the fields keep their defaults, so the player never counts as stuck
 * there and the play time is not restarted.
 */
#include "screens/boost/level_attempt.h"

#include "core/constants.h"
#include "core/date_time.h"
#include "core/level_track.h"
#include "core/lives.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "tournaments/countdowns.h"

namespace puffmere {
namespace {

// The newest level, and whether boosters were taken into it: "120;1".
const StringPref BoostDetailsForLevel{"BoostDetailsForLevel"};
// The newest level at the time of the previous play.
const IntPref currentlastUnlockedLevel{"currentlastUnlockedLevel"};

constexpr int retriesBetweenHelps = 10;

void storeBoostersTried(bool tried) { BoostDetailsForLevel.set(fmt::format("{};{:d}", session().LevelNo, tried)); }

std::optional<bool> storedBoostersTried() {
    const std::vector<std::string> fields = split(BoostDetailsForLevel.get(), ';');
    // An entry for another level number is left over from that level and says nothing about this
    // one.
    if (fields.size() < 2 || parseInt(fields[0]) != session().LevelNo) return std::nullopt;
    return fields[1] != "0";
}

bool startsStreakLevel() {
    return currentLevelTrack() == LevelTrack::Normal && trophyTimer().TrophyTime > 0 &&
           prefs::TrophyTournamentPopup.exists() && !prefs::TrophyLevelStatus.exists();
}

}  // namespace

LevelAttempt::LevelAttempt() {
    if (!isNewestNormalLevel()) return;
    if (const LevelData* record = gameData().levels.GetLevelData(session().LevelNo)) {
        retries_ = record->LevelRetry;
        ResetLevelPlayTime = record->LevelRetry == 0 && record->LevelScore == 0;
    }
    triedBoosters_ = storedBoostersTried().value_or(false);
    // Stored even when false, so that the entry now names this level.
    storeBoostersTried(triedBoosters_);
}

bool LevelAttempt::isStuckWithoutBoosters() const {
    // Zero is excluded because 0 % 10 is also 0.
    return retries_ > 0 && retries_ % retriesBetweenHelps == 0 && !triedBoosters_;
}

void LevelAttempt::begin(int boosters) const {
    // Must read the preference before the next statement overwrites it. Opening level 120 after
    // 119 restarts the time; opening it again finds 120 and leaves the time alone.
    if (ResetLevelPlayTime && currentlastUnlockedLevel.get() != session().LevelNo)
        prefs::LevelPlayTime.set(std::to_string(utcNow()));
    currentlastUnlockedLevel.set(profile().LastUnlockedLevel);
    // Set only while the key is absent, so a later level does not replace the first one.
    if (startsStreakLevel()) prefs::TrophyLevelStatus.set(session().LevelNo);

    if (boosters == 0) return;
    gameData().statistics.UpdateBoostPowerUsedInLevel(boosters);
    if (isNewestNormalLevel()) storeBoostersTried(true);
}

void payForPlay() {
    if (!lives().CheckForInfiniteEnergy() && session().LevelNo >= Constants::ENERGYSTART_LEVEL &&
        lives().Energy() >= Lives::EnergyDecuctionSlot)
        lives().DeductEnergy();
}

}  // namespace puffmere
