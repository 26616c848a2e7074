// A finished level's result, on its way from the level screen to the result screens.
#pragma once

#include <string>
#include <vector>

namespace puffmere {

struct objectiveStatus {
    std::string objName;
    // How many are still needed.
    int objCounter = 0;
    // True once the objective is met.
    bool objStatus = false;
};

struct LevelCompleteData {
    // The number within the level's own track.
    int levelNo = 0;
    int score = 0;
    // The level timer's value at the end.
    int time = 0;
    int ratings = 0;
};

// What ran out.
enum class FailReason { Move, Time };

struct LevelFailedData {
    int levelNo = 0;
    int score = 0;
    FailReason reason = FailReason::Move;
    std::vector<objectiveStatus> objectives;
    // The objectives still open, as the saved statistics list them.
    std::string remainingObjString;
};

// The offer to play on, when moves or time have run out.
struct LevelRescueData {
    int levelNo = 0;
    int score = 0;
    int rescueID = 0;
    std::vector<objectiveStatus> objectives;
    std::string remainingObjString;
};

}  // namespace puffmere
