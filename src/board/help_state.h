// What the board's rules need to know of the level's tutorial, which writes it.
#pragma once

#include "board/record.h"

namespace puffmere {

class HelpState : public Record {
public:
    bool helpLevel = false;  // this level has a tutorial
    bool helpIsOn = false;   // and it is still running
    bool helpTouch = true;
    bool skipHelp = false;
    bool moveBugFromHelp = false;      // the devil flies after this move, due or not
    int helpPlaneStage = 0;            // above 0, every box opens into the plane that its tutorial talks about
    bool bossAttacksFromHelp = false;  // the boss shows both his attacks after this move
    bool teachingComboPower = false;
};

inline HelpState& help() { return record<HelpState>(); }

}  // namespace puffmere
