// What the designer does to the board of a draft with the mouse and the Block window's buttons.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/level_draft.h"

namespace puffmere::editor {

inline constexpr int largestBoardSide = 9;
// The palette entry that places and frees teleport cells instead of painting.
inline constexpr int teleportTool = 53;

// Each says why it changed nothing, or nothing when it did its work.
std::optional<std::string> addRow(LevelDraft& draft);
std::optional<std::string> addColumn(LevelDraft& draft);
// Sticks that touch the removed cells go, and teleport slots of removed cells are freed.
std::optional<std::string> removeRow(LevelDraft& draft);
std::optional<std::string> removeColumn(LevelDraft& draft);

// Frees the slot of a teleport cell, or gives the cell the first free slot.
void toggleTeleport(LevelDraft& draft, CellPos cell);
// The slot of a cell counted from 1, as the board shows it; 0 when it is no teleport cell.
int teleportNumber(const LevelDraft& draft, CellPos cell);

// A stick from `cell` to the cell below (Axis::Row) or to its right (Axis::Column). The same kind of stick there is
// taken away; another kind is replaced.
std::optional<std::string> toggleStick(LevelDraft& draft, CellPos cell, Axis axis, bool breakable, int breakCount);
// The stick that starts at `cell` along `axis`, if any.
const Stick* stickAt(const LevelDraft& draft, CellPos cell, Axis axis);

// The Block window's "Reset": a new 9 x 9 board with the level's general settings set back. The author, the bosses'
// values, the surprise lists of the bugs, spiders and counter objects, the colour counts and what the Reset does not
// name stay.
void resetLevel(LevelDraft& draft);

// The objective window's "Reset": no objective, bird, ring, order or colour window; a score target of 1000.
void resetObjectives(LevelDraft& draft);

// One cell of a bird's cage as the board shows it: the piece of the bird's picture, counted from 1.
struct CagePiece {
    CellPos cell;
    int piece = 0;
    bool mirrored = false;
};
// The cells of a bird in piece order, as far as they lie on the board, so a cage cut by the edge numbers its pieces
// anew. Nothing when its texts are no numbers or its outline is none of the catalogue's.
std::vector<CagePiece> birdPieces(const LevelDraft& draft, const Cage& bird);
// The cells that a ring covers on the board; none when it cannot be placed.
std::vector<CellPos> ringCells(const LevelDraft& draft, const Cage& ring);

// The designer typed a bird's or a ring's shape: it becomes an outline of that number.
void setCageShape(Cage& cage, const std::string& shape);
// Birds whose outline cannot be mirrored lose their mirror flag, as the bird window's redraw shows them.
void settleBirdFlips(LevelDraft& draft);
// The bird window's "Reset": fifteen empty places as outlines; the mirror flags and whether the level has birds,
// and whether they are an objective, stay.
void resetBirds(LevelDraft& draft);
// The ring window's "Reset": fifteen empty rings; whether the level uses rings stays.
void resetRings(LevelDraft& draft);
// The moving-object window's "Reset": neither side lets robots in, none moves up, the exit columns are empty. The
// per-kind rows and the ids of the robots moving up stay.
void resetMovingObjects(LevelDraft& draft);

// The candy window's "Reset": no piece on the board, the level's counters at "0", no surprise power and nothing from
// the top. The eggs' add-move values and every other window's lists stay.
void resetCandyLayer(LevelDraft& draft);

// The rows of the from-top list: the kind each shows, where it stands in the scrolled page, and its picture. The
// other kinds have no row.
struct FromTopLine {
    std::size_t kind;
    float y;
    std::string icon;
};
std::vector<FromTopLine> fromTopLines();

// A new level, as the editor starts it when there is no file.
LevelDraft newLevel();

}  // namespace puffmere::editor
