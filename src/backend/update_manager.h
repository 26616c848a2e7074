// The episodes that were downloaded after the game was installed.
#pragma once

#include <vector>

#include "engine/core/run_state.h"
#include "save/table_rows.h"

namespace puffmere {

class UpdateManager {
public:
    static UpdateManager& Instance() {
        static engine::PerRun<UpdateManager> instance;
        return *instance;
    }

    std::vector<TipData> LevelHintDetails;  // PENDING(backend)

    // Whether one of the episodes asks for a rating after that level.
    bool isReviewLevel(int /*level*/) const { return false; }  // PENDING(backend)
};

}  // namespace puffmere
