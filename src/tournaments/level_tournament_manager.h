// The level tournament: a run of five or ten levels of its own.
#pragma once

#include "engine/core/event.h"
#include "engine/core/run_state.h"
#include "tournaments/tournament_types.h"

namespace puffmere {

struct LevelTournament {
    TournamentTypes tournamentType = TournamentTypes::None;
    int totalLevels = 0;
};

class LevelTournamentManager {
public:
    static LevelTournamentManager& Instance() {
        static engine::PerRun<LevelTournamentManager> instance;
        return *instance;
    }

    // With true when one starts or is restored, with false when its time is over.
    static inline engine::Event<TournamentTypes, bool> OnTournamentStartEvent;

    LevelTournament CurrentTournamentDetails;
    int CurrentLevelProgress = 1;
    // They choose the set of documents that the run is played from.
    int currentPartId = 1;  // PENDING(tournaments)
    int currentSlotId = 1;  // PENDING(tournaments)

    void SetLevelStatus(int /*level*/, bool /*completed*/) {}  // PENDING(tournaments)
    void StartTournamentLevels() {}                            // PENDING(tournaments)
    void InitLevelTournament() {}                              // PENDING(tournaments)
};

}  // namespace puffmere
