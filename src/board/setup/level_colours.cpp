/*
 * Fills the colour bag from the level document, then draws the party colour, in that order because
 * the draw picks from the bag.
 */
#include "board/setup/level_colours.h"

#include "level/level_document.h"

namespace puffmere {

void LevelColours::setUp(const LevelDocument& document) {
    bag_.emplace(document.colours, rng());
    if (document.party.onFireCondition == OnFireCondition::SwapOfColour) drawPartyColour();
}

void LevelColours::drawPartyColour() {
    if (level().party.onFireCondition > OnFireCondition::Never) randomColorForOnFire = randomColour();
}

}  // namespace puffmere
