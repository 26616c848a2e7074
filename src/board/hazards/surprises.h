// What bugs, spiders, counter objects, mysteries and bosses leave on a cell.
#pragma once

#include "board/chances.h"
#include "board/record.h"
#include "level/surprise_id.h"
#include "level/weighted_list.h"

namespace puffmere {

enum class SurpriseSource { Devil, Angel, Spider, CounterObject, Mystery, Boss };

// One of a level's list; without a list, any id up to `last`.
template <class Id>
Id drawSurprise(const WeightedList<Id>& chances, Id last) {
    if (chances.empty()) return static_cast<Id>(rng().range(0, static_cast<int>(last) + 1));
    return drawFrom(chances);
}

class Surprises : public Record {
public:
    // Draws a surprise from the source's list, and makes it at once. The cell may be empty. Matching and refilling
    // are left to the caller.
    void generateAsPerPro(BlockManager* b, SurpriseSource type);

    // The cell must hold a piece.
    void positiveGenerations(BlockManager* b, PositiveSurprise caseId);
    // Done in the frame in which it starts, unless goo spreads.
    Routine nagativeGenerations(BlockManager* b, NegativeSurprise caseId, SurpriseSource mode);
};

inline Surprises& surprises() { return record<Surprises>(); }

// Gives an empty cell a new balloon, and puts the cell's piece in its place.
void fillCell(BlockManager* cell);

}  // namespace puffmere
