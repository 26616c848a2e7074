/*
 * Weighs the taps and swaps on the board and keeps the one whose blurred worth is highest. Each
 * cell's moves go to the forecast as the board stands, then again for each colour on a copy where
 * that cell is turned. One Choice lives through the whole walk, so all plans compete for the same
 * best.
 */
#include "bot/choice.h"

#include "bot/forecast.h"

namespace puffmere::bot {
namespace {

// As a share of the worth: a move worth 20 is guessed at between 18 and 22.
constexpr float misjudgement = 0.1f;

class Choice {
public:
    Choice(std::span<const Plan> refused, Random& chance) : refused_(refused), chance_(chance) {}

    // The tap on a cell, and its swaps with the first so many of its sides.
    void weighMovesOf(const Sight& sight, float worth, CellPos pos, std::size_t sideCount,
                      std::optional<Turn> turn = {}) {
        weigh(sight, worth, {{pos}, turn});
        for (const CellPos side : std::span(sides).first(sideCount)) weigh(sight, worth, {{pos, pos + side}, turn});
    }

    std::optional<Plan> best;

private:
    void weigh(const Sight& sight, float worthBefore, const Plan& plan) {
        const std::optional<float> worth = forecast(sight, plan.move, worthBefore);
        // Refused plans are compared as written, so the same swap dragged from the other cell
        // still counts as new.
        if (!worth || std::ranges::count(refused_, plan) > 0) return;
        const float guess = *worth + std::abs(*worth) * chance_.range(-misjudgement, misjudgement);
        // The first plan is taken whatever its worth, even a loss; on a tie the earlier one stays.
        if (best && guess <= bestGuess_) return;
        best = plan;
        bestGuess_ = guess;
    }

    std::span<const Plan> refused_;
    Random& chance_;
    float bestGuess_ = 0;
};

Sight after(Sight sight, Turn turn) {
    SeenPiece& piece = sight.at(turn.cell).piece;
    piece.colour = turn.colour;
    piece.tapped = true;
    if (piece.kind == PieceKind::Teddy) piece.family = Family::Balloon;
    return sight;
}

}  // namespace

std::optional<Plan> choosePlan(const Sight& sight, std::span<const Plan> refused, Random& chance) {
    Choice choice(refused, chance);
    const float worth = positionWorth(sight);
    for (int index = 0; index < std::ssize(sight.cells); ++index) {
        const CellPos pos = sight.posOf(index);
        // A pair of specials goes off where the drag ends, so either way round is a move of its own.
        choice.weighMovesOf(sight, worth, pos,
                            sight.at(pos).piece.is(kinds::combines) ? sides.size() : sides.size() / 2);
        if (!sight.at(pos).piece.turnable) continue;
        for (const Colour colour : sight.colours) {
            const Sight turned = after(sight, {pos, colour});
            // The turned board gets its own starting worth, so the turn itself earns nothing. All
            // sides are tried, because the neighbour's own pass never has this cell turned.
            choice.weighMovesOf(turned, positionWorth(turned), pos, sides.size(), Turn{pos, colour});
        }
    }
    return choice.best;
}

}  // namespace puffmere::bot
