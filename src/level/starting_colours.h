// The colours with which a board starts: those of its spare pieces, and from them those of its cells.
#pragma once

#include <span>
#include <vector>

#include "engine/core/random.h"
#include "level/colour.h"

namespace puffmere {

class ColourBag;
struct BoardLayout;

// At least two pieces for every cell, in the bag's shares and shuffled.
std::vector<Colour> spareColours(const ColourBag& bag, const BoardLayout& board, engine::Random& random);

// A colour of `inPlay` for every cell, row by row. Cells whose piece code names a colour keep it; the others take
// the spare colours in turn, passing over those that would complete a line of three.
std::vector<Colour> RandomCandyCheck(const BoardLayout& board, std::span<const Colour> spares,
                                     std::span<const Colour> inPlay, engine::Random& random);

}  // namespace puffmere
