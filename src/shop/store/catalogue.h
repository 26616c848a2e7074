// The game's own list of what it sells, from data/DataFiles/InAppData.xml. Its order is the shop's.
#pragma once

#include <string_view>

#include "core/xml_parser.h"
#include "shop/store/sku_data.h"

namespace pugi {
class xml_node;
}

namespace puffmere {

struct StoreProduct;
struct OfferProduct;

// The products that are bought once and kept.
namespace products {
inline constexpr std::string_view removeAds = "com.wendlow.puffmere.removeads";
inline constexpr std::string_view doubleBalloon = "com.wendlow.puffmere.doubleballoon";
inline constexpr std::string_view extraTime = "com.wendlow.puffmere.extratime";
}  // namespace products

// An entry of the coin packs' own list, which has no base price and no currency of its own.
struct CoinData {
    std::string sku;
    std::string price;
    int id = 0;
    std::string rewardtext;
    std::string inappdescription;
    std::vector<PurchaseRewards> purchaserewardsdata;
    int discount = 0;
    std::string actualprice;
};

// Nothing for an element that lacks an attribute.
std::optional<CoinData> GetGoldOfferData(const pugi::xml_node& element);

class Catalogue {
public:
    // Kept after the first reading.
    XmlDocument xDoc_InAppData;
    // Offers rewrite entries in place.
    std::vector<SkuData> InAppData;
    // The coin packs as a list of their own. The shops sell from InAppData, so nothing fills it at present.
    std::vector<CoinData> GoldsData;
    // Each id once.
    std::vector<std::string> InAppSKUs;
    // The store's, once it has described its products.
    std::string CurrancyCode = "Unknown";

    // Reads the built-in document, unless there are entries already.
    void GetInAppData();
    // Loads the document, unless it is loaded.
    void InitInAppXML();
    // An entry that lacks an attribute, or whose base price is no number, is logged and left out.
    void read(const pugi::xml_node& document);
    void InitInAppProducts();
    void applyStorePrices(const std::vector<StoreProduct>& listed);
    // The personal offer's products sell, for its time, what its row says; one that the list lacks is passed over.
    void stockOffer(const std::vector<OfferProduct>& products);

    SkuData* GetSkuDataForKey(std::string_view sku);
    CoinData* GetSkuDataForKey1(std::string_view sku);
    // The entry with that description, or else the first whose description holds all of it but its first word.
    SkuData* GetSkuDataForDescriptions(std::string_view description);
};

}  // namespace puffmere
