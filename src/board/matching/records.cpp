/*
 * Registers the record types of this folder with the board, from Swaps to Hint, in the one list
 * that the caller passes in.
 */
#include "board/records.h"

#include "board/matching/hint.h"
#include "board/matching/matched_cells.h"
#include "board/matching/resolution.h"
#include "board/matching/specials.h"
#include "board/matching/swaps.h"

namespace puffmere {

void addMatchingRecords(RecordList& records) {
    records.add<Swaps>();
    records.add<Resolution>();
    records.add<MatchedCells>();
    records.add<Specials>();
    records.add<Hint>();
}

}  // namespace puffmere
