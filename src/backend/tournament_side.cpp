/*
 * Keeps the one shared set of hooks, made at the first call.
 */
#include "backend/tournament_side.h"

namespace puffmere {

TournamentSide& tournamentSide() {
    static TournamentSide side;
    return side;
}

}  // namespace puffmere
