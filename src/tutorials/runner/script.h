// A tutorial as data: its steps, and how it ends. docs/tutorials.md shows how to write one.
#pragma once

#include "core/powers.h"
#include "level/cell_pos.h"
#include "level/colour.h"
#include "tutorials/overlay/help_overlay.h"

namespace puffmere {

class Tutorial;

// A part of the level's display, looked up when its step is shown.
using Control = std::function<Object&()>;

// What the hand shows, and what the step waits for.
struct Ask {
    enum class Kind {
        Nothing,  // no hand: the step waits for its OK button, or for a hook to call Tutorial::answer()
        Swipe,    // any swap answers it
        Tap,
        Aim,    // the tutorial selects the power itself, which then takes only this cell
        Pick,   // any pick of the swap power answers it
        Power,  // a press of the power's button
        Point,  // the hand points at a control, and a hook calls Tutorial::answer()
    };

    Kind kind = Kind::Nothing;
    std::vector<CellPos> cells;
    int taps = 1;
    std::optional<Colour> butterflyColour;  // what the last tap turns a butterfly to
    bool beforeTheTap = false;              // the last tap answers before it acts, as on a special that it sets off
    std::optional<GameRewardType> power;
    Control control;
    bool showsWithoutControl = false;  // where the control is not shown, the box comes without its frame and hand
};

namespace ask {

inline Ask swipe(CellPos from, CellPos to) { return {.kind = Ask::Kind::Swipe, .cells = {from, to}}; }
inline Ask tap(CellPos cell, int times = 1, std::optional<Colour> butterflyColour = {}) {
    return {.kind = Ask::Kind::Tap, .cells = {cell}, .taps = times, .butterflyColour = butterflyColour};
}
inline Ask tapFirst(CellPos cell) { return {.kind = Ask::Kind::Tap, .cells = {cell}, .beforeTheTap = true}; }
inline Ask aim(GameRewardType power, CellPos cell) { return {.kind = Ask::Kind::Aim, .cells = {cell}, .power = power}; }
inline Ask pick(CellPos cell) { return {.kind = Ask::Kind::Pick, .cells = {cell}}; }
inline Ask press(GameRewardType power) { return {.kind = Ask::Kind::Power, .power = power}; }
inline Ask point(Control control) { return {.kind = Ask::Kind::Point, .control = std::move(control)}; }

}  // namespace ask

// What the player can do on the cells that a step has not locked.
enum class BoardAccess { Open, SwapsOnly, Closed };

// A block of cells under one spotlight, for a thing that is larger than a cell.
struct CellArea {
    CellPos topLeft;
    CellPos bottomRight;
};

// A counter of the level's by which the board's rules of old knew where a tutorial stood, and what it holds.
struct StageValue {
    std::string_view field;
    int value = 0;
};

using Hook = std::function<void(Tutorial&)>;
// A plain function, since a routine must not be a capturing lambda. It holds the tutorial by a handle across its waits.
using Interlude = Routine (*)(Ref<Tutorial>);

struct Step {
    Interlude before = nullptr;
    // Seconds between the board's coming to rest and the step. Unless given: none for the first step, else one.
    std::optional<float> pause;
    Ask ask;
    HandStyle hand;
    // Besides the hand's own cells and control. A lit cell need not hold a piece.
    std::vector<CellPos> lit;
    std::vector<CellArea> litAreas;
    std::vector<CellPos> locked;
    std::vector<Control> litControls;
    Speech speech;
    // Where a skippable script's Skip stands while that leaves the board's pieces, the box, what is lit and the
    // level's controls clear; by default below the board.
    BoxPlace skip{{0, -4}, {0, -2.8f}};
    std::optional<float> okAfter;  // an OK button grows in after that many seconds, and answers the step
    bool okComesLater = false;     // the button is made only then, at its full size, rather than growing in
    bool okActsAtOnce = false;     // otherwise when it has finished bouncing
    bool okPulses = false;         // a moment after it has come, it swells and shrinks until it is pressed
    std::string_view okLabel;      // a label that reads the same in every language, in place of the game's own "OK"
    BoardAccess board = BoardAccess::Open;
    float dimming = HelpOverlay::usualDimming;
    bool frosted = false;         // the dimmer is white
    bool freezes = false;         // game time stands still until it is answered
    bool answersEarly = false;    // it may be answered during its pause, and is then never shown
    float touchAfter = 0;         // seconds from its showing before the board and the buttons take a touch
    bool keepsSpotlight = false;  // once answered, until the next step or overlay().clear()
    Hook onAsk;                   // from here on it can be answered
    Interlude after = nullptr;
    // Only this operation answers it (Tutorial::call), whatever the hand shows. Nothing in the game calls one.
    std::string_view operation;
    // Played only when an entry starts it, or after the dormant step before it; otherwise passed over.
    bool dormant = false;
    bool waitsForBoard = true;  // its pause starts when the board has come to rest, and it waits for rest again
    // What the level's counters hold from the answer of the step before it (or the start) until its own answer; a tap
    // that the step counts moves the first of them on by one. An OK moves them on as it is pressed.
    std::vector<StageValue> stages;
};

struct Ending {
    float delay = 0;           // from the last answer until the level goes on to its boosters
    bool locksTouch = false;   // the buttons rest for a moment
    bool restartsHint = true;  // otherwise the idle hint waits for the next move
};
inline constexpr Ending delayedEnding{.delay = 0.5f, .locksTouch = true};

// An operation that starts the script again at a step, dropping the step that is pending.
struct Entry {
    std::string_view name;
    std::size_t stage = 0;
};

struct Script {
    std::string_view name;
    std::string_view shownAs;  // the name of what it shows, where that is not its own
    int level = 0;             // 0 for one that something else starts
    bool skippable = false;
    bool declinedByBack = false;  // otherwise the back key does nothing
    Hook onStart;
    std::vector<Step> steps;
    std::vector<Entry> entries;  // nothing in the game calls them
    Ending ending;
    std::vector<StageValue> finalStages;  // once the last step is answered, or it ends otherwise
    // What a step answered by its OK shows fades as it goes; otherwise it goes with the answer, as it always does with
    // an answer on the board.
    bool fades = true;
};

}  // namespace puffmere
