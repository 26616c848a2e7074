#include "board/records.h"

#include "board/objectives/boss_health.h"
#include "board/objectives/collection.h"
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/objectives/tournament_counters.h"

namespace puffmere {

void addObjectivesRecords(RecordList& records) {
    records.add<Objectives>();
    records.add<Score>();
    records.add<Moves>();
    records.add<Collection>();
    records.add<TournamentCounters>();
    records.add<BossHealth>();
}

}  // namespace puffmere
