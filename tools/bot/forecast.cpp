/*
 * Plays a move out on a private copy of the board and adds up what it earns. A swap or tap first
 * passes canSwap or canTap, then turns into bursts and blasts, which mostly work through hit; a
 * special that is hit fires and hits more cells. After that finish lets pieces fall and bursts new
 * matches for a few rounds. The hit marks of the cells are shared by all of these and cleared by
 * each fall. The result is what was earned plus the change in positionWorth.
 */
#include "bot/forecast.h"

namespace puffmere::bot {
namespace {

using enum PieceKind;
using Cells = std::vector<CellPos>;

constexpr int cascadesForeseen = 4;
// Multiplied once more for every round: what the move does itself counts in full, the first
// cascade 0.85, the second about 0.72, the third about 0.61.
constexpr float cascadeTrust = 0.85f;
constexpr float starStep = 2.5f;
// In kept stripes.
constexpr float neighbouringSpecials = 0.6f;
constexpr float convertedSpecial = 0.5f;

float stripesWorthOf(PieceKind kind) {
    switch (kind) {
        case StripeVertical:
        case StripeHorizontal: return 1;
        case Wrapper:
        case Cross: return 1.3f;
        case Plus: return 1.8f;
        case Butterfly: return 2.5f;
        default: return 0;
    }
}

// They take a hit and stay where they are.
constexpr KindSet outlastsHit = kinds::fixed | KindSet{Gift, Egg, DoubleCounterBox, Mystery};

bool alike(const SeenPiece& a, const SeenPiece& b) { return a.colour == b.colour && a.family == b.family; }

int distance(CellPos a, CellPos b) { return std::abs(a.row - b.row) + std::abs(a.column - b.column); }

struct Match {
    Cells cells;  // none, or the cell that it was found from and at least two more
    std::optional<PieceKind> special;
};

// The piece that stands at a place is asked for, so that a swap can be tried without making it.
template <class PieceAt>
Match matchAt(const Sight& sight, CellPos origin, PieceAt pieceAt) {
    Match match;
    const SeenPiece& piece = pieceAt(origin);
    if (!sight.at(origin).matchable || !piece.is(kinds::waitsInLine | KindSet{Cross})) return match;
    const auto reach = [&](CellPos step) {
        int length = 0;
        for (CellPos pos = origin + step; sight.contains(pos) && sight.at(pos).matchable; pos = pos + step, ++length) {
            if (!pieceAt(pos).is(kinds::joinsRuns) || !alike(pieceAt(pos), piece)) break;
        }
        return length;
    };
    for (const CellPos step : {sides[0], sides[1]}) {
        const int back = reach({-step.row, -step.column}), ahead = reach(step), length = back + 1 + ahead;
        if (length < 3) continue;
        // The order of these tests matters. Five in a line gives a Butterfly whatever the other
        // axis holds. Cells already found mean that the first axis had a run too, so two crossing
        // runs make a Wrapper, even where one of them was a four; that test has to come before
        // this axis adds its cells. Only a lone run of four gives a stripe, across its own
        // direction: a horizontal run makes StripeVertical.
        if (length >= 5) match.special = Butterfly;
        if (match.special != Butterfly && !match.cells.empty()) match.special = Wrapper;
        if (!match.special && length == 4) match.special = step.row == 0 ? StripeVertical : StripeHorizontal;
        // With two runs the origin is listed twice, which does no harm, as a cell takes one hit in
        // a step.
        for (int offset = -back; offset <= ahead; ++offset)
            match.cells.push_back(origin + CellPos{step.row * offset, step.column * offset});
    }
    return match;
}

}  // namespace

float positionWorth(const Sight& board) {
    float stripes = 0, ingredients = 0;
    for (int index = 0; index < std::ssize(board.cells); ++index) {
        const SeenCell& cell = board.cells[index];
        if (cell.piece.is({Ingredient})) ingredients += cell.exitWorth;
        if (!cell.open || !cell.piece.is(kinds::firesWhenDestroyed)) continue;
        stripes += stripesWorthOf(cell.piece.kind);
        // Only two of the sides, so that a pair of neighbours is counted once. Two kept stripes
        // side by side come to 1 + 1 + 0.6 = 2.6 stripes.
        for (const CellPos next : {board.posOf(index) + sides[0], board.posOf(index) + sides[1]}) {
            if (board.contains(next) && board.at(next).piece.is(kinds::combines)) stripes += neighbouringSpecials;
        }
    }
    return stripes * board.specialWorth + ingredients;
}

namespace {

class Forecast {
public:
    Forecast(const Sight& sight, float worthBefore) : board_(sight), hit_(sight.cells.size()), gain_(-worthBefore) {
        for (int index = 0; index < std::ssize(sight.cells); ++index)
            fedFromAbove_ = fedFromAbove_ && sight.cells[index].fedBy < index;
    }

