// Lines and shapes of one colour, and the specials that they leave.
#include "board/effects.h"
#include "tutorials/demos/demos.h"

namespace puffmere::demos {
namespace {

using namespace demo;
using enum Colour;

// Balloons that take no part are shaded to this brightness during the match. A later Dim to 1
// lifts the shade before the special is fired.
constexpr float bystanderShade = fValue(130);
constexpr float look = 1;
constexpr float afterBurst = 1.5f;
// Serves as the wait between the hand's tap and the blast, and also as the second value of the
// Pops that follow a blast on the larger boards.
constexpr float beforeBlast = 0.2f;

// Mark takes cells where the other steps take actors. The order is kept, and the cells are those
// the actors start from, whatever swaps the script makes later.
std::vector<CellPos> cellsOf(const std::vector<Actor>& actors) {
    std::vector<CellPos> cells;
    cells.reserve(actors.size());
    for (const Actor& actor : actors) cells.push_back(actor.cell);
    return cells;
}

// Lets a script be built in two halves with a loop between them, since a loop cannot stand inside
// a braced list. The steps are copied, as the elements of an initializer list are const.
void append(std::vector<DemoStep>& steps, std::initializer_list<DemoStep> more) { steps.insert(steps.end(), more); }

// The balloons of the line that the hand completes, and those that take part.
DemoScript lineOfThree() {
    // Rows count from 0 in the order `grid` lists them, so `dragged` is the 5 at (0,1) and `odd`
    // the 2 at (1,1). The swap turns row 1 from 5 2 5 into 5 5 5. An actor keeps the name of its
    // starting cell, so the Pop must say `dragged` for the middle balloon: at(1, 1) still means
    // the 2.
    const Actor dragged = at(0, 1), odd = at(1, 1);
    return {.rows = 2,
            .columns = 3,
            .grid = ". 5 . / 5 2 5",
            .steps = {Text{"txt_videoHelp1"}, openCurtain(), Wait{look}, Swap{dragged, odd},
                      Pop{{at(1, 0), dragged, at(1, 2)}}, Wait{afterBurst}, closeCurtain(), Wait{look}}};
}

// Four in a row leave a striped balloon, which the hand fires down its column.
DemoScript lineOfFour() {
    // The 6 at (3,2) changes places with the 5 at (2,2), which turns row 2 from 6 6 5 6 2 into 6 6
    // 6 6 2.
    const Actor dragged = at(3, 2), odd = at(2, 2);
    const std::vector<Actor> line{at(2, 0), at(2, 1), dragged, at(2, 3)};
    // Only three of the four balloons pop. `dragged` stays and changes its sprite, so the second
    // half can tap it and fire from it under the same name. The mark shows the row as it stands
    // after the swap, so it takes in (2,2) and not (3,2).
    std::vector<DemoStep> steps{
        Text{"txt_videoHelpMatch41"},
        Mark{"M4", {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        openCurtain(),
        Dim{Cast::allBut({at(2, 0), at(2, 1), at(2, 3), dragged, odd}), bystanderShade},
        Wait{look},
        Swap{dragged, odd},
        Effect{"Effects/Burst", dragged, coloured(Red)},
        Pop{{at(2, 0), at(2, 1), at(2, 3)}},
        SetSprite{dragged, "Candy_6_Stripe_Up"},
        Wait{afterBurst},
        Text{"txt_videoHelpMatch42"},
        Fade{"M4", 0},
        Wait{look},
    };
    // These are the three cells that the Pop emptied. Column 2 is left out because the striped
    // balloon stands there.
    for (const int column : {0, 1, 3}) steps.emplace_back(balloon({}, Purple, {2, column}));
    // The area from (0,2) to (4,2) is the whole of column 2, so the striped balloon goes with the
    // other four.
    append(steps,
           {Dim{Cast::all(), 1}, Wait{look}, Tap{dragged}, Wait{beforeBlast},
            Effect{.path = "Effects/Blasts/Ray", .at = dragged, .arguments = coloured(Red), .rotation = 90},
            Pop{Cast::within({{0, 2}, {4, 2}}), beforeBlast}, Wait{look}, Hide{hand}, closeCurtain(), Wait{look}});
    return {.rows = 5,
            .columns = 5,
            .grid = "1 1 2 1 1 / 2 2 1 2 2 / 6 6 5 6 2 / 4 4 6 4 4 / 5 5 1 5 5",
            .steps = std::move(steps)};
}

// How the L and the T differ: where the moving balloon starts, the rest of the shape and what falls in its place.
struct ShapeBoard {
    // This and `marker` are views of string literals, which last as long as the program. Text put
    // together at run time would be gone before the script used it.
    std::string_view grid;
    std::string_view marker;
    Actor dragged;
    // The four balloons that pop: neither the moving one, which becomes the bomb balloon, nor the
    // one it changes places with.
    std::vector<Actor> rest;
    std::vector<Colour> refills;  // for the cells of `rest`, in its order
    float markerFade;
};

// Whatever is not L gets the T's board, so shape() has to deal with Bomb before it calls this.
ShapeBoard boardOf(Shape shape) {
    if (shape == Shape::L) {
        // The 5 at (3,2) moves up into (2,2). With (0,2) and (1,2) above it and (2,3) and (2,4) to
        // its right, it makes the L.
        return {"1 1 5 1 1 / 2 2 5 2 2 / 3 3 7 5 5 / 4 4 5 4 4 / 5 5 1 5 5",
                "L",
                at(3, 2),
                {at(2, 3), at(2, 4), at(1, 2), at(0, 2)},
                {Purple, Purple, Blue, Orange},
                1};
    }
    // Here the 5 comes down from (1,2) into (2,2), between (2,1) and (2,3) and on top of (3,2) and
    // (4,2).
    return {"1 1 2 1 1 / 2 2 5 2 2 / 3 5 7 5 3 / 4 4 5 4 4 / 5 6 5 6 5",
            "T",
            at(1, 2),
            {at(2, 1), at(2, 3), at(3, 2), at(4, 2)},
            {Purple, Purple, Blue, Blue},
            1.5f};
}

// A bomb balloon in the middle of a small board, tapped, and the board filled again.
DemoScript bomb() {
    // The centre of a board of three by three, so the square blast reaches every cell and the Pop
    // can take the whole cast. The sprite is set before the curtain opens, so the plain 5 of the
    // grid is not seen.
    const Actor bomb = at(1, 1);
    return {.rows = 3,
            .columns = 3,
            .grid = "1 2 4 / 3 5 6 / 4 1 2",
            .steps = {SetSprite{bomb, "Candy_5_Wrapper"}, openCurtain(), Wait{look}, Tap{bomb}, Wait{beforeBlast},
                      Effect{"Effects/Blasts/Square", bomb, coloured(Green)}, Pop{Cast::all()}, Hide{hand},
                      Wait{afterBurst}, closeCurtain(), Wait{look}}};
}

}  // namespace

// Any length other than 4 gives the line of three.
DemoScript line(int length) { return length == 4 ? lineOfFour() : lineOfThree(); }

DemoScript shape(Shape shape) {
    if (shape == Shape::Bomb) return bomb();
    const ShapeBoard board = boardOf(shape);
    // Both boards have the crossing of the shape at (2,2), so the partner need not be part of
    // ShapeBoard.
    const Actor partner = at(2, 2);
    std::vector<CellPos> shapeCells = cellsOf(board.rest);
    // The partner's cell is added, not the dragged balloon's: the mark shows where the shape will
    // stand, and the dragged balloon starts outside it.
    shapeCells.push_back(partner.cell);
    std::vector<Actor> bright = board.rest;
    // Both balloons of the swap stay bright, though the partner is not of the shape's colour.
    bright.insert(bright.end(), {board.dragged, partner});

    std::vector<DemoStep> steps{
        Text{"txt_videoHelpLT1"},
        Mark{board.marker, shapeCells},
        openCurtain(),
        Dim{Cast::allBut(bright), bystanderShade},
        Wait{look},
        Swap{board.dragged, partner},
        Effect{"Effects/Burst", board.dragged, coloured(Green)},
        Pop{Cast(board.rest)},
        SetSprite{board.dragged, "Candy_5_Wrapper"},
        Fade{board.marker, 0, board.markerFade},
        Wait{afterBurst},
        Text{"txt_videoHelpLT2"},
    };
    // The refills pair with `rest` by index. A list of colours that is too short throws from at()
    // instead of reading past its end.
    for (std::size_t index = 0; index < board.rest.size(); ++index) {
        steps.emplace_back(balloon({}, board.refills.at(index), board.rest.at(index).cell));
    }
    append(steps, {Dim{Cast::all(), 1}, Wait{look}, Tap{board.dragged}, Wait{beforeBlast},
                   Effect{"Effects/Blasts/Square", board.dragged, coloured(Green)}, Pop{Cast::all(), beforeBlast},
                   Wait{beforeBlast}, Hide{hand}, closeCurtain(), Wait{look}});
    // A string_view does not turn into a std::string by itself, hence the explicit copy.
    return {.rows = 5, .columns = 5, .grid = std::string(board.grid), .steps = std::move(steps)};
}

DemoScript colourBalloon() {
    // The 7 at (3,2) goes up into the gap of 7 7 5 7 7 and completes row 2. This local name hides
    // the function `balloon`, which is why the loop below calls it as demo::balloon.
    const Actor balloon = at(3, 2), partner = at(2, 2);
    // The numbers are the columns of row 2. There is no refill2, since the colour balloon stands
    // in that column.
    const std::vector<Actor> refills{"refill0", "refill1", "refill3", "refill4"};
    const std::array refillColours{Green, Purple, Purple, Purple};
    std::vector<DemoStep> steps{Text{"txt_videoHelpColor1"}, Mark{"M5", {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}},
                                openCurtain()};
    // The balloons that fall in when the five have gone wait, unseen, where they will show.
    for (std::size_t index = 0; index < refills.size(); ++index) {
        // Indexes 0 and 1 give columns 0 and 1; indexes 2 and 3 skip the middle and give columns 3
        // and 4.
        Make refill = demo::balloon(refills[index], refillColours.at(index),
                                    {2, static_cast<int>(index < 2 ? index : index + 1)});
        refill.hidden = true;
        steps.emplace_back(refill);
    }
    Cast dimmedAtFirst = Cast::allBut({at(2, 0), at(2, 1), at(2, 3), at(2, 4), balloon, partner});
    Cast refillsAndPurple = Cast::ofColours({Purple});
    // The first refill is green, so the choice by purple misses it and it is added by name. The
    // other three are purple and come in by their colour.
    refillsAndPurple.actors = {refills.front()};
    // The order matters in the last part. Each Fly comes before the Pop of the same colour, so the
    // butterflies have balloons to fly to, and the colour balloon is hidden only after the second
    // Fly, since both start from it.
    append(steps, {
                      Dim{dimmedAtFirst, bystanderShade},
                      Wait{look},
                      Swap{balloon, partner},
                      Effect{"Effects/Burst", balloon, coloured(Pink)},
                      Pop{{at(2, 0), at(2, 1), at(2, 3), at(2, 4)}},
                      SetSprite{.actor = balloon, .sprite = "butterflyMain", .colour = Any},
                      Effect{"Effects/ButterflyBlast", balloon},
                      Fade{"M5", 0},
                      Wait{afterBurst},
                      Text{"txt_videoHelpColor2"},
                      Show{Cast::all()},
                      Dim{refillsAndPurple, bystanderShade},
                      Wait{look},
                      Tap{balloon},
                      Wait{beforeBlast},
                      SetSprite{balloon, "Candy_3_Fish_Wrapper"},
                      Wait{look},
                      Text{"txt_videoHelpColor3"},
                      Swap{balloon, partner},
                      Effect{"Effects/RainbowBlast", balloon, coloured(Purple)},
                      Dim{Cast::ofColours({Purple, Green}), 1},
                      Fly{balloon, Cast::ofColours({Purple}), "Effects/ButterflyFlyer", coloured(Purple),
                          "Effects/ButterColorStars"},
                      Wait{look},
                      Pop{Cast::ofColours({Purple})},
                      Effect{"Effects/RainbowBlast", balloon, coloured(Green)},
                      Fly{balloon, Cast::ofColours({Green}), "Effects/ButterflyFlyer", coloured(Green),
                          "Effects/ButterColorStars"},
                      Hide{balloon},
                      Wait{look},
                      Pop{Cast::ofColours({Green})},
                      Wait{look + beforeBlast},
                      Hide{hand},
                      closeCurtain(),
                      Wait{look},
                  });
    return {.rows = 5,
            .columns = 5,
            .grid = "5 1 2 1 1 / 2 2 1 5 2 / 7 7 5 7 7 / 4 4 7 4 4 / 5 5 1 5 3",
            .steps = std::move(steps)};
}

}  // namespace puffmere::demos
