// Turns the piece in a cell into a piece of any kind, with the values that the level has for it.
#pragma once

#include "board/record.h"
#include "level/piece_kind.h"
#include "level/settings/piece_values.h"

namespace puffmere {

struct PieceOptions {
    // Its counter, bonus or direction, in place of the level's next one or the kind's default.
    std::optional<int> value;
    bool fromTop = false;
    // Of a robot that comes from outside the board.
    std::optional<bool> walksUp;
};

class PieceFactory : public Record {
public:
    void setUp(const LevelDocument& document) override;

    // Gives the piece its colour, look and numbers, and enters it in its kind's list. A coloured kind asked for in
    // no colour draws one of the level's. An empty cell stays empty. The piece leaves the lists of its former kind,
    // so walk a copy of those.
    void Generate(BlockManager* cell, PieceSpec spec, PieceOptions options = {});
    void GeneratePlusBlock(BlockManager* cell);
    // Makes the cell's piece a plain balloon of the colour again, out of its kind's list.
    void makePlain(BlockManager* cell, Colour colour);

private:
    TemplateArguments chooseLook(PieceSpec spec, int power, bool walksUp) const;
    void giveNumbers(Piece& piece, const PieceOptions& options);

    PieceValues unused_;  // what is left of the level's lists
};

inline PieceFactory& pieceFactory() { return record<PieceFactory>(); }

}  // namespace puffmere
