// The bag from which new pieces draw their colours. Over one filling every colour comes exactly as often as its share
// says; a level's colour windows replace the bag as the moves go by.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/random.h"
#include "level/settings/colour_settings.h"

namespace puffmere {

// What a bag is made for.
struct BoardProbability {
    int startMoveIndex = 0;
    int endMoveIndex = 0;
    PerColour<float> candyProbability;
    int averageCandyPerMove = 10;
};

class ColourBag {
public:
    // Starts with the first window. The generator must outlive the bag.
    ColourBag(ColourSettings settings, engine::Random& random);

    // The colours in play; never empty. Some pieces take the first and the second as their own, so the order matters:
    // the window's colours in ascending order, then the board's, then any others.
    const std::vector<Colour>& ColorComb() const { return colours_; }
    // In percent. A colour can be in play with a share of 0 or less.
    const PerColour<float>& ColorCombProb() const { return percents_; }

    Colour GetRandomCandyNo();
    // The colours that a draw can give in the window in force.
    std::vector<Colour> fallingColours() const;

    // At the end of a move: begins the next window if the one in force has run out.
    void advanceWindow(int movesMade);

    // A shuffled list of about `cells` colours, in their shares.
    std::vector<Colour> FillprobabilityListForBoard(int cells) const;

private:
    void UpdateColorProbByMove(const ColourWindow& window);
    void chooseColours(const PerColour<int>& weights, bool fillUp);
    void CreateProbabilityPool(const BoardProbability& request);

    ColourSettings settings_;
    engine::Random* random_;
    std::size_t nextWindow_ = 0;
    int windowEnd_ = 0;
    std::vector<Colour> colours_;
    PerColour<float> percents_;

    // Counts in place of shuffled lists: the draws are the same, and a long window costs no memory.
    PerColour<int> left_;
    PerColour<int> filling_;
};

// Whether the first window lets no colour fall, which leaves the board nothing to fill it with. Any colour will do
// else: balloons of one or two colours keep matching as they land, until the calming of the refills settles the board
// for the player, and a later window without a colour plays on with those of the one before.
bool letsNoColourFall(const ColourSettings& colours);

// How many of `total` pieces a share comes to, rounded up and kept within `limit` either way.
int copiesFor(float percent, float total, int limit);

}  // namespace puffmere
