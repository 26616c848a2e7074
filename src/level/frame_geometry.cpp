/*
 * Turns the shape of a starting board into the sprites of its border. frameGeometry visits each
 * place once: outlineCell gives a cell either outer corners or straight lines, and outlineGap puts
 * inner corners where cells meet around a gap. Both ask Outline what counts as a cell. A last pass
 * down the columns gathers the gaps at the top.
 */
#include "level/frame_geometry.h"

#include "level/settings/board_layout.h"

namespace puffmere {
namespace {

// Steps to a neighbour. Rows grow downwards while a piece's y grows upwards, so the row is negated
// wherever y is worked out.
constexpr CellPos top{-1, 0};
constexpr CellPos bottom{1, 0};
constexpr CellPos left{0, -1};
constexpr CellPos right{0, 1};

constexpr float lineOffset = 0.4181F;
constexpr float outerOffset = 0.251F;
constexpr float innerOffsetX = 0.2041F;
constexpr float innerOffsetY = 0.206F;

// The corner sprites are drawn for the top left.
constexpr std::string_view lineSprite = "border-1";
constexpr std::string_view longArms = "border-2";
constexpr std::string_view shortArms = "border-3";
constexpr std::string_view longLevelArm = "border-4";
constexpr std::string_view longUprightArm = "border-5";

struct Side {
    CellPos step;
    std::string_view name;
};

constexpr Side sides[] = {{top, "BorderLineT"}, {bottom, "BorderLineB"}, {left, "BorderLineL"}, {right, "BorderLineR"}};

struct Corner {
    CellPos vertical;
    CellPos horizontal;
    std::string_view outerName;
};

constexpr Corner corners[] = {
    {bottom, right, "BorderAngle1"},
    {bottom, left, "BorderAngle2"},
    {top, left, "BorderAngle3"},
    {top, right, "BorderAngle4"},
};

class Outline {
public:
    explicit Outline(const BoardLayout& board) : board_(board) {}

    // A place outside the board is no cell, so a cell's sides on the board's edge are open.
    bool isCell(CellPos pos) const { return board_.contains(pos) && !isGap(board_.at(pos).codeAtStart()); }
    bool isOpen(CellPos pos, CellPos side) const { return isCell(pos) && !isCell(pos + side); }

    // At the end of a run that is one cell wide, two corners share a side, so their arms along it are short. The other
    // arms are long only if the run goes on and has a line for them to meet.
    std::string_view outerSprite(CellPos pos) const {
        const bool flat = isOpen(pos, top) && isOpen(pos, bottom);
        const bool narrow = isOpen(pos, left) && isOpen(pos, right);
        if (flat && narrow) return shortArms;
        if (flat) {
            // outerSprite is asked only about cells with a corner, so a flat cell that is not
            // narrow has just one open end, and `next` is the cell on the other side. At the left
            // end of a one-row strip `next` is open at the top, which gives longLevelArm; with
            // cells above and below `next` it is shortArms.
            const CellPos next = pos + (isOpen(pos, left) ? right : left);
            return isOpen(next, top) || isOpen(next, bottom) ? longLevelArm : shortArms;
        }
        if (narrow) {
            const CellPos next = pos + (isOpen(pos, top) ? bottom : top);
            return isOpen(next, left) || isOpen(next, right) ? longUprightArm : shortArms;
        }
        return longArms;
    }

private:
    const BoardLayout& board_;
};

float along(int steps, float distance) { return static_cast<float>(steps) * distance; }

// A top left piece stays unflipped, and as an outer corner it lands at x = -0.251, y = 0.251. The
// other three mirror it.
FramePiece cornerPiece(CellPos pos, const Corner& corner, std::string_view name, std::string_view sprite, float x,
                       float y) {
    return {.cell = pos,
            .name = name,
            .sprite = sprite,
            .x = along(corner.horizontal.column, x),
            .y = along(-corner.vertical.row, y),
            .flipX = corner.horizontal == right,
            .flipY = corner.vertical == bottom};
}

void outlineCell(const Outline& outline, CellPos pos, FrameGeometry& frame) {
    bool hasCorner = false;
    for (const Corner& corner : corners) {
        if (!outline.isOpen(pos, corner.vertical) || !outline.isOpen(pos, corner.horizontal)) continue;
        frame.outerCorners.push_back(
            cornerPiece(pos, corner, corner.outerName, outline.outerSprite(pos), outerOffset, outerOffset));
        hasCorner = true;
    }
    // Once a cell has a corner, each of its open sides is part of one, so lines would cover the
    // same sides twice.
    if (hasCorner) return;  // the corners' arms stand in for the cell's lines

    for (const Side& side : sides) {
        if (!outline.isOpen(pos, side.step)) continue;
        frame.lines.push_back({.cell = pos,
                               .name = side.name,
                               .sprite = lineSprite,
                               .x = along(side.step.column, lineOffset),
                               .y = along(-side.step.row, lineOffset),
                               .upright = side.step.column != 0});
    }
}

void outlineGap(const Outline& outline, CellPos pos, FrameGeometry& frame) {
    for (const Corner& corner : corners) {
        // A gap with cells on all four sides gets four inner corners, and one with a cell on a
        // single side gets none.
        if (outline.isCell(pos + corner.vertical) && outline.isCell(pos + corner.horizontal)) {
            frame.innerCorners.push_back(
                cornerPiece(pos, corner, "BorderAngle", shortArms, innerOffsetX, innerOffsetY));
        }
    }
}

}  // namespace

FrameGeometry frameGeometry(const BoardLayout& board) {
    const Outline outline(board);
    FrameGeometry frame;
    for (std::size_t index = 0; index < board.cells.size(); ++index) {
        const CellPos pos = board.posOf(index);
        if (outline.isCell(pos)) {
            outlineCell(outline, pos, frame);
        } else {
            outlineGap(outline, pos, frame);
        }
    }
    for (int column = 0; column < board.columns; ++column) {
        // Stops at the first cell or below the last row, so a column of nothing but gaps goes in
        // whole.
        for (CellPos pos{0, column}; board.contains(pos) && !outline.isCell(pos); ++pos.row)
            frame.topGaps.push_back(pos);
    }
    return frame;
}

}  // namespace puffmere
