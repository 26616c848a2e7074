// The game's own list of what it sells, from data/DataFiles/InAppData.xml. Its order is the shop's.
#pragma once

#include <string_view>

#include "shop/store/sku_data.h"

namespace pugi {
class xml_node;
}

namespace puffmere {

struct StoreProduct;

// The products that are bought once and kept.
namespace products {
inline constexpr std::string_view removeAds = "com.wendlow.puffmere.removeads";
inline constexpr std::string_view doubleBalloon = "com.wendlow.puffmere.doubleballoon";
inline constexpr std::string_view extraTime = "com.wendlow.puffmere.extratime";
}  // namespace products

class Catalogue {
public:
    // Offers rewrite entries in place.
    std::vector<SkuData> InAppData;
    // Each id once.
    std::vector<std::string> InAppSKUs;
    // The store's, once it has described its products.
    std::string CurrancyCode = "Unknown";

    // Reads the built-in document, unless there are entries already.
    void GetInAppData();
    // An entry that lacks an attribute, or whose base price is no number, is logged and left out.
    void read(const pugi::xml_node& document);
    void InitInAppProducts();
    void applyStorePrices(const std::vector<StoreProduct>& listed);

    SkuData* GetSkuDataForKey(std::string_view sku);
    // The entry with that description, or else the first whose description holds all of it but its first word.
    SkuData* GetSkuDataForDescriptions(std::string_view description);
};

}  // namespace puffmere
