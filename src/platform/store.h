// The platform's store. It keeps delivering a paid purchase, at every start, until the game confirms it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace puffmere {

struct StoreProduct {
    std::string id;
    bool consumable = true;
    std::string localizedPrice;
    std::string isoCurrencyCode;
    bool availableToPurchase = true;
    // Only on a product that the player owns.
    std::string receipt = {};
};

struct Delivery {
    std::string productId;
    // The same whenever this purchase is delivered again, and never that of another.
    std::string transactionId;
    std::string receipt;
};

enum class PurchaseFailure {
    UserCancelled,
    PaymentDeclined,
    ProductUnavailable,
    PurchasingUnavailable,
    ExistingPurchasePending,
    SignatureInvalid,
    DuplicateTransaction,
    Unknown,
};

class Store {
public:
    virtual ~Store() = default;

    // One of the two answers every purchase. The first also comes unasked, after the start.
    engine::Event<const Delivery&> delivered;
    engine::Event<const std::string&, PurchaseFailure> failed;

    // With the products that the game sells. A store that has prices of its own replaces theirs.
    virtual void initialise(std::vector<StoreProduct> offered, std::function<void(bool succeeded)> done) = 0;
    virtual std::vector<StoreProduct> products() const = 0;
    virtual void purchase(const std::string& productId) = 0;
    virtual void confirm(const std::string& transactionId) = 0;
    // Brings the products' receipts up to date.
    virtual void restoreTransactions(std::function<void(bool succeeded)> done) = 0;
};

Store& store();

}  // namespace puffmere
