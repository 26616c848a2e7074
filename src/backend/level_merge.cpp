#include "backend/level_merge.h"

#include <algorithm>
#include <map>

namespace puffmere {

namespace {

// The first result of each level; the cloud may hold stray rows, and level 0 or levels beyond the game are none.
std::map<int, LevelResult> byLevel(std::span<const LevelResult> results, int totalLevels) {
    std::map<int, LevelResult> levels;
    for (const LevelResult& result : results)
        if (result.LevelNo >= 1 && result.LevelNo <= totalLevels) levels.try_emplace(result.LevelNo, result);
    return levels;
}

}  // namespace

LevelMergePlan mergeLevels(const LevelMergeInput& input, const SubstituteResult& substitute) {
    const int last = input.lastUnlockedLevel;
    const auto device = byLevel(input.device, input.totalLevels);
    const auto cloud = byLevel(input.cloud, input.totalLevels);

    LevelMergePlan plan;
    const auto adopt = [&](const LevelResult& result) { plan.adopt.push_back(result); };
    const auto upload = [&](int level) { plan.upload.push_back(level); };

    const int lastCompared = std::min(last, input.totalLevels);
    const int above = cloud.contains(last + 1) ? last + 1 : lastCompared;
    for (int level = 1; level <= std::max(lastCompared, above); ++level) {
        const auto inCloud = cloud.find(level);
        const LevelResult server = inCloud != cloud.end() ? inCloud->second : LevelResult{level, 0, 0};
        const auto onDevice = device.find(level);

        if (onDevice == device.end()) {
            if (level > last) {
                adopt(server);
            } else if (server.LevelScore != 0 || level == last) {
                adopt(server);
                // The level just unlocked goes up even empty, so that the cloud knows where the player stands.
                if (level == last) upload(level);
            } else {
                adopt(substitute(level));
                upload(level);
            }
            continue;
        }

        const LevelResult& local = onDevice->second;
        if (server.LevelScore > local.LevelScore) {
            adopt(server);
        } else if (server.LevelScore != local.LevelScore) {
            upload(level);
        } else if (server.LevelScore == 0 && level != last) {
            if (level < last) adopt(substitute(level));
            upload(level);
        }
    }

    // Where the player stands once the saved progress has taken the adopted results.
    std::map<int, int> merged;
    for (const auto& [level, result] : device) merged[level] = result.LevelScore;
    for (const LevelResult& result : plan.adopt) {
        auto [entry, added] = merged.try_emplace(result.LevelNo, result.LevelScore);
        if (!added) entry->second = std::max(entry->second, result.LevelScore);
    }
    const int count = static_cast<int>(merged.size());
    const auto lastRecord = merged.find(count);
    plan.unlocksNext =
        lastRecord != merged.end() && last == count && lastRecord->second > 0 && last < input.totalLevels;
    const int highest = merged.empty() ? 1 : merged.rbegin()->first;
    plan.lastUnlockedLevel = std::min(plan.unlocksNext ? std::max(highest, last + 1) : highest, input.totalLevels);
    if (plan.lastUnlockedLevel < 1) plan.lastUnlockedLevel = 1;
    return plan;
}

}  // namespace puffmere
