/*
 * Turns an outline into a board of cells and gaps, draws the level's colours, and keeps what the
 * mechanics add. Mechanics find cells through the queries and take their numbers from byPressure()
 * or amount(). What they ask for collects in `objectives`, `orders` and `arrivals`. `share` and
 * `isAskedFor` belong to the mechanic at work and must be set before it runs, since amount(),
 * ask() and order() read them on each call.
 */
#include "levels/draft.h"

#include <algorithm>
#include <cmath>

#include "levels/table.h"

namespace puffmere::levels {
namespace {

constexpr DraftCell gap{.layers = {.cover = Cover::Gap}};

// Fewer colours make longer cascades, which a small board needs and a large one overdoes.
int colourCountFor(int cells, int pressure) {
    // At pressure 2, 56 cells get 4 colours and 57 get 5; at pressure 7, 64 cells get 6 and 63
    // still get 5.
    constexpr int smallBoard = 56, largeBoard = 64;
    if (pressure <= (cells <= smallBoard ? 2 : 1)) return 4;
    return pressure >= (cells >= largeBoard ? 7 : 8) ? 6 : 5;
}

// The inverse of pieceOf(), found by trying each id from 0. An id added after DoubleCounterBox is
// not found until the loop's end moves with it.
FromTopId fromTopIdOf(const PieceSpec& piece) {
    for (int id = 0; id <= static_cast<int>(FromTopId::DoubleCounterBox); ++id) {
        if (pieceOf(static_cast<FromTopId>(id)) == piece) return static_cast<FromTopId>(id);
    }
    throw std::logic_error(fmt::format("pieces of kind {} cannot come from the top", number(piece.kind)));
}

}  // namespace

// A kind in neither list counts as falling, so a new kind that stays put has to be entered in one
// of them.
Footing footingOf(const PieceSpec& piece) {
    using enum PieceKind;
    constexpr std::array letPass{Dart,   Star,     CandyBag,       NettedButterfly, BubbleFish,  Robot,
                                 Jumper, BeeInJar, ShellGenerator, ColourGenerator, PowerCharger};
    constexpr std::array block{Lock, Bug, ObjB, Rocket, BalloonEater, PowerBreaker, Mine, Locker};
    if (piece.variant == PieceVariant::PlusCell || std::ranges::count(letPass, piece.kind)) return Footing::LetsPass;
    return std::ranges::count(block, piece.kind) ? Footing::Blocks : Footing::Falls;
}

Draft::Draft(const Outline& outline, int progress, int pressure, std::uint64_t seed)
    : progress(progress),
      pressure(pressure),
      random(seed),
      colours(allColours.begin(), allColours.end()),
      rows_(static_cast<int>(outline.size())),
      columns_(static_cast<int>(outline.front().size())) {
    for (const std::string& row : outline) {
        for (const char sign : row) cells_.push_back(sign == '#' ? DraftCell{} : gap);
    }
    random.shuffle(colours);
    const auto cells = static_cast<int>(std::ranges::count_if(cells_, &DraftCell::isOpen));
    colours.resize(static_cast<size_t>(colourCountFor(cells, pressure)));
}

const DraftCell& Draft::at(CellPos pos) const {
    return contains(pos) ? cells_[static_cast<size_t>(pos.row) * columns_ + pos.column] : gap;
}

Cells Draft::cellsWhere(const std::function<bool(CellPos)>& test) const {
    Cells found;
    for (int index = 0; index < rows_ * columns_; ++index) {
        const CellPos pos{index / columns_, index % columns_};
        if (!at(pos).isGap() && test(pos)) found.push_back(pos);
    }
    return found;
}

Cells Draft::column(int index) const {
    return cellsWhere([index](CellPos pos) { return pos.column == index; });
}

int Draft::depthOf(CellPos pos) const {
    int depth = 0;
    for (int row = 0; row < pos.row; ++row) depth += !at({row, pos.column}).isGap();
    return depth;
}

// Works from the top row down, since a cell depends on those above it. `falling` tells for each
// column whether pieces still come straight down. An obstacle at {2, 3} ends that for column 3,
// but an ordinary cell at {3, 3} is fed again if {2, 2} or {2, 4} is. Adding cells row by row
// keeps `fed` sorted for the binary search.
Cells Draft::fedCells() const {
    Cells fed;
    const auto isFed = [&](CellPos pos) { return std::ranges::binary_search(fed, pos); };
    std::vector<bool> falling(static_cast<size_t>(columns_), true);
    for (int index = 0; index < rows_ * columns_; ++index) {
        const CellPos pos{index / columns_, index % columns_};
        const DraftCell& cell = at(pos);
        const Footing footing = footingOf(cell.piece);
        // These leave `falling` as it was: the fall goes on past them, though they do not count as
        // fed themselves.
        if (cell.isGap() ? !cell.stopsPieces : cell.caged || footing == Footing::LetsPass) continue;
        const bool reached = falling[pos.column] || isFed(pos + CellPos{-1, -1}) || isFed(pos + CellPos{-1, 1});
        falling[pos.column] = reached && cell.isOpen() && footing == Footing::Falls;
        if (falling[pos.column]) fed.push_back(pos);
    }
    return fed;
}

int Draft::byPressure(int least, int most) const {
    const float along = static_cast<float>(pressure - Design::leastPressure) /
                        static_cast<float>(Design::mostPressure - Design::leastPressure);
    // `most` may be the smaller one. Halves round away from zero, so halfway along, 2 to 5 gives
    // 4, and so does 6 to 3.
    return least + static_cast<int>(std::lround(along * static_cast<float>(most - least)));
}

int Draft::amount(int least, int most) const {
    return std::max(1, static_cast<int>(std::lround(share * static_cast<float>(byPressure(least, most)))));
}

void Draft::ask(Objective objective) {
    if (isAskedFor) objectives[objective] = true;
}

void Draft::order(OrderId id, int count) {
    // A second order with the same id is dropped, and the first count stands.
    if (!isAskedFor || std::ranges::count(orders, id, &OrderSetup::id)) return;
    ask(Objective::Orders);
    orders.push_back({id, count});
}

int Draft::objectiveRows() const {
    using enum Objective;
    return static_cast<int>(orders.size()) + objectives[Jelly] + objectives[Stone] + objectives[Birds] +
           objectives[Ingredients];
}

void Draft::sendFromTop(const PieceSpec& piece, int count, int interval, std::optional<int> counter) {
    arrivals.push_back({fromTopIdOf(piece), count, interval, counter});
}

}  // namespace puffmere::levels
