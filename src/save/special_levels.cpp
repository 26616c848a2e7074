/*
 * Loads the special track's level records, repairs their numbering and, once per level total,
 * hands the former total to openLevelAfterGrowth. The profile's last unlocked level is the count
 * of records with Status 1, which fits only while levels run 1, 2, 3 without gaps, so load repairs
 * before it counts.
 */
#include "save/special_levels.h"

#include <algorithm>

#include "core/constants.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "engine/storage/preferences.h"
#include "prelude/prelude.h"
#include "save/star_thresholds.h"

namespace puffmere {
namespace {

const IntPref SpecialModeIssueSolved{"SpecialModeIssueSolved"};
const IntPref TotalLevelBeforeUpdate_special{"TotalLevelBeforeUpdate_special"};

}  // namespace

SpecialLevels::SpecialLevels(const StarThresholds& stars)
    : LevelRecords(LevelTrack::Special, {"SpecialModeLevels.dat", "Xmls/Data_xml/SpecialModeLevels"}), stars_(stars) {}

void SpecialLevels::load() {
    if (!SavedFile::seeded(readFile())) {
        CheckforSpecialModeIssues();
    } else {
        writeFile();
    }
    if (levelWorld().IsSpecialModeEnabled) {
        const auto unlocked = std::ranges::count(LevelDetails(), 1, &LevelData::Status);
        if (unlocked < 1) CreateNode(1);
        // With none unlocked the count is still 0 after CreateNode, so max gives 1.
        profile().SpecialModeLastUnlockedLevel = std::max(1, static_cast<int>(unlocked));
    }
}

// Older versions could leave gaps and repeats. Levels that are out of step with 1, 2, 3 ... go, once per installation.
void SpecialLevels::CheckforSpecialModeIssues() {
    if (SpecialModeIssueSolved.exists()) return;
    // Set before the test for records, so a run with an empty list also uses up the one repair.
    SpecialModeIssueSolved.set(1);
    if (records_.empty()) return;

    std::vector<int> levels;
    levels.reserve(records_.size());
    for (const LevelData& record : records_) levels.push_back(record.LevelNo);
    std::ranges::sort(levels);
    int expected = 1;
    for (const int level : levels) {
        // expected moves on for dropped levels too: in 1, 2, 4, 5 the 4 meets 3 and the 5 meets 4,
        // so both go.
        if (level != expected++ || level > levelWorld().TotalSpecialLevelCount) {
            records_.erase(std::ranges::find(records_, level, &LevelData::LevelNo));
        }
    }
    Commit();
}

void SpecialLevels::UpdateSpecialLevelIfCompelteAll() {
    const int size = levelWorld().TotalSpecialLevelCount;
    // The total is in the key, so each new one is handled once: 60 levels give
    // "NewVersionWith60Levels_special".
    const IntPref handled{"NewVersionWith" + std::to_string(size) + "Levels_special"};
    if (levelWorld().IsSpecialModeEnabled && handled.get() == 0) {
        // Needs the former total, so it comes before that is overwritten; with none stored, the
        // present one stands in.
        openLevelAfterGrowth(TotalLevelBeforeUpdate_special.getOr(size));
    }
    TotalLevelBeforeUpdate_special.set(size);
    handled.set(1);
}

void SpecialLevels::Insert_SpecialModeLevel_Data(int level, int score, int status) {
    insertResult(level, score, status, {});
}

void SpecialLevels::Update_SpecialModeLevel_Data(int level, int score, int status) {
    if (!GetLevelData(level)) return Insert_SpecialModeLevel_Data(level, score, status);
    updateResult(level, score, stars_.CalculateRatings(level, score), status, {});
}

}  // namespace puffmere
