// The coins' book of the device: what its balance includes, the grant that a save is taking, and the purchases on
// their way to the log, so that a check can hold them against the store's books and the cloud's log.
#include "backend/cloud_records.h"
#include "backend/coins/coins.h"
#include "backend/profile_merge.h"
#include "drive/commands.h"
#include "engine/storage/preferences.h"

namespace puffmere::driver {
namespace {

Json creditsJson(const CoinCredits& credits) {
    Json object = Json::object();
    for (const auto& [id, coins] : credits) object[id] = coins;
    return object;
}

void creditsCommand(const Arguments&, Json& answer) {
    DeviceProfile device;
    coins::readDevice(device, "");
    answer["balance"] = device.Coins;
    answer["credits"] = device.credits ? creditsJson(*device.credits) : Json();
    answer["ownPurchases"] = creditsJson(device.ownPurchases);
    answer["debits"] = creditsJson(device.debits);
    answer["debt"] = device.debt;
    answer["ledgerOf"] = device.ledgerOf;
    const auto* grant = preferences().find("GrantUnderWay");
    const std::string* receipt = grant ? std::get_if<std::string>(grant) : nullptr;
    answer["grantUnderWay"] = receipt ? Json(*receipt) : Json();
    Json toLog = Json::array();
    for (const Item& item : coins::purchasesToLog()) {
        const PurchaseLogRow row = decodePurchaseLogRow(item);
        toLog.push_back({{"buyer", row.purchase.Unique_Id},
                         {"orderId", row.OrderId},
                         {"sku", row.purchase.Sku},
                         {"coins", row.PurchasedCoins}});
    }
    answer["toLog"] = std::move(toLog);
}

const Commands commands{
    {"credits", creditsCommand},
};

}  // namespace
}  // namespace puffmere::driver
