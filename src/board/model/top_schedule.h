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
    void beforeStep() override;
    void onActionClosed() override;

    // Queues what is due in the move about to be played: when the new board has settled, and after every counted move.
    void queueDueEntries();
    // After those, at the end of a move: the bags that left come first, and a board without a bag gets one.
    void queueCandyBags();
    // A bag has left through the bottom, and is to come back.
    void returnCandyBag(Colour colour);
    // Queues the shells that are due at this depth of a move's cascade.
    void queueShells(int continuesMatches);

    // The cell's piece has just entered from the top.
    void FromTopCandySelection(BlockManager* cell);
    // Every column has been settled: what arrived in this step may have been lined up by the columns after its own.
    void keepArrivalsInSight();

private:
    std::optional<std::size_t> entryOf(FromTopId id) const;
    NumberSeries* counterOf(FromTopId id);
    void putFirst(std::size_t entry);
    bool favourIngredient(int column);
    bool mayEnter(FromTopId id, const BlockManager* cell, bool ingredientMayEnter) const;
    void deliver(FromTopEntry& entry, BlockManager* cell);

    std::vector<FromTopEntry> entries_;  // never reordered: the queue holds positions in it
    std::vector<FromTopCounter> topCounter;
    WorkList<std::size_t> fromTopIdToFall;
    WorkList<FromTopId> doneFromTopForMove;
    WorkList<FromTopId> shellsAdded_;
    std::vector<Colour> generateBunchCandyNo;  // owed to a run of one colour
    std::vector<FromTopId> candyBagToBringForceFully;
    PieceList arrivals_;  // delivered in this step in a colour of the pool's choosing
};

inline TopSchedule& topSchedule() { return record<TopSchedule>(); }

}  // namespace puffmere
