/*
 * Helpers for league tests: the launch options for a set time and cloud, and counts by id to
 * compare a prize with what a player gained.
 */
#include "support/score_leagues.h"

#include "tournaments/score_tournament.h"

namespace puffmere {

std::string launchedAt(std::int64_t now, const std::filesystem::path& cloud) {
    return fmt::format("--cloud-dir {} --now {}", cloud.string(), now);
}

std::map<std::string, int> prizeOfRankOne(League league) {
    std::map<std::string, int> powers;
    // Adds up, so an id listed twice counts in full.
    for (const auto& [id, count] : rewardOfRank(league, 1)->RewardList)
        if (id >= 1 && id <= 11) powers[std::to_string(id)] += count;
    return powers;
}

std::map<std::string, int> gained(const Json& before, const Json& after) {
    std::map<std::string, int> gain;
    // From {"3":2} to {"3":5,"4":1} gives {"3":3,"4":1}; a loss comes out negative.
    for (const auto& [id, count] : after.items())
        if (const int more = count.get<int>() - before.value(id, 0); more != 0) gain[id] = more;
    return gain;
}

}  // namespace puffmere
