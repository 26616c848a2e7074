// Turns pieces into special balloons. A special is never made from nothing: it is a piece changed in its place.
#pragma once

#include "board/matching/runs.h"
#include "level/power_type.h"
#include "level/weighted_list.h"

namespace puffmere {

// Throws for a kind that is no special.
PowerType powerTypeOf(PieceKind kind);
PowerType randomStripe();
// One of a level's list; without one, a stripe, wrapper or butterfly, each as likely as the others.
PowerType randomPower(const WeightedList<PowerType>& chances = {});

struct PowerOptions {
    bool downgrade = false;        // the piece is counted and its cell hit, as in a match
    bool generatedByMove = false;  // it is seen to change
    bool onFireEffect = false;     // in disco mode, a fireball changes it
    Colour candyNo = Colour::Any;  // a colour to give it first
    Runs MatchBlockList;
    bool isSwaped = false;  // the player's own swap made it, which earns tournament points
};

class Specials : public Record {
public:
    // Done in the frame in which it starts, unless a fireball flies.
    Routine AddPowerEffectToCandy(BlockManager* Block, PowerType type, PowerOptions options = {});
    // The same at once, with no count and no show: for specials that the level places or that come from the top.
    void placeSpecial(BlockManager* cell, PieceKind kind, Colour colour = Colour::Any);
    // Makes the special that a match has earned, of the cell's piece or else of the first plain one of its runs. The
    // runs are settled before it returns, holding exactly the cells to destroy; the routine that it returns shows the
    // special.
    Routine AddPowerEffectToProperCandy(BlockManager* blockItem, PowerType type, Runs& MatchBlockList, bool isSwaped);
    // Only makes wrappers.
    void AddPowerEffectToObject(Ref<Piece> Candy, PowerType type);

    // Watches a falling piece, and makes it a plus when it passes a plus cell.
    Routine makingPlus(Ref<Piece> piece, BlockManager* targetBlock);
    // Starts makingPlus for a piece that has a plus cell on its way, and nothing for the rest: most boards have none.
    void watchForPlus(Ref<Piece> piece, BlockManager* targetBlock);

    void beforeMove() override { plusPowerGeneratedBlocks.clear(); }
    void beforeStep() override { powerGenerated = false; }

    bool powerGenerated = false;      // a special has been heard in this step, and further ones are made silently
    bool plusPowerGenerated = false;  // a plus cell has acted; the end of the move gives it time and clears this

private:
    void transform(Ref<Piece> piece, PowerType type);
    void ConvertToPlusPower(Ref<Piece> Candy, BlockManager* powerBlock);
    void GeneratePlusPower(Ref<Piece> Candy) { transform(std::move(Candy), PowerType::Plus); }

    CellList plusPowerGeneratedBlocks;  // each acts once a move
};

inline Specials& specials() { return record<Specials>(); }

// Points for the blast tournament, shown at the cell, if the tournament counts this level.
void awardTournamentPoints(float points, const BlockManager* cell);

}  // namespace puffmere
