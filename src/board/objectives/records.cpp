/*
 * Puts the record types of a level's objectives, score, moves and tournament counters into the
 * list it is given. Accessors such as score() and releases() later fetch these same types through
 * record<T>().
 */
#include "board/records.h"

#include "board/objectives/boss_health.h"
#include "board/objectives/collection.h"
#include "board/objectives/feeding.h"
#include "board/objectives/moves.h"
#include "board/objectives/objective_panel.h"
#include "board/objectives/objectives.h"
#include "board/objectives/releases.h"
#include "board/objectives/score.h"
#include "board/objectives/tournament_counters.h"

namespace puffmere {

void addObjectivesRecords(RecordList& records) {
    records.add<Objectives>();
    records.add<ObjectivePanel>();
    records.add<Score>();
    records.add<Moves>();
    records.add<Collection>();
    records.add<Feeding>();
    records.add<Releases>();
    records.add<BossHealth>();
    records.add<TournamentCounters>();
}

}  // namespace puffmere
