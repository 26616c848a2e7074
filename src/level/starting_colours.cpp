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

    // When the spares have run out once more, the first is taken as it is: one colour alone must still fill a board.
    void AssignCandyAtBlockIndex(int index) {
        Colour& seed = seeds_[static_cast<std::size_t>(index)];
        do {
            if (next_ + 1 >= spares_.size()) {
                next_ = 1;
                seed = spares_.front();
                return;
            }
            seed = spares_[next_++];
        } while (inLineOfThree(index, 1) || inLineOfThree(index, columns_));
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
