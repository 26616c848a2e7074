// What happens once the store has delivered a product: its rewards are granted, saved, logged and announced.
#pragma once

#include <string>
#include <string_view>

namespace puffmere {

struct SkuData;

enum class Arrival {
    Bought,
    // Delivered when nobody was waiting for it, such as at the next start.
    Late,
    // Found among the things that the player owns. It is granted without a word.
    Restored,
};

// The whole of it. The rewards, the log entry and the transaction's id reach the disk together or not at all, and a
// transaction that has been granted before is passed over. False while the disk has not taken them.
bool UpdateInappInAWS(const SkuData& product, Arrival arrival, const std::string& transactionId = {});

void markAnyInAppDone();
float GetBasePriceFromSku(std::string_view sku);

}  // namespace puffmere
