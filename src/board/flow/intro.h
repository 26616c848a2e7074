// Opens a level: its objectives, the display, its tutorial, and the first settling of the board.
#pragma once

#include "board/record.h"

namespace puffmere {

class Intro : public Record {
public:
    Routine SetGamePlay();
    // The first touch during the objective popup calls this.
    void skipIntro() { skip = introDone = true; }

    bool skip = false;
    bool introDone = false;  // the objective popup is over
    // What the player held on this level before this attempt.
    int previousLevelStars = 0;

protected:
    void onCreate() override;

private:
    void revealDisplay();
    Routine settleBoard();
    Routine giveControls();
    void startMusic();
    Routine handOverAfterTutorial();
};

inline Intro& intro() { return record<Intro>(); }

}  // namespace puffmere
