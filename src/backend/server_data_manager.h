// The device's copy of the friends' and the player's scores, by level.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/run_state.h"
namespace puffmere {

class ServerDataManager {
public:
    static ServerDataManager& Instance() {
        static engine::PerRun<ServerDataManager> instance;
        return *instance;
    }

    // The levels whose scores have been fetched in this run.
    std::vector<int> lstFetchedLevelNo;

    void SetUserLevelDataToXML(int /*level*/, int /*score*/) {}  // PENDING(backend)
    // The guest's entry becomes the player's.
    void Update_ServerUserId(std::string_view /*id*/, std::string_view /*name*/) {}  // PENDING(backend)
    // Makes sure the store knows that player.
    void Check_ServerUserId(std::string_view /*id*/, std::string_view /*name*/) {}  // PENDING(backend)
};

}  // namespace puffmere
