/*
 * Builds one filtered scan from the server's clock, has readAllPages follow the pages, and answers
 * with the rows left once repeats are dropped, or with nothing.
 */
#include "backend/running_events.h"

#include <set>

#include "backend/cloud_player.h"
#include "backend/table_requests.h"
#include "core/date_time.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "save/ip_address_manager.h"

namespace puffmere {

void scanRunningEvents(std::string_view table, std::string_view idAttribute,
                       Reply<std::optional<std::vector<Item>>> done, const CloudRoad& road) {
    // This refusal answers inside the call itself, so a caller must be ready for `done` to run
    // before the function returns.
    if (!cloudSync().AWSSync || !isInternetAvailable() || prefs::GDPRComply.get() != 1) return done(std::nullopt);
    // The service compares the texts, which in this form sort as the moments do. The moment is the scan's start.
    ScanRequest request{.table = std::string(table),
                        .filter = "StartDate <= :val AND EndDate > :val",
                        .values = {{":val", isoDateTimeText(IpAddressManager::GetCurrentServerTime())}}};
    readAllPages(road.tables(), std::move(request),
                 [id = std::string(idAttribute), done = std::move(done)](AllPagesResult read) {
                     if (!read.ok()) return done(std::nullopt);
                     std::vector<Item> rows;
                     std::set<std::string, std::less<>> seen;
                     for (Item& row : read.items) {
                         const auto found = row.find(id);
                         // Rows that lack the id attribute share one empty key, so the first of
                         // them is kept and the others are dropped as repeats.
                         const std::string key = found == row.end() ? std::string() : found->second.text();
                         if (seen.insert(key).second) rows.push_back(std::move(row));
                     }
                     done(std::move(rows));
                 });
}

}  // namespace puffmere