    float swap(CellPos from, CellPos to) {
        std::swap(board_.at(from).piece, board_.at(to).piece);
        if (!combine(from, to) && !combine(to, from)) {
            // The cell where the drag ended goes first. The second match is looked for only after
            // the first burst, on the board as that left it.
            for (const CellPos pos : {to, from}) burst(match(pos), pos);
        }
        return finish();
    }

    float tap(CellPos pos) {
        board_.at(pos).piece.kind == Teddy ? burst(match(pos), pos) : hit(pos, false);
        return finish();
    }

private:
    Match match(CellPos pos) const {
        return matchAt(board_, pos, [this](CellPos at) -> const SeenPiece& { return board_.at(at).piece; });
    }

    void earn(float worth) { gain_ += trust_ * worth; }

    // Each cell takes one hit in a step.
    bool claim(CellPos pos) { return board_.contains(pos) && !std::exchange(hit_[board_.indexOf(pos)], 1); }

    void hit(CellPos pos, bool byMatch) {
        if (!claim(pos)) return;
        SeenCell& cell = board_.at(pos);
        // A closed cell earns its cover and nothing more: its floor and piece are not touched, and
        // it stays closed for the rest of the forecast.
        if (!cell.open) return earn(cell.coverWorth);
        if (cell.floorLayers-- > 0 && !cell.piece.is(kinds::shieldsItsCell)) earn(cell.floorWorth);
        earn(cell.pull);
        if (!cell.piece.present || (!byMatch && !cell.piece.is(kinds::takenByBlast))) return;

        const SeenPiece piece = cell.piece;
        earn(piece.worth);
        // Marked as gone before it fires, and fired from a copy. Specials may set each other off,
        // but the claim above lets a cell in once a step, so the chain comes to an end.
        cell.piece.present = piece.is(outlastsHit);
        fire(piece, pos);
    }

    void hitBeside(CellPos pos, Colour colour) {
        for (const CellPos side : sides) {
            const CellPos next = pos + side;
            if (!board_.contains(next) || board_.wallBetween(pos, next)) continue;
            SeenCell& cell = board_.at(next);
            const bool reacts = cell.open && cell.piece.is(kinds::feelsMatchBeside) &&
                                (cell.piece.kind != NettedButterfly || cell.piece.colour == colour);
            // The claim comes last, so a neighbour that feels nothing stays unmarked and can still
            // be hit by a blast in this step.
            if ((!reacts && !cell.wornFromBeside) || !claim(next)) continue;
            earn(reacts ? cell.piece.worth : cell.coverWorth);
            if (reacts && !cell.piece.is(outlastsHit)) cell.piece.present = false;
        }
    }

    void burst(const Match& found, CellPos origin) {
        // Copied before the hits take the piece away, since a special made here keeps its colour.
        SeenPiece made = board_.at(origin).piece;
        for (const CellPos pos : found.cells) hit(pos, true);
        // Only after all matched cells have had their hit: earlier, a matched cell could be
        // claimed as another's neighbour and lose its own hit.
        for (const CellPos pos : found.cells) hitBeside(pos, made.colour);
        if (!found.special) return;
        made.kind = *found.special;
        if (made.kind == Butterfly) made.family = Family::Butterfly;
        // The origin is still marked as hit, so nothing sets the new special off before the next
        // fall.
        board_.at(origin).piece = made;
    }

