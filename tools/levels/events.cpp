#include "levels/events.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace puffmere::levels {
namespace {

// Below this the level tournament is not offered.
constexpr int firstEventLevel = 31;
// The last level of a slot stops short of the band's hardest, and a repeat's lies this much further up.
constexpr double hardestShare = 0.75;
constexpr double upperShift = 0.25;

std::string fileNameOf(int level, int runLength, int part, int band, bool upper) {
    return fmt::format("Level-{}_{}-p{}-s{}{}.xml", level, runLength, part, band, upper ? "-upper" : "");
}

}  // namespace

std::vector<EventLevel> eventLevels(std::span<const TournamentLevelSlots> bands, const Table& table,
                                    const std::function<bool(LevelId)>& isHandMade) {
    std::vector<EventLevel> levels;
    for (const TournamentLevelSlots& band : bands) {
        // Easiest first; among equals, the earlier level.
        std::vector<const Row*> measured;
        for (const Row& row : table) {
            const int number = row.id.number;
            if (row.id.edition != Edition::Regular || number < std::max(band.userProgress_Min, firstEventLevel) ||
                number > band.userProgress_Max || row.attempts == 0 || row.winningSeed == 0 || isHandMade(row.id))
                continue;
            measured.push_back(&row);
        }
        std::ranges::stable_sort(measured, std::greater{}, &Row::winPercent);

        // Each slot of the band takes every n-th of them, so that no two slots share a level.
        const auto slots = static_cast<int>(band.lstSlotDetails.size());
        for (int index = 0; index < slots; ++index) {
            const LevelSlotsDetails& slot = band.lstSlotDetails[static_cast<size_t>(index)];
            std::vector<const Row*> own;
            for (size_t at = static_cast<size_t>(index); at < measured.size(); at += static_cast<size_t>(slots))
                own.push_back(measured[at]);
            const int runLength = slot.tournamentType == TournamentTypes::Level_5 ? 5 : 10;
            if (static_cast<int>(own.size()) < 2 * runLength)
                throw std::runtime_error(fmt::format("band {} has too few measured levels for its slots", band.seqId));
            const auto pick = [&](double share) {
                const auto at = static_cast<size_t>(std::lround(std::min(share, 1.0) * double(own.size() - 1)));
                return own[at]->id;
            };
            for (int level = 1; level <= runLength; ++level) {
                const double share = hardestShare * (level - 1) / (runLength - 1);
                levels.push_back({fileNameOf(level, runLength, slot.slotId, band.seqId, false), pick(share)});
                levels.push_back(
                    {fileNameOf(level, runLength, slot.slotId, band.seqId, true), pick(share + upperShift)});
            }
        }
    }
    return levels;
}

}  // namespace puffmere::levels
