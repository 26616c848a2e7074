/*
 * Restores the normal track's records at start-up and takes in new results during play. load
 * collects what readAhead began, rebuilds or seeds what is unusable, and then sets the profile's
 * last unlocked level from the records. Results change the records in memory and set
 * isFBSyncDataChanges_, and FBLevelUpdateSucessfully commits them while that flag is set.
 */
#include "save/level_progress.h"

#include <algorithm>
#include <mutex>
#include <pugixml.hpp>

#include "core/constants.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/settings.h"
#include "prelude/parse.h"
#include "prelude/prelude.h"

namespace puffmere {
namespace {

const IntPref SetNewUserType{"SetNewUserType"};
const IntPref UpdateLeveltypeInLevelXml{"UpdateLeveltypeInLevelXml"};
const IntPref UpdateFreeCoinsLevelXml{"UpdateFreeCoinsLevelXml"};
const IntPref TotalLevelBeforeUpdate{"TotalLevelBeforeUpdate", 90};

constexpr int maxStars = 3;

constexpr std::string_view fileName = "LevelData.dat";

// A veteran's progress is megabytes, which would hold the frame that loads it.
ReadAhead& progressAhead() {
    static ReadAhead ahead;
    return ahead;
}

int inventedScore() { return rng().range(25000, 100000); }

// Level 1 gets all three stars; up to level 9 the draw starts at 2, and from level 10 at 1.
int inventedStars(int level) {
    constexpr int lastEasyLevel = 9;
    return level == 1 ? maxStars : rng().range(level <= lastEasyLevel ? 2 : 1, maxStars + 1);
}

}  // namespace

LevelProgress::LevelProgress() : LevelRecords(LevelTrack::Normal, {std::string(fileName), "Xmls/Data_xml/LevelData"}) {}

void LevelProgress::readAhead() {
    static std::once_flag waits;
    // The wait is registered once, however often readAhead is called.
    std::call_once(waits, [] { Application::waitBeforeUnpacedFrames([] { progressAhead().finish(); }); });
    // The cipher key is copied when the read starts, so the callback does not go back to the
    // settings for it.
    progressAhead().start(std::string(fileName), [key = settings().cipherKey](const pugi::xml_document& document) {
        return std::any(readRecordsAhead(document, LevelAttributes::WithStatistics, key));
    });
}

bool LevelProgress::readAheadReady() { return progressAhead().ready(); }

std::string LevelProgress::currentCategory() const { return profile().Current_GameCategory; }

void LevelProgress::load() {
    const SavedFile::Found found = readFile(&progressAhead());
    if (found != SavedFile::Found::Missing) {
        prefs::FirstLevelOnLaunch.set(2);
        if (SetNewUserType.get() == 0) prefs::IsNewUser.set(1);
    }
    // Set after the test above, so a later load does not mark the player as new again.
    SetNewUserType.set(1);

    // The rebuild comes before repair, which would otherwise find no records and take the seed,
    // losing the player's place.
    if (found == SavedFile::Found::Damaged) manageLevelProgress();
    // repair stands on the left so that it runs whatever was found; the other way round, a missing
    // or damaged file would skip it.
    if (repair() || found != SavedFile::Found::Intact) writeFile();
    InitLevelData();
    // The records can reach one level past the last, as after a rebuild from the final level, so
    // the number is capped.
    profile().LastUnlockedLevel = std::min(highestLevel(), levelWorld().TOTAL_LEVELS);
}

// The scores are gone with the file, but the player keeps their place on the map.
void LevelProgress::manageLevelProgress() {
    const int lastPlayed = std::clamp(TryParseInt(prefs::lastPlayedLevel.get()), 0, levelWorld().TOTAL_LEVELS);
    const int reached = lastPlayed + 1;
    for (int level = 1; level <= reached; ++level) {
        LevelData& record = level == 1 ? *CreateNode(1, 1, false) : append(level, 1);
        if (level == reached && level > 1) break;
        record.LevelScore = inventedScore();
        record.LevelStar = inventedStars(level);
        record.Substitute = 1;
    }
    prefs::LastUnlockedEpisod.set(GetEpisodeNumberFromLevelNumber(reached));
}

bool LevelProgress::repair() {
    bool repaired = records_.empty();
    if (repaired) takeSeed();
    for (LevelData& record : records_) {
        if (!record.Category.empty()) continue;
        record.Category = currentCategory();
        repaired = true;
    }
    if (repaired) logWarning("the saved level progress was incomplete and has been repaired");
    return repaired;
}

// Reading has given the attributes that older versions lacked their defaults, so migrating is saving.
void LevelProgress::InitLevelData() {
    // The save is skipped only when both marks are set; one save then serves for both.
    if (UpdateLeveltypeInLevelXml.get() != 0 && UpdateFreeCoinsLevelXml.get() != 0) return;
    UpdateLeveltypeInLevelXml.set(1);
    UpdateFreeCoinsLevelXml.set(1);
    Commit();
}

void LevelProgress::UpdateLevelIfCompelteAll() {
    // The total is part of the key, so each new size of the map, such as 120 levels, is handled
    // once, even though a restore calls this again.
    const IntPref handled{"NewVersionWith" + std::to_string(levelWorld().TOTAL_LEVELS) + "Levels"};
    // The old total must be read before the next line overwrites it.
    if (handled.get() == 0) openLevelAfterGrowth(TotalLevelBeforeUpdate.get());
    TotalLevelBeforeUpdate.set(levelWorld().TOTAL_LEVELS);
    handled.set(1);
}

void LevelProgress::UnlockTemporaryLevels(int count) {
    if (count <= profile().LastUnlockedLevel) return;
    // Existing records stay as they are; only levels beyond the highest are added.
    for (int level = highestLevel() + 1; level <= count; ++level) append(level, 1);
    Commit();
    profile().LastUnlockedLevel = count;
    prefs::LastUnlockedEpisod.set(GetEpisodeNumberFromLevelNumber(count));
}

void LevelProgress::Delete_All_Level_Data() {
    takeSeed();
    Commit();
    GetLevelDetails();
    prefs::AllDataDeleted.set(1);
}

int LevelProgress::GetMaxRetryForAnyLevel() const {
    int most = 0;
    for (const LevelData& record : records_) most = std::max(most, record.LevelRetry);
    return most;
}

// A better result is merged into the record by keepBest, and the flag leaves the commit to
// FBLevelUpdateSucessfully.
void LevelProgress::Insert_Level_Data(int level, int score, int ratings) {
    LevelData* record = CreateNode(level, 1, false);
    if (!record) return;
    record->keepBest(score, ratings);
    record->Status = 1;
    isFBSyncDataChanges_ = true;
}

void LevelProgress::Update_Level_Data(int level, int score, int ratings) {
    // A score of 0 only matters for a level without a record, which it opens.
    if (score > 0 || !GetLevelData(level)) Insert_Level_Data(level, score, ratings);
}

void LevelProgress::substituteResult(int level, int score, int ratings) {
    LevelData* record = CreateNode(level, 1, false);
    if (!record) return;
    record->Status = 1;
    isFBSyncDataChanges_ = true;
    // The level is open by now even if no result is taken. An own score of 40000 stays, while an
    // earlier substitute gives way to the new one.
    if (score < 1 || (record->LevelScore > 0 && !record->Substitute)) return;
    record->LevelScore = score;
    record->LevelStar = ratings;
    record->Substitute = 1;
}

void LevelProgress::Update_AWS_Levels_Data(std::span<const int> updatedLevels, std::span<const LevelData> currentData) {
    for (const int level : updatedLevels) {
        const auto record = std::ranges::find(currentData, level, &LevelData::LevelNo);
        // The stars go in as 1, and keepBest leaves a higher count standing unless the record is a
        // substitute, which is replaced whole.
        if (record != currentData.end()) Update_Level_Data(level, record->LevelScore, 1);
    }
}

void LevelProgress::FBLevelUpdateSucessfully() {
    // A failed commit leaves the flag set, so the next call tries again.
    if (isFBSyncDataChanges_) isFBSyncDataChanges_ = !Commit();
}

}  // namespace puffmere
