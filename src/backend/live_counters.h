// The live-operations counters that stand apart from the personal offer: the rewarded adverts' totals, the starter
// pack's showings and the theme sale's totals per paying tier. Each is sent and forgotten.
#pragma once

#include <string_view>

#include "backend/cloud_records.h"
#include "backend/data_base_manager.h"
#include "backend/records/cloud_road.h"

namespace puffmere {

// What an offer or a sale bought.
enum class PurchaseType { None = 0, Coins = 1, Bundle = 2 };

// The paying tiers of the theme sale; their names key the cloud rows and the once-per-tier marks.
enum class ThemeSaleConditions { Non_Paying = 1, Paying_4_99, Paying_9_99, Paying_19_99, Paying_49_99, Paying_79_99 };
std::string_view themeSaleConditionName(ThemeSaleConditions condition);

// Every counter goes by the table service unless given the maker's table proxy, which nothing in the game does.

// The advert row that every device adds to.
inline constexpr std::string_view adtablehashkey = "ConditionalAds";

// Count the player once each: as one who reached the video adverts' level, and as one whom the server gave adverts.
void UpdateAdAvailbleUsers(CloudRoad road = gameRoad());
void UpdateAdsAffectedUsers(CloudRoad road = gameRoad());

// One rewarded video's outcome: a press of the button, and how the video ended.
void UpdateAdViewData(AdResponse outcome, CloudRoad road = gameRoad());

// Makes the advert row with its five counters when it is missing. Nothing in the game calls it: the row is seeded.
void CheckAdsConditionsTable(CloudRoad road = gameRoad());

// A showing of the starter pack that just closed, keyed by the show count.
void InsertStarterOffer(std::string_view offerType, int purchaseStatus, CloudRoad road = gameRoad());

// Counts the player in the tier's row once, making the row when it is missing; the tier's mark is then set.
void CheckThemeSaleConditionsTable(ThemeSaleConditions condition, CloudRoad road = gameRoad());
// A tier's row as either road answers it; a counter that came back as text that is no number reads as 0.
ThemeSaleConditionsData FillThemeSaleConditionsData(const Item& item);
// One showing of the sale's popup (or, from nothing in this game, its button), with what it sold.
void UpdateThemeSaleConditionalUsersData(ThemeSaleConditions condition, PurchaseType type, bool isFromPopup,
                                         CloudRoad road = gameRoad());

}  // namespace puffmere
