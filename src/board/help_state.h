// What the board's rules need to know of the level's tutorial, which writes it.
#pragma once

#include "board/record.h"
#include "level/colour.h"

namespace puffmere {

// What the input asks the running tutorial.
class TouchGuide : public Component {
public:
    // A cell that may not be touched takes no tap, and is neither end of a swap.
    virtual bool mayTouch(const BlockManager*) const { return true; }
    // Whether a tap on it fires or turns its piece, and leaves it selected for a swap by clicks. A refused one leaves
    // nothing; the second click of a swap swaps either way.
    virtual bool mayTap(const BlockManager*) const { return true; }
    // Whether the lesson waits for a tap on it: that tap is one, and no click before it makes it the second of a swap.
    virtual bool asksTapOn(const BlockManager*) const { return false; }
    // The colour that the butterfly in this cell takes when tapped, in place of its next one.
    virtual std::optional<Colour> butterflyColour(const BlockManager*) const { return std::nullopt; }
};

class HelpState : public Record {
public:
    bool helpLevel = false;   // this level has a tutorial
    bool helpIsOn = false;    // and it is still running
    bool helpTouch = true;    // the pause and power buttons act
    bool holdsPause = false;  // it has paused the game, and lifts that pause itself
    Ref<TouchGuide> guide;
    bool skipHelp = false;
    bool levelFinaleHelpDone = false;  // the finale's popup has been closed; nothing reads it
    bool moveBugFromHelp = false;      // the devil flies after this move, due or not
    bool teachingPlane = false;        // every box opens into the plane that its tutorial talks about
    bool bossAttacksFromHelp = false;  // the boss shows both his attacks after this move
    bool teachingBossAttack = false;   // the boss lays goo on row 5, column 1
    bool teachingDevil = false;        // a devil leaves double jelly
    bool teachingSpider = false;       // the next spider to hop leaves a web of four cells
    bool teachingComboPower = false;
};

inline HelpState& help() { return record<HelpState>(); }

// Whether the levels' tutorials may run in this run. Without showHelp none runs, and the board plays no part of one.
// Without levelLessons (the driver's "tutorials off") a level teaches no lesson of its own; unlike showHelp, that
// changes no rule of play.
struct TutorialSwitches {
    bool showHelp = true;
    bool levelLessons = true;
};
TutorialSwitches& tutorialSwitches();

}  // namespace puffmere
