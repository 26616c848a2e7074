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

// Plain forms of the level progress and of a player's health and points, for writing them out as records.
struct level_list_data {
    int levelId = 0;
    int score = 0;
    int ratings = 0;
    int status = 0;
    std::string LC_reward_value;
    std::string LF_reward_value;
    std::string LC_reward_given;
    std::string LF_reward_given;
    int totalRetry = 0;
};

struct level_data {
    std::vector<level_list_data> mlist_levelDetails;
};

struct player_list_Data {
    int health_data = 0;
    float points_data = 0;
};

struct playerData {
    std::vector<player_list_Data> player_list_data_list;
};

}  // namespace puffmere
