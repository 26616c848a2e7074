/*
 * Chooses between a level's documents by the number of failed attempts. DoLoadAlternate looks up
 * the level's episode in one table and its number in the other, and compares the attempts with the
 * preference that the row names. suffixOf turns the choice into the ending of the document's name.
 */
#include "level/level_variant.h"

#include <limits>
#include <span>

#include "core/constants.h"
#include "engine/storage/preferences.h"

namespace puffmere {
namespace {

// A band begins where the row before it ends, so the rows of a table must ascend by `last`.
struct RetryBand {
    int last;  // episode or level
    const char* key;
    int retries;
};

constexpr RetryBand specialByEpisode[] = {
    {3, "Retry_Epi_1_to_3", 3},       {10, "Retry_Epi_4_to_10", 5},
    {20, "Retry_Epi_11_to_20", 7},    {30, "Retry_Epi_21_to_30", 9},
    {40, "Retry_Epi_31_to_40", 11},   {50, "Retry_Epi_41_to_50", 13},
    {60, "Retry_Epi_51_to_60", 15},   {70, "Retry_Epi_61_to_70", 15},
    {80, "Retry_Epi_71_to_80", 15},   {90, "Retry_Epi_81_to_90", 15},
    {100, "Retry_Epi_91_to_100", 15}, {std::numeric_limits<int>::max(), "Retry_Epi_Other", 15},
};

constexpr RetryBand alternateByLevel[] = {
    {15, "Retry_Lev_1_to_15_1", 2},
    {30, "Retry_Lev_16_to_30_1", 2},
    {150, "Retry_Lev_31_to_150_1", 2},
};

bool reachesThreshold(std::span<const RetryBand> bands, int position, int retries) {
    for (const RetryBand& band : bands) {
        // The first row that reaches far enough decides alone: level 16 passes the row ending at
        // 15 and takes the one ending at 30.
        if (position <= band.last) return retries >= engine::IntPref(band.key, band.retries).get();
    }
    // Levels above 150 get here, so they have no alternate; the episode table's last row takes any
    // number.
    return false;
}

}  // namespace

std::string_view suffixOf(LevelVariant variant) {
    if (variant == LevelVariant::Alternate) return "_1";
    return variant == LevelVariant::Special ? "_SPL" : "";
}

LevelVariant DoLoadAlternate(int level, int retries) {
    // Special is asked first so that it wins once both thresholds are met. With the tables' own
    // numbers, a level up to 150 in episodes 1 to 3 turns Alternate at 2 attempts and Special at
    // 3.
    if (reachesThreshold(specialByEpisode, GetEpisodeNumberFromLevelNumber(level), retries))
        return LevelVariant::Special;
    return reachesThreshold(alternateByLevel, level, retries) ? LevelVariant::Alternate : LevelVariant::Regular;
}

}  // namespace puffmere
