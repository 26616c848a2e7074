// The banners that praise a long cascade, and the one that warns of the last moves.
#pragma once

#include "board/record.h"

namespace puffmere {

enum class PraiseId { WellDone = 1, Perfect = 2, Fantastic = 3, Amazing = 4 };

// For a cascade of that depth, and a number drawn from 1 to 10.
std::optional<PraiseId> praiseFor(int continuesMatches, float draw);

class Praise : public Record {
public:
    void onBoardBuilt() override;
    // Holds back while another notice is on screen.
    void praiseCascade(int continuesMatches, float draw);
    Routine showSatisfaction(PraiseId id);
    // Lets any praise finish first.
    Routine warnOfFiveMoves();

    // A banner is up, and others wait for it. The disco's banner sets this too.
    bool satOnScreen = false;

private:
    // A word of praise comes in the busiest frame of a cascade, at a size at which it has no letters yet: they are
    // made as the level opens, a word a frame, at the size at which the word stays.
    Routine makeLetters();
    Routine satCoroutine();
    Routine showBanner(Ref<Object> banner);

    Ref<Object> fiveMoveRemain;
};

inline Praise& praise() { return record<Praise>(); }

}  // namespace puffmere
