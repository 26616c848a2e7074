// What a butterfly does to a whole colour when it is swapped. One that the player has tapped into a colour of its own
// does it to that colour too.
#pragma once

#include "board/matching/swapped_cells.h"

namespace puffmere {

// With an ordinary piece: everything of that colour bursts.
Routine clearColours(SwappedCells cells);

// With a stripe or a wrapper: the plain balloons of that colour become such specials, and stay.
enum class Conversion { Stripes, Wrappers };
Routine rainbowMatching(SwappedCells cells, Conversion matchType);
// With a plus: the same, without the flights.
Routine spreadPluses(SwappedCells cells);

inline constexpr std::string_view neutralButterflySprite = "butterflyMain";
bool showsOwnColour(const Piece& butterfly);

// Every second time, a beginner who has never tapped a butterfly gets the loading tip about it.
void rainbowUsedWithoutTap();

}  // namespace puffmere
