/*
 * Sends a ripple along the two lines that lie on either side of a cell: a routine steps outwards
 * and nudges the pieces it meets, and each then swings back by itself. The cells are looked up
 * step by step, so a board that changes meanwhile is met as it is at that moment.
 */
#include "board/destruction/waves.h"

#include "board/destruction/blasts.h"
#include "board/model/grid.h"

namespace puffmere {
namespace {

constexpr float stepTime = 0.03f;
constexpr float movepos = 0.15f;
constexpr float animTime = 0.5f;
constexpr float returnTime = 0.4f;
constexpr float scaleTime = 1;
constexpr Vec2 punch{0.8f};

// A bob counts as travel, so whatever sends the piece to another cell ends it.
void bob(BlockManager* cell, Vec2 direction) {
    if (!cell || !cell->_Candy || !cell->isMatchable() || hasTween(cell->_Candy)) return;
    Piece& piece = *cell->_Candy;
    moveTo(piece, cell->position() + direction * movepos, animTime)
        .ease(Ease::InBack)
        .named(Piece::travel)
        .then(&piece, [&piece, cell] {
            if (cell->_Candy.get() != &piece) return;
            moveTo(piece, cell->position(), returnTime).ease(Ease::Linear).named(Piece::travel);
        });
    punchScale(piece, punch, scaleTime);
}

Routine wave(CellPos origin, Axis axis, int distance, float delay) {
    const bool isRow = axis == Axis::Row;
    const int steps = isRow ? grid().TotalRowCount : grid().TotalColumnCount;
    co_await seconds(delay);
    for (int step = 0; step < steps; ++step) {
        co_await seconds(stepTime);
        // At step 0 both values are the same cell; the second bob finds the first one's tween and
        // does nothing.
        for (const int along : {-step, step}) {
            for (const int side : {1, -1}) {
                // Row numbers grow downwards, so side 1 is the row below and is pushed towards
                // negative y.
                const CellPos offset = isRow ? CellPos{side * distance, along} : CellPos{along, side * distance};
                bob(grid().find(origin + offset), isRow ? Vec2(0, -side) : Vec2(side, 0));
            }
        }
    }
}

}  // namespace

void waveEffect(BlockManager* b, Axis axis, int distance, float delay) {
    blasts().start(wave(b->pos(), axis, distance, delay));
}

}  // namespace puffmere
