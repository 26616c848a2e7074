#include "backend/level_merge.h"

#include <algorithm>
#include <optional>

namespace puffmere {

namespace {

// Results by level number, looked up rather than searched: a veteran has thousands.
class ByLevel {
public:
    explicit ByLevel(int totalLevels) : results_(static_cast<size_t>(std::max(totalLevels, 0)) + 1) {}

    // The first result of each level counts; the cloud may hold stray rows, and level 0 or levels beyond the game
    // are none.
    void add(const LevelResult& result) {
        if (result.LevelNo >= 1 && static_cast<size_t>(result.LevelNo) < results_.size() && !results_[result.LevelNo])
            results_[result.LevelNo] = result;
    }
    const LevelResult* find(int level) const {
        return level >= 1 && static_cast<size_t>(level) < results_.size() && results_[level] ? &*results_[level]
                                                                                             : nullptr;
    }

private:
    std::vector<std::optional<LevelResult>> results_;
};

ByLevel byLevel(std::span<const LevelResult> results, int totalLevels) {
    ByLevel levels(totalLevels);
    for (const LevelResult& result : results) levels.add(result);
    return levels;
}

// Whether a result holds something that another lacks: a higher score, or more stars with a score to earn them. The
// score and the stars each keep their best, as the saved progress and the cloud's row keep them.
bool betters(const LevelResult& result, const LevelResult& other) {
    return result.LevelScore > other.LevelScore || (result.LevelScore > 0 && result.LevelStar > other.LevelStar);
}

}  // namespace

LevelMergePlan mergeLevels(const LevelMergeInput& input, const SubstituteResult& substitute) {
    const int last = input.lastUnlockedLevel;
    const ByLevel device = byLevel(input.device, input.totalLevels);
    const ByLevel cloud = byLevel(input.cloud, input.totalLevels);

    LevelMergePlan plan;
    const auto adopt = [&](const LevelResult& result) { plan.adopt.push_back(result); };
    const auto upload = [&](int level) { plan.upload.push_back(level); };
    const auto madeUp = [&](int level) {
        LevelResult result = substitute(level);
        result.substitute = true;
        return result;
    };

    const int lastCompared = std::min(last, input.totalLevels);
    const int above = cloud.find(last + 1) ? last + 1 : lastCompared;
    for (int level = 1; level <= std::max(lastCompared, above); ++level) {
        const LevelResult* inCloud = cloud.find(level);
        const LevelResult server = inCloud ? *inCloud : LevelResult{level, 0, 0};
        const LevelResult* onDevice = device.find(level);

        if (!onDevice) {
            if (level > last) {
                adopt(server);
            } else if (server.LevelScore != 0 || level == last) {
                adopt(server);
                // The level just unlocked goes up even empty, so that the cloud knows where the player stands.
                if (level == last) upload(level);
            } else {
                adopt(madeUp(level));
            }
            continue;
        }

        const LevelResult& local = *onDevice;
        if (local.substitute) {
            if (server.LevelScore != 0) adopt(server);
        } else if (server.LevelScore == 0 && local.LevelScore == 0) {
            if (level < last)
                adopt(madeUp(level));
            else if (level != last)
                upload(level);
        } else {
            // Either side may hold the better stars, also at an equal or a lower score: both sides end with both bests.
            if (betters(server, local)) adopt(server);
            if (betters(local, server)) upload(level);
        }
    }

    // Where the player stands once the saved progress has taken the adopted results: the best score of each level.
    std::vector<std::optional<int>> merged(static_cast<size_t>(std::max(input.totalLevels, 0)) + 1);
    int count = 0;
    int highest = 1;
    const auto take = [&](const LevelResult& result) {
        if (result.LevelNo < 1 || static_cast<size_t>(result.LevelNo) >= merged.size()) return;
        std::optional<int>& best = merged[result.LevelNo];
        if (!best) {
            ++count;
            highest = std::max(highest, result.LevelNo);
        }
        best = std::max(best.value_or(result.LevelScore), result.LevelScore);
    };
    for (int level = 1; level <= input.totalLevels; ++level)
        if (const LevelResult* result = device.find(level)) take(*result);
    for (const LevelResult& result : plan.adopt) take(result);
    const bool lastIsWon = count >= 1 && merged[count] && *merged[count] > 0;
    plan.unlocksNext = lastIsWon && last == count && last < input.totalLevels;
    plan.lastUnlockedLevel = std::min(plan.unlocksNext ? std::max(highest, last + 1) : highest, input.totalLevels);
    if (plan.lastUnlockedLevel < 1) plan.lastUnlockedLevel = 1;
    return plan;
}

}  // namespace puffmere
