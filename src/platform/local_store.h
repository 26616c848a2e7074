// A store that takes no money. It keeps its books in the data folder; the sheet on which the player agrees to a
// purchase is up to whoever listens to `sheetChanged`.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/port.h"
#include "platform/stand_in.h"
#include "platform/store.h"

namespace puffmere {

class LocalStore : public Store, public StandIn {
public:
    struct Transaction {
        Delivery delivery;
        bool consumable = true;
        bool confirmed = false;
    };

    // With the product that waits for the player's answer, and with null once they have given it.
    engine::Event<const StoreProduct*> sheetChanged;

    static std::filesystem::path file();
    bool isAsking() const { return asked_.has_value(); }
    int unconfirmedCount() const;

    // The sheet's two buttons.
    void approve();
    void cancel();

    // A purchase paid for outside the game, or finished while it was closed or could not be reached, which the game
    // has not confirmed: delivered when the store starts (on a device that has a network), or soon if it has, also
    // while the device is offline.
    void addPaid(const std::string& productId, bool consumable);
    // Every purchase on the books, in the order paid.
    const std::vector<Transaction>& books();

    void initialise(std::vector<StoreProduct> offered, std::function<void(bool)> done) override;
    std::vector<StoreProduct> products() const override;
    void purchase(const std::string& productId) override;
    void confirm(const std::string& transactionId) override;
    void restoreTransactions(std::function<void(bool)> done) override { answer(std::move(done)); }

private:
    std::optional<PurchaseFailure> obstacleTo(const std::string& productId) const;
    const Transaction* owning(const std::string& productId) const;
    std::optional<StoreProduct> closeSheet();
    void fail(const std::string& productId, PurchaseFailure reason);
    void deliverSoon(const Delivery& delivery);
    void load();
    bool save() const;

    std::vector<StoreProduct> products_;
    std::vector<Transaction> transactions_;
    std::optional<StoreProduct> asked_;
    bool started_ = false;
};

using StorePort = Port<Store, LocalStore>;

}  // namespace puffmere
