// Whether the level is won or lost, and how far its ending has come.
#pragma once

#include "board/record.h"

namespace puffmere {

// Stored with the level's record. Only the first comes with the offer of a rescue.
enum class LevelFailedCase { RanOut = 0, NoShuffle = 1, RobotEscaped = 2 };

class LevelOutcome : public Record {
public:
    bool decided() const { return gameOver || gameComplete; }
    // A rescue lets the player go on.
    void continueLevel() { gameOver = gameComplete = askedOnce = levelFinaleComplete = levelResultCalled = false; }

    bool gameOver = false;
    bool gameComplete = false;
    bool askedOnce = false;  // the finale has been started
    bool skipedLevelCompleteProcess = false;
    bool levelFinaleComplete = false;
    bool levelResultCalled = false;
    LevelFailedCase levelFailedCase = LevelFailedCase::RanOut;
    bool doShowRescueVideo = false;  // a video has already bought a rescue in this level
};

inline LevelOutcome& outcome() { return record<LevelOutcome>(); }

}  // namespace puffmere
