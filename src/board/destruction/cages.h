// Hits on the glass of a bird's cage, and on a ring of bomb balloons.
#pragma once

#include "board/record.h"

namespace puffmere {

class Cages : public Record {
public:
    // False when the cell is neither glass nor ring, and its code means what it says.
    bool hit(BlockManager* cell);

    void setUp(const LevelDocument& document) override;
    void beforeStep() override { doneRingggs.clear(); }

    // The positions, among the level's rings, of those that have blown up. The objectives take them off the board.
    WorkList<std::size_t> completedRinggg;

private:
    void hitRing(std::size_t index);

    std::vector<int> ringHealth_;
    WorkList<std::size_t> doneRingggs;
};

inline Cages& cages() { return record<Cages>(); }

}  // namespace puffmere
