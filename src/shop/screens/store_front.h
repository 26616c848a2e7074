// What the two shops that sell the store's products share: rows that buy, and the party mode's two products.
#pragma once

#include "core/panel.h"

namespace puffmere {

struct SkuData;

// On a row: the product that the row's button buys.
struct StoreSKU : Component {
    std::string sku;
    bool isConsumable = true;

protected:
    // <StoreSKU sku="..."/>, for a button that a template gives its product.
    void configure(const Markup& markup) override { markup.read("sku", sku); }
};

// Buying and watching begin only after the press has been seen in full.
inline constexpr Press storePress{.delay = 0.4f, .lock = 1.5f};

// Says so, if it is not.
bool requireConnection();

// Opens the shop's books: counts the visit, and tells the player of every purchase that fails while it is open.
void openStoreFront(Panel& shop);
// Puts a product on a row made from "Shop/CoinRow" or "Shop/PartyProduct". Without one the row is hidden.
void stockRow(Panel& shop, Object& row, const SkuData* product);
// Stocks the shop's "Shop/PartyProducts", and keeps those that the player owns covered.
void stockPartyProducts(Panel& shop);
// Covers the party products that the player owns.
void UpdateStatus(const Panel& shop);

// A spinner over the shop alone. Purchases have the common cover, and do not need it.
void StartLoadingBar(Panel& shop, bool locksTouch);
void StoploadingBar(const Panel& shop);

}  // namespace puffmere
