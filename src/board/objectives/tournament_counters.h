// What a level earns for the running tournaments.
#pragma once

#include "board/record.h"

namespace puffmere {

class TournamentCounters : public Record {
public:
    // Adds and shows them. False when the level is complete, or the blast tournament does not count it.
    bool addBlastPoints(float points);
};

inline TournamentCounters& tournamentCounters() { return record<TournamentCounters>(); }

}  // namespace puffmere
