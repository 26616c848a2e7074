// A support request: the player's address, the kind of question and the message, kept as one row with a snapshot of
// the player's state for the studio to read. Nothing is read back.
#pragma once

#include <string>

#include "backend/data_base_manager.h"
#include "backend/records/cloud_road.h"

namespace puffmere {

// Shows the loading cover, then stores the request. `done` hears Success or Exception once the row was or was not
// kept; a request that cannot be sent (no sync, offline, no consent or id) is dropped without an answer.
void InsertSupportData(std::string email, std::string queryType, std::string message, Reply<RequestStatus> done = {},
                       CloudRoad road = gameRoad());

}  // namespace puffmere
