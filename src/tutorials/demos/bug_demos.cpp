// Two matches catch a bug: the first beside it, the second below.
#include "board/effects.h"
#include "tutorials/demos/demos.h"

namespace puffmere::demos {
namespace {

using namespace demo;
using enum Colour;

// The first swap trades the 7 at row 1, column 3 with the 5 beneath it, so column 3 reads 7 7 7
// from row 2 down. The dot at row 2, column 2 leaves the cell free for the bug.
constexpr std::string_view board = "6 1 4 6 3 / 5 2 6 7 6 / 2 1 . 5 3 / 6 6 4 7 1 / 1 5 7 7 2";
constexpr CellPos bugCell{2, 2};
constexpr CellPos devilLanding{4, 1};

constexpr float firstDelay = 1.4f;
constexpr float beat = 1;
constexpr float afterRefill = 0.3f;
constexpr float beforeSecondBurst = 0.5f;
constexpr float bystanderShade = fValue(130);
// Steps count in cells and the player draws a cell 0.8 units wide, so this comes to 0.625 cells,
// or half a unit.
constexpr float knock = 0.5f / 0.8f;  // in cells
constexpr float knockTime = 0.2f;
constexpr float bounceTime = 0.5f;
constexpr float hopTime = 0.5f;

// The first match forms in the bug's column of pink, beside it; the second in the row below, of red.
const Actor firstDragged = at(1, 3);
// The cells where the first match forms. As an actor, at(2, 3) is the odd balloon that starts
// there, since a grid balloon keeps the key of its starting cell after a swap.
const std::vector<Actor> firstLine{at(2, 3), at(3, 3), at(4, 3)};
const std::vector<Actor> secondLine{at(3, 0), at(3, 1), "refill1"};

}  // namespace

// Both bugs share the board and the two matches. The devil differs in that it hops away between
// them, leaving a stone, so the second match reaches the stone from below and the devil from
// above.
DemoScript bug(Bug bug) {
    const bool devil = bug == Bug::Devil;
    std::vector<DemoStep> steps{Text{devil ? "txt_negBugHelpVideo1" : "txt_posBugHelpVideo1"}};
    // The stone is made first, so that the devil hops off over it.
    if (devil)
        steps.emplace_back(Make{.actor = "stone",
                                .path = "Tutorials/Tile",
                                .cell = bugCell,
                                .arguments = {{"sprite", "DoubleStoneBlock"}},
                                .hidden = true});
    steps.emplace_back(
        Make{.actor = "bug", .path = devil ? "Prefabs/Popups/Devil" : "Prefabs/Popups/Angle", .cell = bugCell});
    if (devil) steps.emplace_back(Play{"bug", "ReadytoFly"});
    std::vector<Actor> bright = firstLine;
    bright.insert(bright.end(), {firstDragged, "bug"});
    // The two moves are started together and the delay puts the return after the knock. The player
    // rounds 0.625 to a whole cell each way, so the bug's column goes 2, 1, 2 and ends where it
    // began.
    steps.insert(
        steps.end(),
        {
            Dim{Cast::allBut(bright), bystanderShade},
            Mark{"F", {{2, 3}, {3, 3}, {4, 3}}},
            openCurtain(),
            Wait{beat},
            Swap{firstDragged, at(2, 3)},
            Play{.actor = "bug", .clip = "hit", .thenBack = true},
            Stage{"bug", 1},
            Move{.cast = "bug", .by = {-knock, 0}, .time = knockTime},
            Move{.cast = "bug", .by = {knock, 0}, .time = bounceTime, .ease = Ease::OutBounce, .delay = knockTime},
            Pop{{firstDragged, at(3, 3), at(4, 3)}},
            Wait{beat},
            Fade{"F", 0},
        });
    // The devil jumps onto a balloon, which it takes the place of, and leaves a stone behind.
    if (devil) {
        // The balloon is hidden and not popped, so no burst shows and its actor can still be
        // found. The landing cell lies right under at(3, 1), which belongs to the second match.
        steps.insert(steps.end(), {Show{"stone"}, Hide{at(devilLanding.row, devilLanding.column)},
                                   Move{.cast = "bug", .to = devilLanding, .time = hopTime}});
    }
    steps.insert(steps.end(), {closeCurtain(), Wait{beat}});
    const std::array refills{Yellow, Red, Blue};
    // The popped line left column 3 empty from row 2 to row 4. The red refill1 lands in row 3, one
    // step right of where the second line needs it.
    for (std::size_t index = 0; index < refills.size(); ++index) {
        steps.emplace_back(balloon(std::array<Actor, 3>{"refill0", "refill1", "refill2"}.at(index), refills.at(index),
                                   firstLine.at(index).cell));
    }
    // Dim with 1 brings back the full tint of the bystanders. The swap puts refill1 in column 2,
    // next to the two reds of row 3.
    steps.insert(steps.end(), {Dim{Cast::all(), 1}, Mark{"F2", {{3, 0}, {3, 1}, {3, 2}}}, openCurtain(),
                               Wait{afterRefill}, Swap{"refill1", at(3, 2)}, Wait{beforeSecondBurst},
                               Pop{Cast(secondLine)}, Hide{hand}, Fade{"F2", 0}});
    if (devil) {
        // The path is in stage units from the bug's place, with y upwards: the devil rises by 0.6,
        // then drops out of view.
        steps.insert(steps.end(), {SetSprite{.actor = "stone", .sprite = "SingleStoneBlock", .part = ""},
                                   Effect{"Effects/Hits/Stone", "stone"},
                                   Leave{.actor = "bug",
                                         .flier = "Prefabs/GamePlay/DevilSmall",
                                         .path = {{0, 0.6f}, {0, -14}},
                                         .time = 1.9f,
                                         .ease = Ease::InCubic,
                                         .swell = 1.3f}});
    } else {
        steps.emplace_back(Leave{.actor = "bug",
                                 .flier = "Prefabs/GamePlay/AngleSmall",
                                 .path = {{0, 3}, {-14, 14}},
                                 .time = 4,
                                 .ease = Ease::OutSine});
    }
    steps.insert(steps.end(), {Wait{beat}, closeCurtain(), Wait{beat}});
    return {.rows = 5, .columns = 5, .grid = std::string(board), .steps = std::move(steps), .firstDelay = firstDelay};
}

}  // namespace puffmere::demos
