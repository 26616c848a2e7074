// The level's schedule of special pieces from the top. An entry that falls due is queued, and a new piece takes its
// kind.
#pragma once

#include "board/record.h"
#include "level/colour.h"
#include "level/settings/from_top_settings.h"

namespace puffmere {

class TopSchedule : public Record {
public:
    void setUp(const LevelDocument& document) override;
    void onActionClosed() override;

    // Queues what is due in the move about to be played: when the new board has settled, and after every counted move.
    void queueDueEntries();
    // After those, at the end of a move: the bags that left come first, and a board without a bag gets one.
    void queueCandyBags();
    // A bag has left through the bottom, and is to come back.
    void returnCandyBag(Colour colour);
    // Queues the shells that are due at this depth of a move's cascade.
    void queueShells(int continuesMatches);

    // The cell's piece has just entered from the top. What it becomes is chosen once every piece of the step has its
    // cell, so that what the level sends lands where it is seen.
    void pieceEntered(BlockManager* cell);
    // Every piece of the step has its cell: those that entered take what is due, and nothing that arrived in this
    // action completes a line.
    void landArrivals();
    // What the level has sent in this action: it joins no line in the cascade that brings it, so that it is seen.
    const PieceList& arrivals() const { return arrivals_; }

private:
    std::optional<std::size_t> entryOf(FromTopId id) const;
    NumberSeries* counterOf(FromTopId id);
    void putFirst(std::size_t entry);
    bool favourIngredient(int column);
    bool mayEnter(FromTopId id, const BlockManager* cell, bool ingredientMayEnter) const;
    void FromTopCandySelection(BlockManager* cell);
    bool deliver(FromTopEntry& entry, BlockManager* cell);
    void findBursting();
    bool threatened(PieceKind kind, const BlockManager* cell) const;
    bool keepOutOfLines(BlockManager* cell, bool enteredThisStep);

    std::vector<FromTopEntry> entries_;  // never reordered: the queue holds positions in it
    std::vector<FromTopCounter> topCounter;
    WorkList<std::size_t> fromTopIdToFall;
    WorkList<FromTopId> doneFromTopForMove;
    WorkList<FromTopId> shellsAdded_;
    std::vector<Colour> generateBunchCandyNo;  // owed to a run of one colour
    std::vector<FromTopId> candyBagToBringForceFully;
    PieceList entering_;  // entered in this step, and given nothing yet
    PieceList arrivals_;  // delivered in this action
    CellList bursting_;   // the cells of the lines that this step completes
    CellList firing_;     // the specials that fire as they burst
};

inline TopSchedule& topSchedule() { return record<TopSchedule>(); }

}  // namespace puffmere
