// A board without a move whirls its balloons together and deals them out again, or else the level is lost.
#pragma once

#include "board/record.h"

namespace puffmere {

struct Deal;

class BoardShuffle : public Record {
public:
    // Waits for a quiet board first. A second start while one runs ends at once. `PowerUsed` only chooses the banner.
    Routine ShuffleBoard(bool PowerUsed);

    bool isShuffling() const { return shuffling; }
    bool showsBanner() const { return static_cast<bool>(shuffleTxt); }
    Ref<Object> banner() const { return shuffleTxt; }

private:
    Routine run(bool PowerUsed);
    Routine announce(bool PowerUsed);
    Routine whirl(Deal deal);
    Routine dealOut(Deal deal);

    bool shuffling = false;
    Ref<Object> shuffleTxt;
};

inline BoardShuffle& boardShuffle() { return record<BoardShuffle>(); }

}  // namespace puffmere