    template <class Test>
    void hitAll(Test reaches) {
        for (int index = 0; index < std::ssize(board_.cells); ++index) {
            if (reaches(board_.posOf(index))) hit(board_.posOf(index), false);
        }
    }

    // The cells of a row from `first` to `last`, in the order in which a sweep of the whole board meets them.
    void hitRow(int row, int first, int last) {
        for (int column = std::max(first, 0); column <= std::min(last, board_.columns - 1); ++column)
            hit({row, column}, false);
    }

    // So many rows and columns around the centre, and a square of that side. Each row is swept only where the blast
    // reaches it, in the order of a sweep of the whole board.
    void blast(CellPos centre, int rows, int columns, int square = 0) {
        for (int row = 0; row < board_.rows; ++row) {
            // Doubled, so that an odd count n reaches (n - 1) / 2 cells to each side without
            // fractions. Three rows: distances 0 and 2 are below 3, 4 is not. A count of 0 takes
            // not even the centre, as 0 is not below 0.
            const int down = 2 * std::abs(row - centre.row);
            if (down < rows) {
                hitRow(row, 0, board_.columns - 1);
                continue;
            }
            // Twice the distance across must stay below this.
            const int across = std::max(columns, down < square ? square : 0);
            if (across <= 0) continue;
            const int reach = (across - 1) / 2;
            hitRow(row, centre.column - reach, centre.column + reach);
        }
    }

    // Both diagonals through a cell.
    void hitDiagonals(CellPos centre) {
        for (int row = 0; row < board_.rows; ++row) {
            const int away = std::abs(row - centre.row);
            hitRow(row, centre.column - away, centre.column - away);
            if (away > 0) hitRow(row, centre.column + away, centre.column + away);
        }
    }

    bool isOfColour(CellPos pos, Colour colour) const {
        const SeenCell& cell = board_.at(pos);
        return cell.matchable && cell.piece.is(kinds::takenWithColour) && cell.piece.colour == colour;
    }

    void fire(const SeenPiece& piece, CellPos at) {
        switch (piece.kind) {
            case StripeVertical: return blast(at, 0, 1);
            case StripeHorizontal: return blast(at, 1, 0);
            case Wrapper: return blast(at, 0, 0, 3);
            case Plus: return blast(at, 1, 1);
            case Cross: return hitDiagonals(at);
            case Butterfly: return hitAll([&](CellPos pos) { return isOfColour(pos, piece.colour); });
            default: return;
        }
    }

    void useUp(CellPos pos) {
        // Made Plain first, so that the hit does not fire it.
        board_.at(pos).piece.kind = Plain;
        hit(pos, false);
    }

    // Asked both ways round. The blast of a pair is centred where the drag ended, which is near enough for either.
    bool combine(CellPos other, CellPos at) {
        const SeenPiece one = board_.at(at).piece, two = board_.at(other).piece;
        if (one.kind == Butterfly && two.is(kinds::combines | kinds::butterflyPartners)) {
            releaseButterflies(at, other);
            return true;
        }
        // A Butterfly as the other piece is turned away here; the call with the cells exchanged
        // takes it.
        if (!one.is(kinds::combines) || !two.is(kinds::combines - KindSet{Butterfly})) return false;

        useUp(at);
        useUp(other);
        const auto count = [&](KindSet set) { return one.is(set) + two.is(set); };
        const int stripes = count(kinds::stripes), wrappers = count({Wrapper});
        if (stripes == 2) {
            blast(at, 1, 1);
        } else if (wrappers == 2) {
            blast(at, 0, 0, 5);
            // The fall clears the hit marks; without it the second blast would find its cells
            // already claimed and earn nothing.
            fall();
            blast(at, 0, 0, 5);
        } else if (stripes == wrappers) {
            // Reached by a stripe with a wrapper, 1 and 1, and also by a pair with neither, 0 and
            // 0.
            blast(at, 3, 3);
        } else if (wrappers == 1) {
            blast(at, 1, 1, 5);
        } else {
            earn(board_.pairWorth);
            count({StripeHorizontal}) == 1 ? blast(at, 3, 0) : blast(at, 0, 3);
        }
        return true;
    }

