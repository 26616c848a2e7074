// The colours in play, and the bag from which new pieces draw theirs.
#pragma once

#include "board/record.h"
#include "level/colour_bag.h"

namespace puffmere {

class LevelColours : public Record {
public:
    void setUp(const LevelDocument& document) override;

    // Never empty; see ColourBag for its order.
    const std::vector<Colour>& ColorComb() const { return bag().ColorComb(); }
    // One of ColorComb, each as likely as the others.
    Colour randomColour() const { return rng().pick(ColorComb()); }
    Colour GetRandomCandyNo() { return bag_.value().GetRandomCandyNo(); }
    const ColourBag& bag() const { return bag_.value(); }

    // The end of a move calls these two.
    void advanceWindow(int movesMade) { bag_.value().advanceWindow(movesMade); }
    void drawPartyColour();

    // The colour whose matches charge the party mode, on a level that asks for one.
    Colour randomColorForOnFire = Colour::Any;

private:
    std::optional<ColourBag> bag_;
};

inline LevelColours& levelColours() { return record<LevelColours>(); }

}  // namespace puffmere
