// The spare pieces. Whatever enters the board comes from here, and whatever leaves it comes back.
#pragma once

#include "board/record.h"
#include "level/colour.h"

namespace puffmere {

class PiecePool : public Record {
public:
    // New plain balloons, for building the level: in a cell, in the pool, and in the fixed refill sequence.
    Ref<Piece> GenerateCandy(BlockManager* cell, Colour colour);
    void GenerateGarbaseCandy(Colour colour);
    void GenerateStaticCandy(Colour colour);

    // A plain balloon in the colour bag's next colour, which the caller places.
    Ref<Piece> GetNewCandy();
    // The column's next piece of the fixed sequence, at a position on the board; a spare one when that has run out.
    Ref<Piece> GetNewStaticCandy(Vec2 position, int columnId);

    // Takes back a piece that its cell has released. After the delay the rules see a plain balloon; it stays in
    // sight for another 0.2 s, so that its effects can play out.
    void RecycleThisCandy(Ref<Piece> piece, float delay = 0);

    // Only balloons, specials and boxes change colour, and they then count as balloons in matches. Unless it is
    // `forGarbage`, a spare piece takes the old colour, which keeps the number of each colour as it was.
    void changeCandyColor(Ref<Piece> piece, Colour colour, bool forGarbage = false);
    // A piece has turned from `old` to `colour`, so a spare one turns the other way.
    void exchangeSpare(Colour colour, Colour old);
    // Spreads all seven colours evenly over the pool.
    void resetGarbage();

    PieceList _GarbageList;

private:
    Ref<Piece> make(Colour colour, Ref<Object> parent) const;
    Ref<Piece> takeSpare();
    Routine recycle(Ref<Piece> piece, float delay);

    PieceList _StaticList;
    std::map<int, std::size_t> nextStaticRow_;  // by column
    PieceList leaving_;
};

inline PiecePool& piecePool() { return record<PiecePool>(); }

}  // namespace puffmere
