// The small displays of a score tournament that follow its controller: the player's rank, the total and the time
// left. Each takes `league="Star"` for the star tournament, the blast one otherwise.
#pragma once

#include "prelude/prelude.h"
#include "tournaments/score_tournament.h"

namespace puffmere {

League leagueOf(const Markup& markup);

}  // namespace puffmere
