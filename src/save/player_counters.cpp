/*
 * Keeps small counters, dates and the player's name as single preferences, so that each call reads
 * or writes the store directly and no state is held here. A level's span runs from
 * SetLevelStartSession to SetLevelEndSession, which compares it with the longest so far and clears
 * the counters kept per level. The names fall back step by step from the social one to the stored
 * one to a substitute.
 */
#include "save/player_counters.h"

#include <cmath>

#include "core/date_time.h"
#include "core/preference_keys.h"
#include "core/social_side.h"
#include "locale/locale_manager.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "save/player_sources.h"

namespace puffmere::PlayerCounters {
namespace {

const StringPref FirstPlayingDay{"FirstPlayingDay"};
const IntPref ShopOpenCount{"ShopOpenCount"};
const IntPref LevelShopCount{"LevelShopCount"};
const IntPref LevelPurchaseCount{"LevelPurchaseCount"};
const IntPref LevelStartSession{"LevelStartSession"};
const StringPref LevelPlayingDate{"LevelPlayingDate"};
const IntPref LevelEndSession{"LevelEndSession"};
const IntPref MaxSessionCount{"MaxSessionCount"};
const StringPref GameUserName{"GameUserName"};

// The key contains the enum's number, so renumbering GameRewardType would attach stored counts to
// other powers.
IntPref usedPower(GameRewardType power) { return IntPref(fmt::format("TotalUsedPower{}", static_cast<int>(power))); }

StringPref remainingObjective(int level) { return StringPref(fmt::format("Level_{}_RemainingObjective", level)); }

int sessionCount() { return playerSources().sessionCount(); }

bool hasPaid() { return gameData().purchases.GetTotalPurchase() > 0; }

std::string localNowText() { return isoDateTimeText(toLocal(utcNow())); }

bool isNameless(const std::string& name) { return name.empty() || name == "Guest User"; }

}  // namespace

int GetPlayingDay() {
    constexpr double lastDay = std::numeric_limits<int>::max();
    const double now = Time::wall();
    // Without a usable stamp the first launch counts as now, which gives day 1.
    const double firstLaunch = parseDouble(prefs::FirstDayTimeStamp.get()).value_or(now);
    // After 36 hours the quotient is 1.5 and the day is 2. A clock set back gives a negative
    // quotient, which is raised to 1. The clamp comes before the cast because converting a double
    // beyond the int range is undefined.
    return static_cast<int>(std::clamp(std::ceil((now - firstLaunch) / secondsPerDay), 1.0, lastDay));
}

std::string GetFirstPlayingDay() {
    // Today's date is returned but not stored, so the answer moves on each day until
    // InsertFirstPlayingDay fixes it.
    const std::string stored = FirstPlayingDay.get();
    return stored.empty() ? isoDateText(utcNow()) : stored;
}

void InsertFirstPlayingDay() { FirstPlayingDay.set(GetFirstPlayingDay()); }

void UpdateFirstPlayingDay(const std::string& date) { FirstPlayingDay.set(date); }

int GetShopOpenCount() { return ShopOpenCount.get(); }

void UpdateShopOpenCount() {
    ShopOpenCount.add();
    if (hasPaid()) LevelShopCount.add();
}

// Leaves the per-level count alone; ResetLevelPreferences clears that one.
void ResetShopCountOnPurchase() { ShopOpenCount.set(0); }

int GetLevelShopOpenCount() { return LevelShopCount.get(); }

int GetLevelPurchaseCount() { return LevelPurchaseCount.get(); }

void UpdateLevelPurchaseCount() {
    if (hasPaid()) LevelPurchaseCount.add();
}

void ResetLevelPreferences() {
    LevelPurchaseCount.set(0);
    LevelShopCount.set(0);
}

// Each call replaces the earlier start, so the caller must see to it that only the first start of
// a level gets here.
void SetLevelStartSession() {
    LevelStartSession.set(sessionCount());
    LevelPlayingDate.set(localNowText());
}

void SetLevelEndSession() {
    // Stored first, because CheckForMaxSession reads it back.
    LevelEndSession.set(sessionCount());
    CheckForMaxSession();
}

std::string GetLevelStartDate() { return LevelPlayingDate.getOr(localNowText()); }

int GetLevelSession() { return sessionCount() - LevelStartSession.get(); }

void CheckForMaxSession() {
    // A start in session 12 and an end in session 15 give 3. With neither stored, both take the
    // current session and the span is 0.
    const int span = LevelEndSession.getOr(sessionCount()) - LevelStartSession.getOr(sessionCount());
    if (span > GetMaxSessionCount()) UpdateMaxSessionCount(span);
    // Runs whether or not the span was a record, so calling this method by itself also clears the
    // per-level counts.
    ResetLevelPreferences();
}

int GetMaxSessionCount() { return MaxSessionCount.get(); }

void UpdateMaxSessionCount(int count) { MaxSessionCount.set(count); }

int GetUsedPowerCount(GameRewardType power) { return usedPower(power).get(); }

void UpdateUsedPowerCount(GameRewardType power) { usedPower(power).add(); }

std::string GetLevelRemainigObjective(int level) { return remainingObjective(level).get(); }

void UpdateLevelRemainingObjective(int level, const std::string& objectives) {
    const std::string earlier = GetLevelRemainigObjective(level);
    // "a" followed by "b" is stored as "a;b". The check for an empty text avoids a leading
    // separator.
    remainingObjective(level).set(earlier.empty() ? objectives : earlier + ";" + objectives);
}

std::string GetUserName(bool GetTXTforLeaderBoard, bool GetShortUId) {
    if (socialSide().isUserLoggedIn()) return socialSide().meName();
    // Comes before the short id, so a caller that sets both flags gets the localized "You".
    if (GetTXTforLeaderBoard && isNameless(GameUserName.get())) return GetLocaleString("txtYou");
    return GetChosenUserName(GetShortUId);
}

std::string GetChosenUserName(bool GetShortUId) {
    std::string name = GameUserName.get();
    // Without the flag the stored name is returned as it is, even when empty or "Guest User".
    return GetShortUId && isNameless(name) ? playerSources().shortUniqueId() : name;
}

// The name field starts out showing "You", which is not a choice of name.
void SetUserName(const std::string& name) {
    if (name != GetLocaleString("txtYou")) GameUserName.set(name);
}

}  // namespace puffmere::PlayerCounters