    void releaseButterflies(CellPos at, CellPos other) {
        const SeenPiece butterfly = board_.at(at).piece, partner = board_.at(other).piece;
        const auto isChosen = [&](CellPos pos) {
            return isOfColour(pos, partner.colour) || (butterfly.tapped && isOfColour(pos, butterfly.colour));
        };
        useUp(at);
        if (partner.kind == Butterfly) {
            useUp(other);
            hitAll([](CellPos) { return true; });
        } else if (partner.is(kinds::butterflyPartners)) {
            hitAll(isChosen);
        } else {
            // There will be more of them than moves to fire them one by one.
            for (int index = 0; index < std::ssize(board_.cells); ++index) {
                // Nothing is hit here. Twelve chosen cells with a stripe as partner earn as much
                // as 12 x 0.5 x 1 = 6 kept stripes.
                if (isChosen(board_.posOf(index)))
                    earn(convertedSpecial * stripesWorthOf(partner.kind) * board_.specialWorth);
            }
        }
    }

    // A star walks towards its target for as long as the move has cleared the way.
    void walkStars() {
        for (int index = 0; index < std::ssize(board_.cells); ++index) {
            if (board_.cells[index].piece.is({Star}))
                earn(starStep * static_cast<float>(stepsFrom(board_.posOf(index))));
        }
    }

    int stepsFrom(CellPos pos) const {
        int most = 0;
        for (const CellPos side : sides) {
            const CellPos next = pos + side;
            // A step to the side changes the distance by one, so each step taken is one nearer.
            // That ends the recursion, at the target at the latest, and keeps the walk between
            // star and target, so next needs no bounds test.
            if (distance(next, *board_.starTarget) > distance(pos, *board_.starTarget)) continue;
            if (board_.at(next).open && !board_.at(next).piece.present) most = std::max(most, 1 + stepsFrom(next));
        }
        return most;
    }

    // Straight down and through teleports; what slides in sideways is too hard to foresee. Gives the filled cells.
    Cells fall() {
        // A new step starts here: every cell can be hit again.
        std::ranges::fill(hit_, 0);
        Cells filled;
        filled.reserve(board_.cells.size());
        for (bool moved = true; moved;) {
            moved = false;
            for (auto index = static_cast<int>(board_.cells.size()) - 1; index >= 0; --index) {
                SeenCell& cell = board_.cells[index];
                SeenCell* source = cell.open && !cell.piece.present ? sourceFor(cell) : nullptr;
                if (!source) continue;
                std::swap(cell.piece, source->piece);
                filled.push_back(board_.posOf(index));
                moved = true;
            }
            // A sweep from the bottom up meets a cell only after every cell that it feeds, so where each is fed from
            // one above it, as without teleports, the sweep takes every fall there is and a second would find none.
            if (fedFromAbove_) break;
        }
        return filled;
    }

    SeenCell* sourceFor(const SeenCell& empty) {
        for (int index = empty.fedBy; index != SeenCell::none; index = board_.cells[index].fedBy) {
            SeenCell& cell = board_.cells[index];
            // Gaps, empty open cells and see-through pieces are looked past; the first thing other
            // than these settles it. A closed cell or a piece that stops the fall cuts off
            // whatever is above.
            if (cell.gap || (cell.open && (!cell.piece.present || cell.piece.is(kinds::seeThrough)))) continue;
            return cell.open && !cell.piece.is(kinds::stopsTheFall) ? &cell : nullptr;
        }
        return nullptr;
    }

