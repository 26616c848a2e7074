// The moves or the time that the player has left, and the clock that also drives timed conveyors.
#pragma once

#include "board/record.h"

namespace puffmere {

class Moves : public Record {
public:
    bool isTimed() const { return timed_; }
    // Always 0 on a timed level; extra moves wind it back.
    int made() const { return totalMoves - moveCounter; }
    // Moves, or seconds on a timed level.
    int left() const { return timed_ ? timeCounter : moveCounter; }

    // A move has been accepted: the counter shows at once what will be left after it. A clock is left alone.
    void updateMovesCountText(bool doHighLight);
    void updateMovesCountText(int MovesCount, bool doHighLight);
    // That move is over.
    void reduceMoveCounter();

    // Adds to left(), and shows it.
    void add(int amount);
    // The same with a show of two seconds, during which the board is closed. It opens the board afterwards.
    Routine MoveIncrease(int moves, bool showGift);
    // Takes over the copy of a +moves balloon whose moves have been added.
    void flyToCounter(Object& copy);

    // Does nothing on a level that needs no clock.
    void startTimer();
    void stopTimer();

    void setUp(const LevelDocument& document) override;
    void onBoardBuilt() override;
    void onMoveEnded() override;

    // Both are -1 on a timed level. The counter includes the move that is being played.
    int totalMoves = -1;
    int moveCounter = -1;
    int timeCounter = -1;

private:
    Routine Timer();
    void timeIsUp();
    Routine shiftConveyors();
    void flyIncrease(int moves);

    bool timed_ = false;
    bool moveAccepted_ = false;  // and not yet taken off the counter
    int moveTimeCounter = 0;     // seconds, for the conveyors
    int increasesOnTheirWay_ = 0;
};

inline Moves& moves() { return record<Moves>(); }

}  // namespace puffmere
