#include "level/starting_colours.h"

#include <algorithm>

#include "level/colour_bag.h"
#include "level/settings/board_layout.h"

namespace puffmere {
namespace {

constexpr int sparesPerCell = 2;
// Weights far above 100 % are legal, but must not make pieces without end.
constexpr int mostSharesOfOneColour = 4;

class Seeder {
public:
    Seeder(std::vector<Colour>& seeds, int columns, std::span<const Colour> spares)
        : seeds_(seeds), columns_(columns), spares_(spares) {}

    // The spares are taken in turn, round and round, passing over those that would complete a line. A cell meets at
    // most two pairs of cells laid before it, one on its left and one above, so three colours in the spares always
    // give it one that fits (fixed colours aside). Only when a whole round has none, as on a board of one colour, is
    // the last one tried taken as it is. The last spare is never reached, so that fewer than three give every cell the
    // first.
    void AssignCandyAtBlockIndex(int index) {
        Colour& seed = seeds_[static_cast<std::size_t>(index)];
        const std::size_t round = std::max<std::size_t>(spares_.size(), 2) - 1;
        for (std::size_t tried = 0; tried < round; ++tried) {
            if (next_ >= round) next_ = 0;
            seed = spares_[next_++];
            if (!inLineOfThree(index, 1) && !inLineOfThree(index, columns_)) return;
        }
    }

private:
    bool inLineOfThree(int index, int step) const {
        const auto same = [&](int steps) {
            const int other = index + steps * step;
            return other >= 0 && other < std::ssize(seeds_) && seeds_.begin()[other] == seeds_.begin()[index];
        };
        return (same(-2) && same(-1)) || (same(-1) && same(1)) || (same(1) && same(2));
    }

    std::vector<Colour>& seeds_;
    int columns_;
    std::span<const Colour> spares_;
    std::size_t next_ = 0;
};

}  // namespace

std::vector<Colour> spareColours(const ColourBag& bag, const BoardLayout& board, engine::Random& random) {
    const int wanted = sparesPerCell * static_cast<int>(board.cells.size());
    std::vector<Colour> spares;
    for (const Colour colour : bag.ColorComb()) {
        const int copies =
            copiesFor(bag.ColorCombProb()[colour], static_cast<float>(wanted), mostSharesOfOneColour * wanted);
        spares.insert(spares.end(), static_cast<std::size_t>(std::max(copies, 0)), colour);
    }
    while (std::ssize(spares) < wanted) spares.push_back(random.pick(bag.ColorComb()));
    random.shuffle(spares);
    return spares;
}

std::vector<Colour> RandomCandyCheck(const BoardLayout& board, std::span<const Colour> spares,
                                     std::span<const Colour> inPlay, engine::Random& random) {
    const Colour shared = random.pick(inPlay);
    std::vector<Colour> seeds;
    seeds.reserve(board.cells.size());
    for (const CellSetup& cell : board.cells) {
        seeds.push_back(cell.piece == PieceCode::SharedColour ? shared : pieceOf(cell.piece).colour);
    }

    Seeder seeder(seeds, board.columns, spares);
    for (int index = 0; index < std::ssize(seeds); ++index) {
        if (seeds.begin()[index] == Colour::Any) seeder.AssignCandyAtBlockIndex(index);
    }

    // Only a piece that does not bring its colour into play can name one that is not; making it recolours it again.
    for (Colour& seed : seeds) {
        if (std::ranges::find(inPlay, seed) == inPlay.end()) seed = random.pick(inPlay);
    }
    return seeds;
}

}  // namespace puffmere
