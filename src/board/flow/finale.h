// The end of a won level: the bonus, the moves left turned into specials and fired, and the victory.
#pragma once

#include "board/record.h"

namespace puffmere {

class Finale : public Record {
public:
    // Starts the finale of a level that is complete, once, and never over a loss. Says whether it did.
    bool beginIfWon();

    // What the won level reports. A skipped finale has an estimate in place of what the specials would have scored.
    int finalScore() const;
    int finalStars() const;

    int levelScoreIfSkip = 0;
    // How many moves became specials.
    int moveCounterStarTournament = 0;

protected:
    void onBoardBuilt() override;
    void onDestroy() override;

private:
    struct Conversion;

    Routine makeLetters();
    Routine LevelFinale();
    Routine bobObjectives();
    Routine celebrate();
    std::vector<Conversion> planConversions();
    Routine convertMoves();
    Routine fireSpecials();
    Routine startLevelCompleteLoop();

    Ref<Object> SkipTap;
};

inline Finale& finale() { return record<Finale>(); }

// 5000 for the first move left, 10000 for the second, and so on.
constexpr std::int64_t movesBonus(std::int64_t movesLeft) {
    return movesLeft > 0 ? 5000 * movesLeft * (movesLeft + 1) / 2 : 0;
}

}  // namespace puffmere
