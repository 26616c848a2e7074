// The colours in play, and the bag from which new pieces draw theirs.
#pragma once

#include "board/record.h"
#include "level/colour.h"

namespace puffmere {

class LevelColours : public Record {
public:
    Colour GetRandomCandyNo();
    // One of ColorComb, each as likely as the others.
    Colour randomColour() const;

    std::vector<Colour> ColorComb{allColours.begin(), allColours.end()};  // PENDING(setup)
};

inline LevelColours& levelColours() { return record<LevelColours>(); }

}  // namespace puffmere