    float finish() {
        // Before the first fall of finish, while cells that the move cleared are still empty.
        if (board_.starTarget) walkStars();
        for (int step = 0; step < cascadesForeseen; ++step) {
            trust_ *= cascadeTrust;
            const Cells filled = fall();
            if (filled.empty()) break;
            // Specials first. A match found stays as it was found until a burst changes the board.
            std::vector<Match> found;
            found.reserve(filled.size());
            bool changed = false;
            for (const CellPos pos : filled) {
                found.push_back(hit_[board_.indexOf(pos)] ? Match{} : match(pos));
                if (!found.back().special) continue;
                burst(found.back(), pos);
                changed = true;
            }
            for (size_t index = 0; index < filled.size(); ++index) {
                const CellPos pos = filled[index];
                // Once anything has burst, the earlier finds may be out of date and are looked for
                // again. Specials burst in the first pass drop out here, as their cells are marked
                // as hit.
                if (changed) found[index] = hit_[board_.indexOf(pos)] ? Match{} : match(pos);
                if (found[index].cells.empty()) continue;
                burst(found[index], pos);
                changed = true;
            }
        }
        // The gain began at minus the old worth, so this is a difference. With 10 before, 6 earned
        // and 8 left on the board the move is worth 6 - 10 + 8 = 4; a special used up counts
        // against it.
        return gain_ + positionWorth(board_);
    }

    Sight board_;
    std::vector<char> hit_;
    bool fedFromAbove_ = true;  // every cell from one that comes before it in the list
    float gain_;
    float trust_ = 1;
};

bool canSwap(const Sight& sight, CellPos from, CellPos to) {
    const auto isLoose = [&](CellPos pos) {
        return sight.contains(pos) && sight.at(pos).open && sight.at(pos).piece.is(kinds::swipableCandies);
    };
    if (!isLoose(from) || !isLoose(to) || sight.wallBetween(from, to)) return false;

    const SeenPiece &one = sight.at(from).piece, &two = sight.at(to).piece;
    const auto arePair = [&](KindSet a, KindSet b) { return (one.is(a) && two.is(b)) || (one.is(b) && two.is(a)); };
    // Such a pair goes off without a match; every other swap has to make one at either end.
    if (arePair(kinds::combines, kinds::combines) || arePair({Butterfly}, kinds::butterflyPartners)) return true;
    if (!arePair(kinds::matchesWhenSwapped, kinds::swipableCandies) &&
        !arePair(kinds::stripesAndWrapper, kinds::ordinary))
        return false;

    const auto swapped = [&](CellPos pos) -> const SeenPiece& {
        // The two cells answer with each other's piece, so no board is copied for a swap that is
        // refused.
        return pos == from ? two : pos == to ? one : sight.at(pos).piece;
    };
    return !matchAt(sight, from, swapped).cells.empty() || !matchAt(sight, to, swapped).cells.empty();
}

bool canTap(const Sight& sight, CellPos pos) {
    const auto standing = [&](CellPos at) -> const SeenPiece& { return sight.at(at).piece; };
    if (standing(pos).is({Teddy})) return standing(pos).turnable && !matchAt(sight, pos, standing).cells.empty();
    return sight.at(pos).open && standing(pos).is(kinds::firesOnTap);
}

}  // namespace

std::optional<float> forecast(const Sight& sight, const Move& move, float worthBefore) {
    // Checked first, so the board is copied only for moves that are allowed. A refused one gives
    // nothing rather than 0, which is a worth like any other.
    if (move.to)
        return canSwap(sight, move.from, *move.to)
                   ? std::optional(Forecast(sight, worthBefore).swap(move.from, *move.to))
                   : std::nullopt;
    return canTap(sight, move.from) ? std::optional(Forecast(sight, worthBefore).tap(move.from)) : std::nullopt;
}

}  // namespace puffmere::bot
