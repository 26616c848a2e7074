// What spans several cells and leaves as a whole once they are cleared: gummies, caged birds and rings.
#pragma once

#include "board/record.h"

namespace puffmere {

class Releases : public Record {
public:
    // A resolution step runs these in turn. The second also blows up the rings, and lets the board settle afterwards.
    Routine checkForGummyObjectiveCompletion();
    Routine checkForPrincessObjectiveCompletion();

private:
    Routine freeBird(std::size_t index);
    Routine explodeRing(std::size_t index);

    // Positions in the level's lists.
    WorkList<std::size_t> completedGummy;
    WorkList<std::size_t> completedPrincess;
    WorkList<std::size_t> explodedRings_;
};

inline Releases& releases() { return record<Releases>(); }

}  // namespace puffmere
