// Where the player's cloud records take their values from: one snapshot of the device, the player's counters and the
// clocks, read when a record is built.
#pragma once

#include <string>

#include "backend/cloud_records.h"

namespace puffmere {

// Taken now.
DeviceFacts deviceFacts();

// The account that the device's progress is filed under: the player's Facebook id, or the guest's.
std::string facebookIdOrGuest();
// The player's name as the device's records give it: the signed-in account's only while they are filed under it, so
// that the rows of a guest, or of another account, that the device holds until a check answers keep the name chosen
// here. `GetShortUId` stands the short form of the id in for none.
std::string recordsUserName(bool GetShortUId);
// The retries of the level record of the last unlocked level; 0 without one.
int lastLevelRetry();
// The device's own clock, "yyyy-MM-dd HH:mm:ss".
std::string localDateTimeNow();
// The server's clock (the device's UTC clock): "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss".
std::string serverDateNow();
std::string serverDateTimeNow();

// Every value of the profile that the device owns, as a save writes them: progress, balance, power use, device
// facts, counters and dates. What the row owns (its name, first day, offer, server values) is left as it is.
void refreshFromDevice(UsersProfileData& profile);

// The device's coin statistics: the coins bought, spent and given, as every write of the row from the device takes
// them.
void writeCoinStatistics(UsersProfileData& profile);

// A new profile row, as the device would make it.
UsersProfileData newProfileFromDevice();

// The paying player's statistics, as they stand.
// The proxy is sent the last play on the device's UTC clock, the tables the wall clock.
PayingUserData payingRecordFromDevice(bool utcClock = false);

}  // namespace puffmere
