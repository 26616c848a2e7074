// The device's store: its books, and purchases that it holds for the game to take.
#include "drive/commands.h"
#include "platform/local_store.h"
#include "shop/store/in_app_data_manager.h"

namespace puffmere::driver {
namespace {

void report(Json& answer) {
    Json products = Json::array();
    for (const StoreProduct& product : store().products())
        products.push_back({{"id", product.id},
                            {"price", product.localizedPrice},
                            {"consumable", product.consumable},
                            {"owned", !product.receipt.empty()}});
    Json transactions = Json::array();
    for (const LocalStore::Transaction& transaction : StorePort::local().books())
        transactions.push_back({{"id", transaction.delivery.transactionId},
                                {"product", transaction.delivery.productId},
                                {"consumable", transaction.consumable},
                                {"confirmed", transaction.confirmed}});
    answer["products"] = std::move(products);
    answer["transactions"] = std::move(transactions);
}

// "store pending PRODUCT" puts a paid purchase that the game has not taken on the store's books; "store list" shows
// the books and, once the store has started, the products that it sells.
void storeCommand(const Arguments& arguments, Json& answer) {
    const std::string verb = arguments.word(0);
    if (verb == "pending") {
        const std::string product = arguments.word(1);
        const SkuData* entry = InAppDataManager::Instance().GetSkuDataForKey(product);
        StorePort::local().addPaid(product, !entry || entry->isconsumable);
    } else if (verb != "list") {
        fail("store takes pending PRODUCT or list, not {}", verb);
    }
    report(answer);
}

const Commands commands{
    {"store", storeCommand},
};

}  // namespace
}  // namespace puffmere::driver
