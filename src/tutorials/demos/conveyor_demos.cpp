// Conveyor lines: a glow runs along the belts, the lights blink, and the line moves on by a cell.
#include "tutorials/demos/demos.h"

namespace puffmere::demos {
namespace {

using namespace demo;
using enum Colour;

constexpr std::string_view beltPath = "Prefabs/GamePlay/hook";
constexpr int lightCount = 4;
constexpr float glowStep = 0.1f;
constexpr float afterGlow = 0.5f;
constexpr float blinkStagger = 0.1f;
constexpr float afterBlinks = 0.5f;
constexpr float shiftTime = 0.5f;
constexpr float afterShift = 1.5f;
constexpr float aside = 0.5f;  // of a cell, where the air puffs out

constexpr std::array<std::string_view, 5> columnBelts{"column0", "column1", "column2", "column3", "column4"};
constexpr std::array<std::string_view, 5> rowBelts{"row0", "row1", "row2", "row3", "row4"};
constexpr std::array<std::string_view, lightCount> lamps{"light1", "light2", "light3", "light4"};

// A glow two belts long runs along them, one belt a step.
void glow(std::vector<DemoStep>& steps, const std::vector<std::string_view>& belts) {
    for (std::size_t head = 0; head <= belts.size() + 1; ++head) {
        if (head < belts.size()) steps.emplace_back(SetSprite{.actor = belts[head], .sprite = "petGlow1", .part = ""});
        if (head >= 1 && head - 1 < belts.size()) {
            steps.emplace_back(SetSprite{.actor = belts[head - 1], .sprite = "petGlow2", .part = ""});
        }
        if (head >= 2) steps.emplace_back(SetSprite{.actor = belts[head - 2], .sprite = "pet", .part = ""});
        steps.emplace_back(Wait{head == belts.size() + 1 ? afterGlow : glowStep});
    }
}

void blink(std::vector<DemoStep>& steps, Actor lights) {
    for (const std::string_view lamp : lamps) {
        steps.emplace_back(Attach{lights, lamp, "Prefabs/GamePlay/lightBlinkAnim"});
        steps.emplace_back(Wait{blinkStagger});
    }
    steps.emplace_back(Wait{afterBlinks});
}

}  // namespace

DemoScript conveyor(int side) {
    // The column is driven from above, the row from the right; they cross in the column's second cell.
    const int column = (side - 3) / 2;
    const int row = column + 1;
    const int last = side - 1;
    std::vector<DemoStep> steps{Text{"helpVideo4"}};

    Make columnLights{.actor = "columnLights",
                      .path = "Prefabs/GamePlay/Lighting",
                      .cell = {0, column},
                      .nudge = {0, -0.7f},
                      .fixture = true};
    Make rowLights{.actor = "rowLights",
                   .path = "Prefabs/GamePlay/Lighting",
                   .cell = {row, last},
                   .nudge = {0.7f, 0},
                   .rotation = -90,
                   .fixture = true};
    steps.insert(steps.end(), {columnLights, rowLights});
    for (const Actor lights : {Actor("columnLights"), Actor("rowLights")}) {
        for (std::size_t lamp = 0; lamp + 1 < lamps.size(); ++lamp) {
            steps.emplace_back(SetSprite{lights, "light-enable", lamps.at(lamp)});
        }
    }
    std::vector<std::string_view> down, left;
    for (int cell = 0; cell < side; ++cell) {
        Make belt{
            .actor = columnBelts.at(cell), .path = beltPath, .cell = {cell, column}, .under = true, .fixture = true};
        steps.emplace_back(belt);
        down.push_back(columnBelts.at(cell));
    }
    for (int cell = last; cell >= 0; --cell) {
        Make belt{.actor = rowBelts.at(cell),
                  .path = beltPath,
                  .cell = {row, cell},
                  .rotation = -90,
                  .under = true,
                  .fixture = true};
        steps.emplace_back(belt);
        left.push_back(rowBelts.at(cell));
    }
    steps.insert(steps.end(), {openCurtain(), Wait{0.3f}});

    glow(steps, down);
    glow(steps, left);

    // The air puffs beside the two balloons either side of the crossing as the column moves, and beside the two that
    // follow it along the row as the row moves: four puffs a move, on the page and in the popup alike.
    Cast columnPuffs, rowPuffs;
    for (int cell = 0; cell < side; ++cell) {
        if (cell == row - 1 || cell == row + 1) columnPuffs.actors.push_back(at(cell, column));
        if (cell == column + 1 || cell == column + 2) rowPuffs.actors.push_back(at(row, cell));
    }
    blink(steps, "columnLights");
    steps.insert(
        steps.end(),
        {Effect{.path = "Effects/MachineAir", .at = Cast(columnPuffs), .nudge = {-aside, 0}},
         Effect{.path = "Effects/MachineAir", .at = Cast(columnPuffs), .nudge = {aside, 0}}, Hide{at(last, column)},
         Move{.cast = Cast::within({{0, column}, {last - 1, column}}), .by = {0, 1}, .time = shiftTime},
         Wait{shiftTime}, balloon("intoColumn", Purple, {0, column}), Wait{afterBlinks}});
    blink(steps, "rowLights");
    // The balloon that left the crossing downwards is no longer in the row, and the one that came is.
    steps.insert(steps.end(),
                 {Effect{.path = "Effects/MachineAir", .at = Cast(rowPuffs), .nudge = {0, -aside}},
                  Effect{.path = "Effects/MachineAir", .at = Cast(rowPuffs), .nudge = {0, aside}},
                  Hide{Cast::within({{row, 0}, {row, 0}})},
                  Move{.cast = Cast::within({{row, 1}, {row, last}}), .by = {-1, 0}, .time = shiftTime},
                  Wait{shiftTime}, balloon("intoRow", Purple, {row, last}), Wait{afterShift}, closeCurtain(), Wait{1}});
    // On five cells across the row is 1 1 2 7 7 and the column 6 5 . 6 6; on three, the middle of both.
    constexpr std::array rowColours{'1', '1', '2', '7', '7'};
    constexpr std::array columnColours{'6', '5', '.', '6', '6'};
    const int skipped = (5 - side) / 2;
    std::string grid;
    for (int r = 0; r < side; ++r) {
        if (r > 0) grid += " /";
        for (int c = 0; c < side; ++c) {
            grid += ' ';
            if (r == row)
                grid += rowColours.at(c + skipped);
            else
                grid += c == column ? columnColours.at(r + skipped) : '.';
        }
    }
    return {.rows = side, .columns = side, .grid = std::move(grid), .steps = std::move(steps)};
}

}  // namespace puffmere::demos
