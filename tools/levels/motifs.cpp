/*
 * Chooses cells by ranking them. A motif turns each candidate's place into a number, cells with
 * equal numbers form a rank, and whole ranks are taken from the lowest up until the count is about
 * right. Mirrored cells share a rank, which keeps the result symmetric. If the count misses by too
 * much, another motif is tried, and NoRoom is thrown when the tries run out. Nothing here changes
 * the board, so a caller must put its pieces down before it asks for more cells.
 */
#include "levels/motifs.h"

#include <algorithm>
#include <cmath>

namespace puffmere::levels {
namespace {

// A cell as a pattern sees it. Only distances from the middle column count, so every pattern is symmetric.
struct Place {
    // Never negative. With nine columns the middle one has 0 and the outermost 4; with eight, both
    // middle columns have 0.
    int x;       // from the middle column
    int y;       // from the pattern's centre, downwards
    int floor;   // from the last row
    int side;    // from the nearer side
    int shore;   // from the nearest gap or edge
    int radius;  // of the pattern
};

// The lower the rank, the sooner a cell is taken; cells of one rank are taken together.
using Motif = int (*)(Place);

int diamond(Place p) { return p.x + std::abs(p.y); }
int square(Place p) { return std::max(p.x, std::abs(p.y)); }
// The doubled odd value makes distances r and r + 1 tie, so the ring is two cells thick: radius 3
// gives rank 1 to distances 3 and 4, and rank 3 to 2 and 5.
int diamondRing(Place p) { return std::abs(2 * diamond(p) - 2 * p.radius - 1); }
// The offset of 1 breaks ties instead. The ring at the radius has rank 1, the one inside it 3 and
// the one outside it 5.
int squareRing(Place p) { return std::abs(4 * square(p) - 4 * p.radius + 1); }
int ground(Place p) { return p.floor; }
int mound(Place p) { return p.floor + p.x; }
int valley(Place p) { return p.floor + p.side; }
int wings(Place p) { return 2 * p.side + std::abs(p.y); }
// Gives each row its own rank: the centre row 1, the row below 3, the row above 5.
int band(Place p) { return std::abs(4 * p.y - 1); }
// Lowest where y is 2 - x, so the arms rise from the middle towards the sides. The roof below does
// the reverse.
int chevron(Place p) { return std::abs(4 * (p.y + p.x - 2) - 1); }
int roof(Place p) { return std::abs(4 * (p.y - p.x + 1) - 1); }
// The factor 4 puts the strokes first, and the small second term makes them grow from the centre
// outwards.
int saltire(Place p) { return 4 * std::abs(p.x - std::abs(p.y)) + square(p) / 2; }
int cross(Place p) { return 4 * std::min(p.x, std::abs(p.y)) + square(p) / 2; }
int pillars(Place p) { return 4 * std::abs(p.x - p.radius) + p.floor / 2; }
// Odd columns start six ranks late, so the even ones stand six cells high before the gaps between
// them begin to fill.
int comb(Place p) { return p.floor + 6 * (p.x % 2); }
int shelves(Place p) { return p.floor + 6 * (p.floor % 2); }
int eyes(Place p) { return std::abs(p.x - p.radius) + std::abs(p.y); }
// Rank 1 goes to x of 2 and 3 with y of 0 and 1, which is a block of two by two on either side of
// the middle.
int blocks(Place p) { return std::max(std::abs(2 * p.x - 5), std::abs(2 * p.y - 1)); }
int chequer(Place p) { return square(p) + 9 * (diamond(p) % 2); }
int chequeredGround(Place p) { return p.floor + 9 * ((p.x + p.floor) % 2); }
int rim(Place p) { return 4 * p.shore + p.floor / 3; }
// Negative ranks are fine, as only their order counts: the cells farthest from a gap come first.
int island(Place p) { return -p.shore; }
int trunk(Place p) { return 2 * p.x + p.floor / 3; }
int quarters(Place p) { return std::abs(p.x - 2) + std::abs(std::abs(p.y) - 2); }

constexpr Motif areaMotifs[] = {
    diamond, square, diamondRing, squareRing, ground,          mound,   valley,  wings, band,
    chevron, roof,   saltire,     cross,      pillars,         comb,    shelves, eyes,  blocks,
    chequer, rim,    island,      trunk,      chequeredGround, quarters};
constexpr Motif spotMotifs[] = {diamond, square,  diamondRing, squareRing, mound, valley, band,   chevron,
                                roof,    saltire, cross,       pillars,    eyes,  blocks, ground, quarters};

constexpr int tries = 24;

int shoreDistance(const Draft& draft, CellPos pos) {
    // The loop has no bound of its own and relies on cells off the board reading as gaps. A cell
    // at the edge gets 1, and 0 is left for a gap itself.
    for (int distance = 0;; ++distance) {
        for (const CellPos step : {CellPos{0, distance}, {0, -distance}, {distance, 0}, {-distance, 0}}) {
            if (draft.at(pos + step).isGap()) return distance;
        }
    }
}

using Ranks = std::map<int, Cells>;

Ranks rank(Draft& draft, const Cells& cells, Motif motif, int centreRow) {
    // Drawn once for the whole ranking; a radius for each cell would tear the rings apart.
    const int radius = draft.random.range(2, 4);
    Ranks ranks;
    for (const CellPos pos : cells) {
        const int side = std::min(pos.column, draft.mirrored(pos).column);
        const Place place{(draft.columns() - 1) / 2 - side, pos.row - centreRow,
                          draft.rows() - 1 - pos.row,       side,
                          shoreDistance(draft, pos),        radius};
        ranks[motif(place)].push_back(pos);
    }
    return ranks;
}

bool isNear(std::ptrdiff_t found, int wanted) {
    // A fifth either way is close enough, and at least one: 20 accepts 16 to 24, and 3 accepts 2
    // to 4. Finding nothing never passes.
    return found > 0 && std::abs(found - wanted) <= std::max(1, wanted / 5);
}

// Whether the rank brings the count nearer to what is wanted.
bool helps(const Cells& rank, std::ptrdiff_t found, int wanted) { return 2 * (wanted - found) >= std::ssize(rank); }

bool touches(CellPos a, CellPos b) { return std::abs(a.row - b.row) + std::abs(a.column - b.column) == 1; }

// Two pieces of a kind side by side are no harm, but three would match.
bool anyTouch(const Cells& some, const Cells& others) {
    return std::ranges::any_of(
        some, [&](CellPos a) { return std::ranges::any_of(others, [a](CellPos b) { return touches(a, b); }); });
}

bool suitsSpot(const Draft& draft, CellPos pos, Spacing spacing, Zone zone) {
    constexpr int upperRows = 4, freeRowsAbove = 2;
    if (!draft.at(pos).isVacant() || !canBeMatchedOn(draft, pos)) return false;
    // Upper allows only the first four rows. Lower asks for a depth of at least 2, and Anywhere
    // for at least 1.
    if (zone == Zone::Upper ? pos.row >= upperRows : draft.depthOf(pos) < (zone == Zone::Lower ? freeRowsAbove : 1))
        return false;
    constexpr std::array<CellPos, 4> sides{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};
    // Balloons at the sides are what a match next to the piece is made from, so a lone piece asks
    // for three of them.
    const auto balloons = std::ranges::count_if(sides, [&](CellPos side) { return draft.at(pos + side).hasBalloon(); });
    return balloons >= (spacing == Spacing::Apart ? 3 : 2);
}

Cells takeSpots(const Ranks& ranks, int count, Spacing spacing) {
    Cells taken;
    for (const auto& [value, cells] : ranks) {
        // A rank that would touch is skipped and the next one tried, whereas a rank that is too
        // big ends the search.
        if (spacing == Spacing::Apart && (anyTouch(cells, cells) || anyTouch(cells, taken))) continue;
        if (!helps(cells, std::ssize(taken), count)) break;
        taken.insert(taken.end(), cells.begin(), cells.end());
    }
    // Ranks come in the motif's order. Sorting makes the cells run row by row, which lists with
    // one entry for each piece can follow.
    std::ranges::sort(taken);
    return taken;
}

Cells placed(const Cells& figure, CellPos corner) {
    Cells cells;
    for (const CellPos offset : figure) cells.push_back(corner + offset);
    return cells;
}

}  // namespace

// With most at 3, depths 0, 0.5 and 1 give 1, 2 and 3 layers.
int Spot::layers(int most) const { return 1 + static_cast<int>(std::lround(depth * static_cast<float>(most - 1))); }

Pattern area(Draft& draft, int count, const CellTest& allowed) {
    const Cells cells = draft.cellsWhere(allowed);
    // Asking for more than is allowed means asking for all of it. With no cells allowed, every try
    // fails and NoRoom follows.
    count = std::min(count, static_cast<int>(cells.size()));
    for (int attempt = 0; attempt < tries; ++attempt) {
        const Motif motif = draft.random.pick(areaMotifs);
        const int centreRow = draft.rows() / 2 + draft.random.range(0, 2);
        std::vector<Cells> taken;
        std::ptrdiff_t found = 0;
        for (const auto& [value, cellsOfRank] : rank(draft, cells, motif, centreRow)) {
            // With 10 wanted and 8 found, a rank of 4 is still taken and one of 5 is not.
            if (!helps(cellsOfRank, found, count)) break;
            taken.push_back(cellsOfRank);
            found += std::ssize(cellsOfRank);
        }
        if (!isNear(found, count)) continue;

        Pattern pattern;
        for (size_t index = 0; index < taken.size(); ++index) {
            // Three ranks get depths 1, 0.5 and 0. A single rank has no fringe, and would divide
            // by zero.
            const float outward =
                taken.size() == 1 ? 0.5f : static_cast<float>(index) / static_cast<float>(taken.size() - 1);
            for (const CellPos pos : taken[index]) pattern.push_back({pos, 1 - outward});
        }
        return pattern;
    }
    throw NoRoom();
}

Cells spots(Draft& draft, int count, Spacing spacing, Zone zone) {
    const Cells cells = draft.cellsWhere([&](CellPos pos) { return suitsSpot(draft, pos, spacing, zone); });
    for (int attempt = 0; attempt < tries; ++attempt) {
        const Motif motif = draft.random.pick(spotMotifs);
        const int centreRow = zone == Zone::Upper ? 1 : draft.rows() / 2 + draft.random.range(0, 2);
        const Cells taken = takeSpots(rank(draft, cells, motif, centreRow), count, spacing);
        if (isNear(std::ssize(taken), count)) return taken;
    }
    throw NoRoom();
}

// Figures stand in the middle or in mirrored pairs, with a cell between them.
Cells corners(Draft& draft, const Cells& figure, int count) {
    // Counts on the figure's leftmost offset being column 0.
    const int width = std::ranges::max(figure, {}, &CellPos::column).column + 1;
    Cells candidates;
    for (int row = 1; row < draft.rows(); ++row) {
        // Only the left half up to the middle is listed, because the twin covers the right. For a
        // width of 3 on nine columns, column 3 is its own twin and stands alone.
        for (int column = 0; 2 * column + width <= draft.columns(); ++column) candidates.push_back({row, column});
    }
    draft.random.shuffle(candidates);

    Cells found, covered;
    const auto takes = [&](CellPos corner) {
        const Cells cells = placed(figure, corner);
        const auto isFree = [&](CellPos pos) {
            return draft.at(pos).isVacant() && draft.depthOf(pos) > 1 && !std::ranges::count(covered, pos);
        };
        if (!std::ranges::all_of(cells, isFree) || anyTouch(cells, covered)) return false;
        found.push_back(corner);
        covered.insert(covered.end(), cells.begin(), cells.end());
        return true;
    };
    for (const CellPos corner : candidates) {
        // Pairs are added whole, so the result can exceed count by one; it can also fall short of
        // it.
        if (std::ssize(found) >= count) break;
        const CellPos twin{corner.row, draft.columns() - width - corner.column};
        const size_t before = found.size();
        if (takes(corner) && (twin == corner || takes(twin))) continue;
        // The twin did not fit, so its partner goes too. Each figure covers exactly figure.size()
        // cells, which tells how far to cut covered back.
        found.resize(before);
        covered.resize(before * figure.size());
    }
    if (found.empty()) throw NoRoom();
    return found;
}

Cells rectangle(int rows, int columns) {
    Cells cells;
    for (int index = 0; index < rows * columns; ++index) cells.push_back({index / columns, index % columns});
    return cells;
}

bool canBeMatchedOn(const Draft& draft, CellPos pos) {
    // Counts cells up to the next gap, whatever lies on them. Two besides pos, on both sides
    // together, make a line of three.
    const auto cellsTowards = [&](CellPos step) {
        int cells = 0;
        for (CellPos next = pos + step; !draft.at(next).isGap(); next = next + step) ++cells;
        return cells;
    };
    return cellsTowards({0, 1}) + cellsTowards({0, -1}) >= 2 || cellsTowards({1, 0}) + cellsTowards({-1, 0}) >= 2;
}

}  // namespace puffmere::levels
