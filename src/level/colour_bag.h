// The bag from which new pieces draw their colours. Over one filling every colour comes exactly as often as its share
// says; a level's colour windows replace the bag as the moves go by.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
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

// One colour that a window lets fall, in percent of the bag.
struct FallingShare {
    Colour colour;
    float percent = 0;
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
    // The colours that a draw can give in the window in force, with their shares.
    std::vector<FallingShare> fallingShares() const;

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

// A board comes to rest only where its colours are at least as even as three colours alike: laying the starting
// board, a cell goes through the spares until one completes no line, and it meets at most two pairs of the balloons
// laid before it, so a third colour always fits. The refills take what the bag gives, and where one colour comes far
// more often than the others, or only two come, pairs stand beside nearly every cell, and the new balloons line up as
// they land and the old ones as they fall: such a level cascades and scores by itself. The measure is the chance that
// two balloons drawn one after the other share a colour, the sum of the squares of the shares: 1/3 for three colours
// alike, 0.3334 for 34,33,33, 0.5 for two alike and 0.815 for 90,5,5.
inline constexpr float mostSameColourChance = 0.34f;

struct UnevenWindow {
    std::size_t window = 0;  // counted from 0, in document order
    std::vector<FallingShare> falling;
    float sameColourChance = 1;
};

// The first window whose colours are less even than that, counting those that the board and the pieces from the top
// bring into every window as they share what the weights leave. A window without a colour plays on with those of the
// one before.
std::optional<UnevenWindow> windowTooUneven(const ColourSettings& colours);

// What is wrong with such a window, as "lets only Blue and Purple fall, 40 and 60 in 100, so that two balloons in a row
// share a colour 52 times in 100, where a board comes to rest only at 34 or fewer, as with three colours alike".
std::string unevenWindowText(const UnevenWindow& window);

// How many of `total` pieces a share comes to, rounded up and kept within `limit` either way.
int copiesFor(float percent, float total, int limit);

}  // namespace puffmere
