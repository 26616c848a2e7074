// Every named set of cell codes, and the two changes of code that go with a piece leaving and arriving.
#pragma once

#include "board/model/enum_set.h"
#include "level/cell_code.h"

namespace puffmere {

using CodeSet = EnumSet<CellCode>;

namespace codes {

using enum CellCode;

// Its piece may be swapped, moved, replaced or picked, and it may receive one.
inline constexpr CodeSet playable = CodeSet::range(DoubleJelly, Empty);
inline constexpr CodeSet holding{DoubleJelly, Jelly, Plain};
inline constexpr CodeSet waiting{EmptyDoubleJelly, EmptyJelly, Empty};
// Its piece may take part in a match.
inline constexpr CodeSet matchable = CodeSet::range(WireDoubleJelly, Web2);

// Besides stone and layers, these stand for the glass of a cage and for a ring.
inline constexpr CodeSet borrowed{EmptyStone2, EmptyStone1, Layer6};

// Gravity. Without a piece, such a cell stops the pieces above it unless a bird or a ring has borrowed its code.
inline constexpr CodeSet solidWhenEmpty =
    CodeSet{ClosedGap, JamSource} | CodeSet::range(EmptyStone4DoubleJelly, EmptyJam) | CodeSet::range(Cloud1, Cloud3);

// Matching. Under the first the piece may match although it is covered; under the second the cover takes the hit.
inline constexpr CodeSet thinlyLayered{Layer1, Layer2};
inline constexpr CodeSet shieldsFromMatch = thinlyLayered | CodeSet{WireDoubleJelly, WireJelly, Wire, Web, Web2};

// Destruction. A match next door wears the first; after a hit, the cascade looks again at the second.
inline constexpr CodeSet wornFromBeside = CodeSet::range(Stone4DoubleJelly, EmptyJam) | CodeSet::range(Cloud1, Cloud3);
inline constexpr CodeSet lookedAtAfterHit = playable | CodeSet{Layer1, Layer2};

// Hazards.
inline constexpr CodeSet wornByCounterBlast = thinlyLayered | CodeSet{WireDoubleJelly, WireJelly, Wire};

}  // namespace codes

constexpr CellCode codeWithoutPiece(CellCode code) {
    switch (code) {
        case CellCode::DoubleJelly: return CellCode::EmptyDoubleJelly;
        case CellCode::Jelly: return CellCode::EmptyJelly;
        case CellCode::Plain: return CellCode::Empty;
        default: return code;
    }
}

constexpr CellCode codeWithPiece(CellCode code) {
    switch (code) {
        case CellCode::EmptyDoubleJelly: return CellCode::DoubleJelly;
        case CellCode::EmptyJelly: return CellCode::Jelly;
        case CellCode::Empty: return CellCode::Plain;
        default: return code;
    }
}

}  // namespace puffmere
