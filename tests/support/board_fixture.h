// Opens a level in the real game from a few lines of text, and plays it.
//
//     openBoard(R"(1  2  1  1
//                  3| .  #  X
//                  35 4:43 _ 5)", tag("NoOfMoves", "10"));
//     swipe(0, 0, 0, 1);
//     settle();
//
// Rows end with a line break or "/". A cell is a piece code (1 to 7 are the colours) and, after ":", a cell code.
//     .  any colour        1|  1-  1*  a vertical stripe, a horizontal one and a wrapper of that colour
//     _  an empty cell     ~  an open gap     #  a closed gap     X  four layers of stone, with no piece
// The settings are elements of a level document; level/level_text.h has the defaults (25 moves, a score out of reach).
#pragma once

#include <span>

#include "board/model/grid.h"
#include "level/level_text.h"
#include "support/test.h"

namespace puffmere {

// A level without a tutorial.
inline constexpr int testLevelNo = 600;

std::string boardText(std::string_view picture, std::string_view settings = {});

// Plays the intro, and returns when the board takes input. Lines of three burst, and a board without a move shuffles.
void openLevel(std::string document, int levelNo = testLevelNo);
void openBoard(std::string_view picture, std::string_view settings = {});

// Stops before the intro, with the board exactly as drawn, for tests that call the records themselves. The input is
// closed and no cascade ends a move, until an action calls setVarBeforeMove.
void buildLevel(std::string document, int levelNo = testLevelNo);
void buildBoard(std::string_view picture, std::string_view settings = {});

// The player's swap, without the touches. It returns at once.
void swipe(int row, int column, int toRow, int toColumn);

// Runs until the board takes input and its pieces have landed, or the level has its result; then checks the board.
void settle();
// Runs a routine to its end.
void finish(Routine routine);
// Fails the test for each fault that checkBoard finds.
void expectSoundBoard();

inline BlockManager* cellAt(int row, int column) { return grid().at(row, column); }
inline Ref<Piece> pieceAt(int row, int column) { return grid().at(row, column)->_Candy; }

// Takes the pieces off these cells as a match would, without any effect, and lists the cells for the cascade.
void clearCells(std::span<const CellPos> cells);
inline void clearCells(std::initializer_list<CellPos> cells) { clearCells(std::span(cells.begin(), cells.size())); }

// The setting of a wall between two cells that takes that many hits; 0 for one that nothing breaks.
std::string wall(CellPos a, CellPos b, int hits = 0);

// The board in the notation above, rows joined by "/". Other kinds show as "k" and their number.
std::string boardPicture();

}  // namespace puffmere
