// The base of the records that a level's state is divided into, and the way from one to another.
#pragma once

#include "board/model/work_list.h"
#include "prelude/prelude.h"

namespace puffmere {

struct BlockManager;
struct LevelDocument;
class Piece;

// Cells live as long as the level, so plain pointers to them may be kept, also across waits.
using CellList = WorkList<BlockManager*>;
using PieceList = WorkList<Ref<Piece>>;

// A component of the level screen: its routines, delayed calls and subscriptions end with the level.
// Each hook is called on every record, in the order of records.h.
class Record : public Component {
public:
    // The document has been read. The cells exist, for all records but the grid; the pieces do not.
    virtual void setUp(const LevelDocument&) {}
    // Every piece and marker stands; the intro comes next.
    virtual void onBoardBuilt() {}
    // The player begins an action.
    virtual void beforeMove() {}
    // A resolution step begins: whatever happens "once per step" may happen again.
    virtual void beforeStep() {}
    // The board is quiet and the end-of-move sequence begins.
    virtual void onActionClosed() {}
    // The end-of-move sequence is over.
    virtual void onMoveEnded() {}
};

template <class T>
inline Ref<T> openRecord;

// The open level's record of that class. Throws when no level is open: outsiders test GamePlay::instance first.
template <class T>
T& record() {
    return *openRecord<T>;
}

// The open level's document. Include "level/level_document.h" to read it.
const LevelDocument& level();

}  // namespace puffmere
