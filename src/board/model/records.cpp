/*
 * Enters the records of the board's model in the list that it is handed, among them those that
 * pieceLists(), piecePool() and pieceFactory() look up by type.
 */
#include "board/records.h"

#include "board/model/cascade.h"
#include "board/model/cell_groups.h"
#include "board/model/conveyors.h"
#include "board/model/grid.h"
#include "board/model/locks.h"
#include "board/model/movement.h"
#include "board/model/piece_factory.h"
#include "board/model/piece_lists.h"
#include "board/model/piece_pool.h"
#include "board/model/rockets.h"
#include "board/model/shuffle.h"
#include "board/model/side_fill.h"
#include "board/model/star_walk.h"
#include "board/model/teleports.h"
#include "board/model/top_schedule.h"
#include "board/model/walls.h"

namespace puffmere {

// Each record is added by its type, so a new one needs its header above as well as a line here.
void addModelRecords(RecordList& records) {
    records.add<Grid>();
    records.add<CellGroups>();
    records.add<Walls>();
    records.add<Teleports>();
    records.add<PieceLists>();
    records.add<PiecePool>();
    records.add<PieceFactory>();
    records.add<Movement>();
    records.add<TopSchedule>();
    records.add<Cascade>();
    records.add<SideFill>();
    records.add<StarWalk>();
    records.add<Rockets>();
    records.add<Locks>();
    records.add<Conveyors>();
    records.add<BoardShuffle>();
}

}  // namespace puffmere
