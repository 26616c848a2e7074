// The level tournaments' documents. Each event level is a measured level of the campaign from its band's range, so
// the bot's proof of the campaign level holds for it: a slot's levels grow harder from the first to the last, and
// the harder edition that a repeat plays ("-upper") lies a quarter further up the band.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "levels/table.h"
#include "tournaments/slot_choice.h"

namespace puffmere::levels {

struct EventLevel {
    // "Level-3_5-p1-s2.xml": event level 3 of a run of five, slot 1 of band 2.
    std::string fileName;
    LevelId source;
};

// Every document that the bands' slots need, each from a measured regular level that is not hand-made (those teach).
// Throws when a band's range holds too few such levels.
std::vector<EventLevel> eventLevels(std::span<const TournamentLevelSlots> bands, const Table& table,
                                    const std::function<bool(LevelId)>& isHandMade);

}  // namespace puffmere::levels
