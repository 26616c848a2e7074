// The session-start merge of the device's level results with the cloud's, as a plan that the level sync carries out:
// which cloud results the saved progress adopts, which levels go up, and where the player stands afterwards.
#pragma once

#include <functional>
#include <span>
#include <vector>

namespace puffmere {

// One level's best result on one side of the merge.
struct LevelResult {
    int LevelNo = 0;
    int LevelScore = 0;
    int LevelStar = 0;
    // Made up for a level passed without a result: the device keeps it, the cloud never gets it.
    bool substitute = false;

    bool operator==(const LevelResult&) const = default;
};

struct LevelMergeInput {
    // The saved progress's records and the cloud's, in any order; a level may be missing on either side.
    std::span<const LevelResult> device;
    std::span<const LevelResult> cloud;
    int lastUnlockedLevel = 1;
    // The levels that exist, downloaded episodes included.
    int totalLevels = 0;
};

struct LevelMergePlan {
    // Results that the saved progress takes (it keeps the higher score and stars of each, and a result of the cloud
    // takes the place of one made up), by level.
    std::vector<LevelResult> adopt;
    // Levels whose device result the cloud should hold, ascending; the upload reads them from the saved progress once
    // it has taken the adopted results, so that a level on both lists goes up with the best of each side.
    std::vector<int> upload;
    // The player's last unlocked level once the adopted results are in, and whether that level is new to the device.
    int lastUnlockedLevel = 1;
    bool unlocksNext = false;
};

// A won level whose score was lost on both sides gets a plausible one, and the stars that go with it.
using SubstituteResult = std::function<LevelResult(int level)>;

// Compares levels 1 to the last unlocked one (within the levels that exist) by number, and the level just above
// it when the cloud holds it: each side takes what the other holds better, the higher score and the more stars each
// on its own (so a replay with more stars at an equal score goes up, and the cloud's comes down), the device's goes up
// when it is better in either or the cloud lacks it, and a passed level with no score anywhere gets a substitute. A
// substitute is no result of the player's: it stays on the device, where the map shows the level won, and never goes
// up, so that no friend's leaderboard shows a score that the player did not make; the cloud's own result of the level,
// whatever it is, takes its place. Level 0 never takes part.
LevelMergePlan mergeLevels(const LevelMergeInput& input, const SubstituteResult& substitute);

}  // namespace puffmere
