// The two roads by which the player's records reach the cloud: the table service itself, which the game uses, and the
// maker's table proxy beside it, which it uses only where the cloud settings say "web.road": "proxy". An operation is
// written once against a road; what differs between the two is here:
//
//   | step                   | tables                                   | proxy                                      |
//   |------------------------|------------------------------------------|--------------------------------------------|
//   | the store              | tableStore()                             | proxyTableStore(): a row is read by query  |
//   | a query's value names  | the operation's own (":v_id")            | the proxy's, by place (":v_id0", ":v_id1") |
//   | before sending         | online, consent, player type, player id  | online, consent, the proxy's player id     |
//   | the player's id        | one identity fetch, shared by all        | at most three proxy fetches in a run       |
//   | a profile load         | at once                                  | after half a second                        |
//   | the paying record      | last play on the wall clock              | last play on the device's UTC clock        |
//   | a coin save with no id | the cover goes, the save reports failure | the same                                   |
#pragma once

#include "backend/cloud_player.h"
#include "platform/table_store.h"

namespace puffmere {

struct CloudRoad {
    TableStore* store = nullptr;
    bool proxy = false;

    TableStore& tables() const { return *store; }
};

CloudRoad tablesRoad();
CloudRoad proxyRoad();
// The road that the game's operations take: the table service, or the proxy where the cloud settings choose it.
CloudRoad gameRoad();

// True when an operation on this road may go on; false when it is to be dropped, quietly.
void whenRoadReady(const CloudRoad& road, CloudNeeds needs, Reply<bool> done);
inline Answer<bool> roadReady(const CloudRoad& road, CloudNeeds needs = {}) {
    return Answer<bool>([road, needs](Reply<bool> done) { whenRoadReady(road, needs, std::move(done)); });
}

}  // namespace puffmere
