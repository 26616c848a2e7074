#include "board/records.h"

#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"

namespace puffmere {

void addObjectivesRecords(RecordList& records) {
    records.add<Objectives>();
    records.add<Score>();
    records.add<Moves>();
}

}  // namespace puffmere
