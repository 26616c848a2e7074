// One logged purchase, as the device keeps it and as the cloud's purchase log receives it.
#pragma once

#include <string>

namespace puffmere {

// Where a purchase came from.
inline constexpr int reasonStorePurchase = -1;
inline constexpr int reasonCloudCoins = -99;

struct PurchaseDetails {
    // Only on records for the cloud.
    std::string Unique_Id;
    std::string Sku;
    std::string Price;
    std::string Purchase_Date;
    int LevelNumber = 0;
    // The coin balance after the purchase.
    int Balance = 0;
    int Reason = 0;
    bool FbLogin = false;
    int CurrentEpisode = 0;
    int LevelRetry = 0;
    // Counts from 1.
    int Id = 0;
};

}  // namespace puffmere
