// How the live-operations tables are reached: one gated call with its options, the counter form that adds 1 to
// attributes of an existing row, and a row that is made once and counted on after. Every operation of the offers,
// sales, constants and advert statistics goes through these, and none waits for the others.
#pragma once

#include <string_view>
#include <vector>

#include "backend/cloud_player.h"
#include "backend/records/cloud_road.h"
#include "platform/table_store.h"

namespace puffmere {

struct LiveCall {
    // The operation's text for the error hook.
    std::string_view log;
    // Most live operations take the player as the cloud has them, neither asking the type nor waiting for the id.
    CloudNeeds needs = {.type = false, .id = false};
    // Some hand a Live player's failures to nobody.
    bool logLive = true;
    // The table service, or the maker's table proxy beside it, which nothing in the game chooses.
    CloudRoad road = gameRoad();
};

// Hands the failure to the error hook as the call says; false for a failure.
bool reported(const LiveCall& call, const CloudError& error);

// Each sends nothing and answers nothing unless the cloud is ready for the call (sync on, online, consent, and what
// the call needs). A failure is reported and answers nothing.
void liveGet(const LiveCall& call, GetItemRequest request, Reply<std::optional<Item>> done);
void livePut(const LiveCall& call, PutItemRequest request, Reply<bool> done = {});
void liveUpdate(const LiveCall& call, UpdateItemRequest request, Reply<bool> done = {});
// Every page; the items of pages before a failure are kept and handed on, the rest is not read.
void liveScanAll(const LiveCall& call, ScanRequest request, Reply<std::vector<Item>> done);

// "SET #a = #a + :val, #b = #b + :val" over the counters, and with the day and moment in UpdatedDate and
// UpdatedDateTime when `stamp` holds. The service refuses it on a missing row or attribute.
UpdateItemRequest counterUpdate(std::string_view table, Item key, const std::vector<std::string_view>& counters,
                                bool stamp = false);

// The three steps of counting on a row that may not exist yet, each with its own log text.
struct RowCount {
    LiveCall look, insert, count;
};

// Counts on the row of that key: the first to find it missing makes it as `fresh` (which counts this one already),
// on the condition that nobody made it meanwhile; anyone else, and whoever loses that race, adds 1 to `counter`.
// Answers true once the service has taken one of the two.
void ensureRowAndCount(const RowCount& calls, std::string_view table, Item key, Item fresh, std::string_view counter,
                       Reply<bool> done);

}  // namespace puffmere
