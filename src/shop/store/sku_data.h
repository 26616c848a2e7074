// One product of the store catalogue, with what buying it grants.
#pragma once

#include <string>
#include <vector>

namespace puffmere {

struct PurchaseRewards {
    // "power-1" to "power-11", "power-20" (hours of infinite lives), "coins", "time", "balloons", "dragonball" or
    // "RemoveAds".
    std::string rewardtype;
    int rewardvalue = 0;
};

struct SkuData {
    std::string sku;
    std::string currencycode;
    // As the store shows it, and as the catalogue lists it.
    std::string price;
    std::string baseprice;
    bool isconsumable = true;
    int id = 0;
    // The coin figure that the shop and the success popup show.
    std::string rewardtext;
    std::string inappdescription;
    std::vector<PurchaseRewards> purchaserewardsdata;
    float priceamountmicros = 0;
    // Percent.
    int discount = 0;
    std::string actualprice;
};

}  // namespace puffmere
