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

// A board comes to rest only with at least three colours falling. Laying the starting board, a cell goes through the
// spares until one completes no line, and it meets at most two pairs of the balloons laid before it, one on its left
// and one above (fixed balloons aside), so a third colour always fits, however rare; with two, a pair of each beside
// one cell leaves none, and the board starts with lines. Three colours of any weights come to rest as a cascade calms
// its new balloons, as three alike do; two cascade before the first move and would need colours the level lacks.
inline constexpr std::size_t fewestColoursToRest = 3;

struct ColourShortfall {
    std::size_t window = 0;  // counted from 0, in document order
    std::vector<Colour> falling;
};

// The first window that lets fewer colours fall, counting those that the board and the pieces from the top bring into
// every window as they share what the weights leave. A window without a colour plays on with those of the one before.
std::optional<ColourShortfall> windowOfTooFewColours(const ColourSettings& colours);

// What is wrong with such a window, as "lets only Blue and Purple fall, where a board needs 3 colours to come to rest".
std::string tooFewColoursText(const ColourShortfall& shortfall);

// How many of `total` pieces a share comes to, rounded up and kept within `limit` either way.
int copiesFor(float percent, float total, int limit);

}  // namespace puffmere
