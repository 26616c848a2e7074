// Shows an idle player a move, and has a board without any shuffled.
#pragma once

#include "board/record.h"

namespace puffmere {

struct MatchMaker;

class Hint : public Record {
public:
    // Starts the wait anew. The hint gives up when it finds the input closed, until it is started again.
    void StartHint();
    void StopHint();

    const PieceList& highlighted() const { return highlighted_; }

private:
    Routine indicateMoveCall();
    void showMatch(const MatchMaker& possibleMovee);
    void StopPossibleMoves();
    void teachTapping();
    void showPowerTapAnim(const BlockManager* power);

    PieceList highlighted_;
    Ref<Object> handForTapPower;
};

inline Hint& hint() { return record<Hint>(); }

}  // namespace puffmere
