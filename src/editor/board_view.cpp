// The board view of the level editor: the cells, their pieces and what lies over them, drawn from the draft.
#include "editor/level_editor.h"

#include <fmt/format.h>

#include <numbers>

#include "editor/board_edits.h"
#include "editor/palette.h"
#include "editor/pictures.h"
#include "level/bird_shapes.h"
#include "prelude/parse.h"

namespace puffmere::editor {
namespace {

using gui::Area;

constexpr Area boardArea{24, 100, 206, 180};  // the row numbers stand to its left

// The board view: cells as squares, in rows going down.
float cellSide(const CodeGrid& grid, Area view = boardArea) {
    // Cells are square, so the tighter direction decides. A 9 x 9 grid in boardArea gets the
    // smaller of 206 / 9 and 180 / 9, which is 20, and 26 units stay free at the right.
    return std::min(view.width / float(grid.columns), view.height / float(grid.rows));
}

Area cellArea(const CodeGrid& grid, CellPos cell, Area view = boardArea) {
    const float side = cellSide(grid, view);
    // With side 20 in boardArea, row 2, column 3 starts at x 24 + 60 = 84 and y 100 + 40 = 140.
    return {view.x + side * float(cell.column), view.y + side * float(cell.row), side, side};
}

// The numbers of the rows down the left of a board view, or of the columns along its top.
void addNumbers(std::vector<gui::Box>& boxes, const CodeGrid& grid, Area view, Axis axis) {
    // The numbers lie outside the view, so whoever places a view must leave this much room beside
    // it. They count from 0, as cell positions do.
    constexpr float strip = 14;
    const float side = cellSide(grid, view);
    const int count = axis == Axis::Row ? grid.rows : grid.columns;
    for (int at = 0; at < count; ++at) {
        const Area cell = cellArea(grid, axis == Axis::Row ? CellPos{at, 0} : CellPos{0, at}, view);
        boxes.push_back(
            {axis == Axis::Row ? Area{view.x - strip, cell.y, strip, side} : Area{cell.x, view.y - strip, side, strip},
             0, std::to_string(at), 0xffffffff});
    }
}

// Code 0 stands for no piece, and its empty text keeps zeros off the empty cells.
std::string pieceText(int code) { return code == 0 ? "" : std::to_string(code); }

}  // namespace

void LevelEditor::drawBoard() {
    // Leaves before the draft is read, so no cell can be pressed during loading either.
    if (loading_) {
        gui::label({boardArea.x, boardArea.y, 200, 20}, "Loading ...");
        return;
    }
    // The same side that places the cells turns a press back into a cell; if the two differed,
    // presses would land on the wrong one.
    const float side = cellSide(draft_.cells);
    std::vector<gui::Box> boxes = boardBoxes(boardArea, draft_.birds, draft_.rings);
    addNumbers(boxes, draft_.cells, boardArea, Axis::Row);
    if (const std::optional<Vec2> at = gui::board(boardArea, boxes)) {
        // The press is taken as measured from the view's corner: at side 20, x 65 and y 41 give
        // row 2, column 3.
        const CellPos cell{int(at->y / side), int(at->x / side)};
        // The view can be larger than the grid. At side 20, a press at x 190 gives column 9, which
        // a board of nine columns does not have.
        if (draft_.cells.contains(cell.row, cell.column)) touch(cell);
    }
}

// Everything but the cages is drawn from the draft as it stands, so a moved, removed or reset placement shows at once.
std::vector<gui::Box> LevelEditor::boardBoxes(Area view, const std::vector<Cage>& birds,
                                              const std::vector<Cage>& rings) const {
    const CodeGrid& cells = draft_.cells;
    // Boxes are listed from the bottom up: the cell, its piece, the teleport number and the
    // sticks, then gummies, areas, rings and birds.
    std::vector<gui::Box> boxes;
    const float side = cellSide(cells, view);
    for (int row = 0; row < cells.rows; ++row) {
        for (int column = 0; column < cells.columns; ++column) {
            const Area area = cellArea(cells, {row, column}, view);
            // A code that has a picture shows it; the others show their number.
            const int code = cells.at(row, column);
            const std::string cellSprite = cellPicture(code);
            // Half a unit off each side leaves a gap of one unit between neighbouring cells.
            boxes.push_back({.area = {area.x + 0.5f, area.y + 0.5f, area.width - 1, area.height - 1},
                             .colour = cellColour(code),
                             .text = cellSprite.empty() ? std::to_string(code) : "",
                             .textColour = 0x40404080,
                             .sprite = cellSprite});
            const int piece = draft_.pieces.at(row, column);
            const std::string pieceSprite = piecePicture(piece);
            // A shade of 0 also selects the dark text below; white text is for pieces with a
            // coloured box.
            const std::uint32_t shade = pieceSprite.empty() ? pieceColour(piece) : 0;
            // At side 20 a numbered piece is inset by 5 and is 10 wide, while a picture is inset
            // by 2.5 and is 15 wide.
            const float inset = pieceSprite.empty() ? side / 4 : side / 8;
            boxes.push_back({.area = {area.x + inset, area.y + inset, side - 2 * inset, side - 2 * inset},
                             .colour = shade,
                             .text = pieceSprite.empty() ? pieceText(piece) : "",
                             .textColour = shade ? 0xffffffffu : 0x000000ffu,
                             .sprite = pieceSprite});
            // Teleport numbers start at 1, so 0 can end the test here.
            if (const int teleport = teleportNumber(draft_, {row, column})) {
                boxes.push_back({{area.x + 1, area.y + 1, side / 2.5f, side / 2.5f},
                                 0x6040c0ff,
                                 std::to_string(teleport),
                                 0xffffffff});
            }
            // A stick is drawn from its first cell alone. The bar is 4 thick and lies across the
            // shared edge, 2 on either side: with side 20 and a cell at y 100, it runs from 118 to
            // 122.
            for (const Axis axis : {Axis::Row, Axis::Column}) {
                const Stick* stick = stickAt(draft_, {row, column}, axis);
                if (!stick) continue;
                const std::uint32_t colour = stick->breakable ? 0xe08020ff : 0x603010ff;
                boxes.push_back({axis == Axis::Row ? Area{area.x, area.y + side - 2, side, 4}
                                                   : Area{area.x + side - 2, area.y, 4, side},
                                 colour, ""});
            }
        }
    }
    // The gummies and positive areas as they stand in their lists; what cannot be placed is not drawn.
    const auto mark = [&](const PlacementRow& place, int rows, int columns, std::uint32_t colour) {
        const std::optional<int> row = parseInt(place[0]), column = parseInt(place[1]);
        if (!row || !column || rows < 1 || columns < 1 || !cells.contains(*row, *column)) return;
        // Both are one past the last cell and are cut at the board. Three columns from column 7 of
        // nine end at 9, so the mark is two cells wide.
        const int lastRow = std::min(*row + rows, cells.rows), lastColumn = std::min(*column + columns, cells.columns);
        const Area first = cellArea(cells, {*row, *column}, view);
        boxes.push_back(
            {{first.x, first.y, side * float(lastColumn - *column), side * float(lastRow - *row)}, colour, ""});
    };
    for (const PlacementRow& gummy : draft_.gummies.rows) {
        // Shape 1 covers 2 rows by 2 columns, shape 2 covers 3 by 2 and shape 3 covers 3 by 3.
        // Text that is no number becomes 0 and is passed over.
        const int shape = parseInt(gummy[2]).value_or(0);
        if (shape >= 1 && shape <= 3) mark(gummy, shape == 1 ? 2 : 3, shape == 3 ? 3 : 2, 0x40c04060);
    }
    // An area stores its columns before its rows, while mark takes rows first, hence index 3
    // before index 2.
    for (const PlacementRow& area : draft_.areas.rows)
        mark(area, parseInt(area[3]).value_or(0), parseInt(area[2]).value_or(0), 0xe0c02050);
    // A ring shows its balloons round the cells that it covers, as many as the game's ring of that number holds.
    if (draft_.ringsUsed) {
        constexpr std::array ringBalloons{6, 11, 9};
        for (const Cage& ring : rings) {
            const std::vector<CellPos> covered = ringCells(draft_, ring);
            const int number = parseInt(ring.sizeRows).value_or(0);
            // The number indexes the table above, so it must be 1 to 3. A plain ring of four rows
            // covers cells but has no entry and is not drawn.
            if (covered.empty() || number < 1 || number > int(ringBalloons.size())) continue;
            CellPos low = covered.front(), high = covered.front();
            for (const CellPos cell : covered) {
                boxes.push_back({cellArea(cells, cell, view), 0x2080e040, ""});
                low = {std::min(low.row, cell.row), std::min(low.column, cell.column)};
                high = {std::max(high.row, cell.row), std::max(high.column, cell.column)};
            }
            const Area first = cellArea(cells, low, view);
            // `high` is itself a covered cell, so one is added: rows 2 to 3 make two rows.
            const Vec2 size{side * float(high.column - low.column + 1), side * float(high.row - low.row + 1)};
            const Vec2 centre = Vec2(first.x, first.y) + size / 2.f;
            const float balloon = std::min(size.x, size.y) * 0.28f;
            const int count = ringBalloons[std::size_t(number - 1)];
            for (int each = 0; each < count; ++each) {
                // The first balloon stands at the top and the rest follow clockwise, as y grows
                // downwards. Six balloons are 60 degrees apart.
                const float turn = 2 * std::numbers::pi_v<float> * float(each) / float(count);
                // The path is an ellipse when the box is not square. Along the shorter side 0.36
                // plus half of 0.28 makes 0.5, so the balloons just touch the box's edge. Half a
                // balloon is taken off to get from its centre to its corner.
                const Vec2 at = centre + 0.36f * size * Vec2(std::sin(turn), -std::cos(turn)) - balloon / 2;
                boxes.push_back(
                    {.area = {at.x, at.y, balloon, balloon}, .sprite = each % 2 == 0 ? "bunch-pink" : "bunch-sky"});
            }
        }
    }
    if (draft_.objective(Objective::Birds)) {
        for (const Cage& bird : birds) {
            // The bird's picture is cut into the cells of its box, an outline's or a plain size's; a size that names
            // no bird shows its piece numbers.
            const std::optional<int> shape = parseInt(bird.sizeRows), columns = parseInt(bird.sizeColumns);
            const std::optional<int> top = parseInt(bird.row), left = parseInt(bird.column);
            // Also guards the values read through `shape`, `top` and `left` further down.
            const bool pictured = shape && columns && isBirdShape(*shape) && top && left;
            CellPos box{1, 1};
            if (pictured && bird.custom) {
                // The largest offset plus one gives the box's size. It is taken from the whole
                // outline, not from the cells left on the board, so a bird cut by the edge keeps
                // its picture's scale.
                for (const BirdShape::Cell& cell : birdShape(*shape).cells)
                    box = {std::max(box.row, cell.offset.row + 1), std::max(box.column, cell.offset.column + 1)};
            } else if (pictured) {
                // At least 1, because the picture's parts are divided by these numbers.
                box = {std::max(*shape, 1), std::max(*columns, 1)};
            }
            for (const CagePiece& piece : birdPieces(draft_, bird)) {
                const Area area = cellArea(cells, piece.cell, view);
                gui::Box shown{.area = {area.x + 2, area.y + 2, area.width - 4, area.height - 4},
                               .colour = 0xf0d04090,
                               .text = fmt::format("{}{}", piece.mirrored ? "<" : "", piece.piece),
                               .textColour = 0x402000ff};
                if (pictured) {
                    // The place in the picture comes from the distance to the anchor, since piece
                    // numbers shift when the edge cuts the bird.
                    const float row = float(piece.cell.row - *top), column = float(piece.cell.column - *left);
                    // A mirrored piece takes its part from the opposite column. In a box three
                    // wide, column 0 reads from 3 - 0 - 1 = 2, the stretch from 2/3 to 1.
                    const float from = piece.mirrored ? float(box.column) - column - 1 : column;
                    shown.text.clear();
                    shown.sprite = fmt::format("princess{}", *shape);
                    shown.mirrored = piece.mirrored;
                    shown.part = {from / float(box.column), row / float(box.row), (from + 1) / float(box.column),
                                  (row + 1) / float(box.row)};
                }
                boxes.push_back(std::move(shown));
            }
        }
    }
    return boxes;
}

void LevelEditor::innerGrid(Area view) const {
    // cellSide divides by both counts, so an empty grid must not get that far.
    if (draft_.cells.rows < 1 || draft_.cells.columns < 1) return;
    // Beside the bird and ring windows, their cages as last checked.
    const bool cageWindow = screen_ == Screen::Birds || screen_ == Screen::Rings;
    std::vector<gui::Box> boxes =
        boardBoxes(view, cageWindow ? checkedBirds_ : draft_.birds, cageWindow ? checkedRings_ : draft_.rings);
    // Columns are numbered here as well, so the view needs free room above it and not just to its
    // left.
    addNumbers(boxes, draft_.cells, view, Axis::Column);
    addNumbers(boxes, draft_.cells, view, Axis::Row);
    gui::board(view, boxes);  // the copy takes no presses
}

}  // namespace puffmere::editor
