/*
 * Sells the game's products without any service behind the sale and keeps the purchases as JSON in
 * one file. A purchase opens a sheet through sheetChanged; approve writes the transaction to the
 * file and then delivers it, while cancel reports a failure. Unconfirmed transactions are
 * delivered again at each start of the store, until confirm marks them. The list in memory stands
 * for the file: it is read at the start, or on demand before that, and written back whole after a
 * change.
 */
#include "platform/local_store.h"

#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/paths.h"
#include "engine/engine.h"
#include "engine/storage/safe_file.h"
#include "platform/device.h"
#include "platform/network_watch.h"

namespace puffmere {
namespace {

using Json = nlohmann::json;

// The receipt has the form of Google Play's: an object in a text in an object in a text.
Delivery sell(const std::string& productId, size_t serial) {
    const auto milliseconds = static_cast<int64_t>(engine::Time::wall() * 1000);
    // Unique across devices as a store's order ids are: the clock and the count of one device may be another's.
    const std::string order = fmt::format("LOCAL.{}-{}-{:08x}", milliseconds, serial, std::random_device{}());
    const Json purchase{{"orderId", order},       {"packageName", "com.wendlow.puffmere"},
                        {"productId", productId}, {"purchaseTime", milliseconds},
                        {"purchaseState", 0},     {"purchaseToken", "token-" + order}};
    // Each dump puts the object before it into a text field, so a reader parses three times: the
    // receipt, its Payload, and the json in that.
    const Json payload{{"json", purchase.dump()}};
    return {productId, order, Json{{"Store", "Local"}, {"Payload", payload.dump()}}.dump()};
}

}  // namespace

Store& store() { return StorePort::get(); }

std::filesystem::path LocalStore::file() { return engine::dataFolder() / "store.json"; }

int LocalStore::unconfirmedCount() const {
    return static_cast<int>(std::ranges::count(transactions_, false, &Transaction::confirmed));
}

void LocalStore::initialise(std::vector<StoreProduct> offered, std::function<void(bool)> done) {
    // A platform's store lists its products, and hands over what waits on its books, once it has reached its service:
    // on a device without a network it starts once there is one. Only a store that refuses fails the start.
    if (!failing && !device().isReachable()) {
        const auto retry = [this, offered = std::move(offered), done = std::move(done)] { initialise(offered, done); };
        return networkWatch().whenBack(this, retry, true);
    }
    // Ends a wait left by an earlier call, which would otherwise start the store a second time
    // once the network is back.
    networkWatch().forget(this);
    answer([this, offered = std::move(offered), done = std::move(done)](bool reached) {
        if (reached) {
            products_ = offered;
            started_ = true;
            load();
            for (const Transaction& transaction : transactions_)
                if (!transaction.confirmed) deliverSoon(transaction.delivery);
        }
        done(reached);
    });
}

std::vector<StoreProduct> LocalStore::products() const {
    std::vector<StoreProduct> listed = products_;
    for (StoreProduct& product : listed)
        if (const Transaction* bought = owning(product.id)) product.receipt = bought->delivery.receipt;
    return listed;
}

// A consumable is never owned, so it can be bought again; anything else counts as soon as it is on
// the books, confirmed or not. The pointer leads into transactions_ and holds only until that list
// changes.
const LocalStore::Transaction* LocalStore::owning(const std::string& productId) const {
    const auto found = std::ranges::find_if(transactions_, [&](const Transaction& each) {
        return !each.consumable && each.delivery.productId == productId;
    });
    return found == transactions_.end() ? nullptr : &*found;
}

std::optional<PurchaseFailure> LocalStore::obstacleTo(const std::string& productId) const {
    if (asked_) return PurchaseFailure::ExistingPurchasePending;
    if (owning(productId)) return PurchaseFailure::DuplicateTransaction;
    if (std::ranges::count(products_, productId, &StoreProduct::id) == 0) return PurchaseFailure::ProductUnavailable;
    return std::nullopt;
}

void LocalStore::purchase(const std::string& productId) {
    answer([this, productId](bool reached) {
        // The obstacle is looked up when the answer comes, not when the game asks, so a purchase
        // whose answer finds another's sheet open ends in ExistingPurchasePending.
        if (const auto obstacle = reached ? obstacleTo(productId) : PurchaseFailure::PurchasingUnavailable)
            return failed.raise(productId, *obstacle);
        // obstacleTo found the product in products_, so the search cannot miss here. Listeners get
        // a pointer into asked_, good until closeSheet empties it.
        asked_ = *std::ranges::find(products_, productId, &StoreProduct::id);
        sheetChanged.raise(&*asked_);
    });
}

std::optional<StoreProduct> LocalStore::closeSheet() {
    std::optional<StoreProduct> product = std::exchange(asked_, std::nullopt);
    if (product) sheetChanged.raise(nullptr);
    return product;
}

void LocalStore::approve() {
    const std::optional<StoreProduct> product = closeSheet();
    if (!product) return;
    if (!request()) return fail(product->id, PurchaseFailure::PaymentDeclined);

    // On the books before it is delivered: were it delivered first, a failed save would leave the
    // game with goods that no record shows. When the save fails, the entry is taken off again and
    // the purchase fails as Unknown.
    transactions_.push_back({sell(product->id, transactions_.size() + 1), product->consumable});
    if (save()) return deliverSoon(transactions_.back().delivery);
    transactions_.pop_back();
    fail(product->id, PurchaseFailure::Unknown);
}

void LocalStore::addPaid(const std::string& productId, bool consumable) {
    // Loads the file first if the store has not started; without that, save would replace the
    // earlier purchases with this one alone.
    books();
    transactions_.push_back({sell(productId, transactions_.size() + 1), consumable});
    save();
    if (started_) deliverSoon(transactions_.back().delivery);
}

const std::vector<LocalStore::Transaction>& LocalStore::books() {
    if (!started_) load();
    return transactions_;
}

void LocalStore::cancel() {
    if (const auto product = closeSheet()) fail(product->id, PurchaseFailure::UserCancelled);
}

void LocalStore::fail(const std::string& productId, PurchaseFailure reason) {
    later(latency, [this, productId, reason] { failed.raise(productId, reason); });
}

void LocalStore::deliverSoon(const Delivery& delivery) {
    later(latency, [this, delivery] { delivered.raise(delivery); });
}

void LocalStore::confirm(const std::string& transactionId) {
    if (!request()) return;
    for (Transaction& transaction : transactions_)
        if (transaction.delivery.transactionId == transactionId) transaction.confirmed = true;
    save();
}

// A file that gives no text reads as an empty list. When an entry cannot be read, those before it
// stay in memory, and they become the new file only if the broken one could be set aside: with the
// third of five broken, two are kept.
void LocalStore::load() {
    transactions_.clear();
    try {
        for (const Json& entry : Json::parse(engine::readFile(file()).value_or("[]")))
            transactions_.push_back({{entry.at("product"), entry.at("id"), entry.at("receipt")},
                                     entry.at("consumable"),
                                     entry.at("confirmed")});
    } catch (const Json::exception&) {
        if (engine::setFileAside(file())) save();
    }
}

bool LocalStore::save() const {
    Json books = Json::array();
    for (const auto& [delivery, consumable, confirmed] : transactions_)
        books.push_back({{"id", delivery.transactionId},
                         {"product", delivery.productId},
                         {"receipt", delivery.receipt},
                         {"consumable", consumable},
                         {"confirmed", confirmed}});
    return engine::replaceFile(file(), books.dump(2));
}

}  // namespace puffmere
