// What the hits on pieces and cells have in common on screen.
#pragma once

#include "board/effects.h"
#include "board/record.h"
#include "board/sounds.h"

namespace puffmere {

// Adds the points, and floats them from the cell.
void scoreAt(const BlockManager* cell, int points, Colour colour = Colour::Any);
// One of the templates in Effects/Hits.
void showHit(std::string_view name, Target at, const TemplateArguments& arguments = {});

// Something that is about to leave the board, lifted in front of the interface: a template in a cell's place, or a
// piece's own look, which it takes over.
Object& standIn(std::string_view path, const BlockManager* cell, const TemplateArguments& arguments = {});
Object& standIn(Piece& piece);
// A hop, and a fall past the bottom of the screen.
void dropOffScreen(Object& copy, float hop, float hopTime, float fallTime);
// 1 or -1: the way from the cell to the middle of the board.
float towardsMiddle(const BlockManager* cell);

// The look gives way in that direction, and bounces back.
void knockBack(Piece& piece, Vec2 offset);
void shakeSideways(Piece& piece);
// A small balloon of a mine or ring trembles, and bursts in that colour. Hiding it is left to `popped`.
void swellAndPop(Object& balloon, Colour colour, Callback popped);

}  // namespace puffmere
