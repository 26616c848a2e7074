// Where things go on a draft: patterns that are mirrored about the middle column and look meant.
#pragma once

#include "levels/draft.h"

namespace puffmere::levels {

using CellTest = std::function<bool(CellPos)>;

// A cell of a pattern. The heart of the pattern has depth 1 and its fringe 0, for whatever comes in layers.
struct Spot {
    CellPos pos;
    float depth;

    int layers(int most) const;
};
using Pattern = std::vector<Spot>;

// About so many of the allowed cells, as bands, rings, wedges and the like. All of these throw NoRoom.
Pattern area(Draft& draft, int count, const CellTest& allowed);

enum class Spacing { Touching, Apart };
enum class Zone { Anywhere, Upper, Lower };

// About so many vacant cells for single pieces, row by row. Each lies where a match can reach it.
Cells spots(Draft& draft, int count, Spacing spacing, Zone zone = Zone::Lower);

// The top left corners of about so many copies of a figure, which is given by its offsets from that corner.
Cells corners(Draft& draft, const Cells& figure, int count);

Cells rectangle(int rows, int columns);

// Whether three cells in a line, this among them, could ever hold a match.
bool canBeMatchedOn(const Draft& draft, CellPos pos);

}  // namespace puffmere::levels
