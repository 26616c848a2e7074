// What one hit makes of each cell code. Glass and rings, which borrow codes, are not meant here.
#pragma once

#include <algorithm>

#include "level/cell_code.h"

namespace puffmere {

// Picks the handler in wearLayer. UnscoredStone shares the handler of Stone and differs only in
// paying no points.
enum class Wear { None, Stone, UnscoredStone, Layer, Jam, Wire, Jelly, Web, Cloud };

struct CellTransition {
    CellCode from;
    CellCode to;  // a web, and the last sticky or bubble layer, give back the code that they hid instead
    // A row that leaves this out, as Empty does, changes the code without points, counts or
    // effects.
    Wear wear = Wear::None;
};

namespace transitions {

using enum CellCode;

// Each row is a single hit, and a cover wears down by following the rows: Stone2Jelly becomes
// Stone1Jelly, then Jelly, then Plain, which takes three hits. Jam and wire go whole in one hit
// and bare the jelly below. An Empty code loses that prefix when its cover or its top jelly goes,
// so EmptyStone1 ends as Plain and EmptyDoubleJelly as Jelly. Keep one row for each `from`, since
// the search stops at the first match.
inline constexpr CellTransition table[] = {
    {Stone4DoubleJelly, Stone3DoubleJelly, Wear::Stone},
    {Stone4Jelly, Stone3Jelly, Wear::Stone},
    {Stone4, Stone3, Wear::Stone},
    {Stone3DoubleJelly, Stone2DoubleJelly, Wear::Stone},
    {Stone3Jelly, Stone2Jelly, Wear::Stone},
    {Stone3, Stone2, Wear::Stone},
    {Stone2DoubleJelly, Stone1DoubleJelly, Wear::Stone},
    {Stone2Jelly, Stone1Jelly, Wear::Stone},
    {Stone2, Stone1, Wear::Stone},
    {Stone1DoubleJelly, DoubleJelly, Wear::Stone},
    {Stone1Jelly, Jelly, Wear::Stone},
    {Stone1, Plain, Wear::Stone},

    {EmptyStone4DoubleJelly, EmptyStone3DoubleJelly, Wear::Stone},
    {EmptyStone4Jelly, EmptyStone3Jelly, Wear::Stone},
    {EmptyStone4, EmptyStone3, Wear::Stone},
    {EmptyStone3DoubleJelly, EmptyStone2DoubleJelly, Wear::Stone},
    {EmptyStone3Jelly, EmptyStone2Jelly, Wear::Stone},
    {EmptyStone3, EmptyStone2, Wear::Stone},
    {EmptyStone2DoubleJelly, EmptyStone1DoubleJelly, Wear::Stone},
    {EmptyStone2Jelly, EmptyStone1Jelly, Wear::Stone},
    {EmptyStone2, EmptyStone1, Wear::UnscoredStone},
    {EmptyStone1DoubleJelly, DoubleJelly, Wear::Stone},
    {EmptyStone1Jelly, Jelly, Wear::Stone},
    {EmptyStone1, Plain, Wear::UnscoredStone},

    {Layer6, Layer5, Wear::Layer},
    {Layer5, Layer4, Wear::Layer},
    {Layer4, Layer3, Wear::Layer},
    {Layer3, Layer2, Wear::Layer},
    {Layer2, Layer1, Wear::Layer},
    {Layer1, Plain, Wear::Layer},

    {JamDoubleJelly, DoubleJelly, Wear::Jam},
    {JamJelly, Jelly, Wear::Jam},
    {Jam, Plain, Wear::Jam},
    {EmptyJamDoubleJelly, DoubleJelly, Wear::Jam},
    {EmptyJamJelly, Jelly, Wear::Jam},
    {EmptyJam, Plain, Wear::Jam},

    {WireDoubleJelly, DoubleJelly, Wear::Wire},
    {WireJelly, Jelly, Wear::Wire},
    {Wire, Plain, Wear::Wire},

    {DoubleJelly, Jelly, Wear::Jelly},
    {EmptyDoubleJelly, Jelly, Wear::Jelly},
    {Jelly, Plain, Wear::Jelly},
    {EmptyJelly, Plain, Wear::Jelly},
    {Empty, Plain},

    {Web2, Web, Wear::Web},
    {Web, Plain, Wear::Web},

    {Cloud3, Cloud2, Wear::Cloud},
    {Cloud2, Cloud1, Wear::Cloud},
    {Cloud1, Plain, Wear::Cloud},
};

}  // namespace transitions

// A code without a row, such as Plain, comes back as a step to itself with no wear, so callers
// need no test for a missing row.
constexpr CellTransition transitionOf(CellCode code) {
    const auto* row = std::ranges::find(transitions::table, code, &CellTransition::from);
    return row == std::end(transitions::table) ? CellTransition{code, code} : *row;
}

}  // namespace puffmere
