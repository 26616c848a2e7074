// The device's copy of the friends' and the player's scores, by level.
#pragma once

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
};

}  // namespace puffmere
