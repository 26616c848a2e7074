// The purchases on their way to the purchase log: each kept on the device, under its buyer's id, until the log has
// taken it, and the last that the log took kept for a week, so that a cut of the cloud that loses them does not lose
// them for the log.
#include <set>

#include <nlohmann/json.hpp>

#include "backend/cloud_records.h"
#include "backend/coins/book.h"
#include "backend/coins/coins.h"
#include "core/date_time.h"
#include "engine/core/log.h"
#include "engine/storage/safe_file.h"
#include "platform/attribute_json.h"
#include "save/ip_address_manager.h"

namespace puffmere::coins {
namespace {

// Rows for the log and of it, as a JSON list: a cut of the cloud loses at most what it took since it last wrote its
// tables through, far less than the week kept.
const engine::StringPref toLogKey{"PurchasesToLog"}, loggedKey{"PurchasesLogged"};
constexpr size_t keptLogged = 25;
constexpr UnixTime keptLoggedFor = 7 * 24 * 3600;

std::vector<Item> rowsIn(const std::string& text) {
    std::vector<Item> rows;
    const nlohmann::json list = text.empty() ? nlohmann::json::array() : nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        engine::logWarning("the purchases on their way to the log cannot be read, and are left out");
        return rows;
    }
    for (const nlohmann::json& entry : list)
        if (auto row = itemFromJson(entry)) rows.push_back(std::move(*row));
    return rows;
}

std::string textOf(const std::vector<Item>& rows) {
    nlohmann::json list = nlohmann::json::array();
    for (const Item& row : rows) list.push_back(toJson(row));
    return list.dump();
}

void keepRows(const engine::StringPref& key, const std::vector<Item>& rows) {
    keep(key, rows.empty() ? "" : textOf(rows));
}

// The rows on their way to the log, and those that it took where they changed, in one write.
void keepToLog(const std::vector<Item>& rows, const std::optional<std::vector<Item>>& logged = std::nullopt) {
    engine::FileBatch together;
    if (logged) keepRows(loggedKey, *logged);
    keepRows(toLogKey, rows);
    engine::preferences().save();
}

}  // namespace

std::string textIn(const Item& item, std::string_view name) {
    const auto found = item.find(name);
    return found != item.end() && found->second.is(AttributeValue::Type::String) ? found->second.text() : std::string();
}

CoinCredits unlogged(std::string_view uniqueId) {
    std::vector<Item> rows = purchasesToLog();
    std::erase_if(rows, [&](const Item& row) { return uniqueId.empty() || textIn(row, "Unique_Id") != uniqueId; });
    return purchasesIn(rows);
}

void leaveLogBehind(std::string_view uniqueId,
                    std::map<std::string, engine::PreferenceStore::Value, std::less<>>& preferences) {
    std::vector<Item> rows = purchasesToLog();
    if (uniqueId.empty() || rows.empty()) return;
    for (Item& row : rows)
        if (textIn(row, "Unique_Id").empty()) row.insert_or_assign("Unique_Id", std::string(uniqueId));
    preferences.insert_or_assign(std::string(toLogKey.key()), textOf(rows));
}

CoinCredits purchasesIn(const std::vector<Item>& logRows) {
    CoinCredits credits;
    for (const Item& item : logRows) {
        const PurchaseLogRow row = decodePurchaseLogRow(item);
        if (row.OrderId.empty() || row.OrderId == "NA" || row.purchase.Sku == OrderFromAWS) continue;
        if (row.PurchasedCoins > 0) credits.emplace(row.OrderId, row.PurchasedCoins);
    }
    return credits;
}

void noteToLog(Item logRow) {
    std::vector<Item> rows = purchasesToLog();
    rows.push_back(std::move(logRow));
    keepToLog(rows);
}

std::vector<Item> purchasesToLog() { return rowsIn(toLogKey.get()); }

void purchaseLogged(const Item& row, std::string_view buyer) {
    std::vector<Item> rows = purchasesToLog();
    const auto logged = std::ranges::find(rows, row);
    if (logged == rows.end()) return;
    Item taken = *logged;
    taken.insert_or_assign("Unique_Id", std::string(buyer));
    // When the log took it, which a sending again sets anew.
    const UnixTime now = IpAddressManager::GetCurrentServerTime();
    taken.insert_or_assign("UpdatedDateTime", isoDateTimeText(now));
    rows.erase(logged);
    std::vector<Item> kept = rowsIn(loggedKey.get());
    // Only an order id tells whether the log still holds a purchase.
    if (const std::string orderId = textIn(taken, "OrderId"); !orderId.empty() && orderId != "NA" && !buyer.empty()) {
        std::erase_if(kept, [&](const Item& each) { return textIn(each, "OrderId") == orderId; });
        kept.push_back(std::move(taken));
        // The oldest go, beyond the last few, once the log has held them for a week.
        const auto recent = [&](const Item& each) {
            const std::optional<UnixTime> at = parseDateTime(textIn(each, "UpdatedDateTime"));
            return at && now - *at < keptLoggedFor;
        };
        const auto fromFirstKept =
            std::find_if(kept.begin(), kept.size() > keptLogged ? kept.end() - keptLogged : kept.begin(), recent);
        kept.erase(kept.begin(), fromFirstKept);
    }
    keepToLog(rows, kept);
}

std::vector<Item> logRead(std::string_view buyer, const std::vector<Item>& logRows) {
    std::vector<Item> kept = rowsIn(loggedKey.get());
    std::set<std::string, std::less<>> orders;
    for (const Item& row : logRows) orders.insert(textIn(row, "OrderId"));
    std::vector<Item> lost;
    std::erase_if(kept, [&](const Item& row) {
        if (buyer.empty() || textIn(row, "Unique_Id") != buyer || orders.contains(textIn(row, "OrderId"))) return false;
        lost.push_back(row);
        return true;
    });
    if (lost.empty()) return lost;
    engine::logWarning("the purchase log has lost {} of this device's purchases, which go to it again", lost.size());
    std::vector<Item> rows = purchasesToLog();
    rows.insert(rows.end(), lost.begin(), lost.end());
    keepToLog(rows, kept);
    return lost;
}

}  // namespace puffmere::coins
