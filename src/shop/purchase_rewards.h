// What happens once the store has delivered a product: its rewards are granted, saved, logged and announced.
#pragma once

#include <string_view>

namespace puffmere {

struct SkuData;

// The whole of it; everything is on disk when this returns. A restored product is granted again, but logged only once.
void UpdateInappInAWS(const SkuData& product, bool isRestored);
// The grant and the log entry alone.
void ProcessInAppRewards(const SkuData& product, bool isRestored);

float GetBasePriceFromSku(std::string_view sku);

}  // namespace puffmere
