// The player's small statistics, dates and name, kept in the preference store for the cloud records and the offers.
#pragma once

#include <string>

#include "core/powers.h"

namespace puffmere::PlayerCounters {

// 1 during the first 24 hours after the first launch.
int GetPlayingDay();
// Dates are "yyyy-MM-dd". The first day is today until one is stored.
std::string GetFirstPlayingDay();
void InsertFirstPlayingDay();
void UpdateFirstPlayingDay(const std::string& date);

int GetShopOpenCount();
inline int GetShopCountBeforePurchase() { return GetShopOpenCount(); }
void UpdateShopOpenCount();
void ResetShopCountOnPurchase();

// These two run from one first completion of a level to the next, and count only for a player who has paid.
int GetLevelShopOpenCount();
int GetLevelPurchaseCount();
void UpdateLevelPurchaseCount();
void ResetLevelPreferences();

// A level's span, from its first start to its first completion.
void SetLevelStartSession();
void SetLevelEndSession();
std::string GetLevelStartDate();
int GetLevelSession();
void CheckForMaxSession();
int GetMaxSessionCount();
void UpdateMaxSessionCount(int count);

int GetUsedPowerCount(GameRewardType power);
void UpdateUsedPowerCount(GameRewardType power);

// The objectives left at each failed attempt, joined by ";".
std::string GetLevelRemainigObjective(int level);
void UpdateLevelRemainingObjective(int level, const std::string& objectives);

// The social name when logged in, otherwise the chosen one. A player without a name can be called "You" or, failing
// that, by the short form of their id.
std::string GetUserName(bool GetTXTforLeaderBoard, bool GetShortUId);
// The name chosen on this device, whoever has signed in; the short form of the id for none, where asked.
std::string GetChosenUserName(bool GetShortUId);
void SetUserName(const std::string& name);

}  // namespace puffmere::PlayerCounters
