// The level tournament's stored keys. Times are the general date-and-time text ("5/1/2021 10:00:00 AM"), UTC.
#pragma once

#include "core/preference_keys.h"

namespace puffmere::prefs {

// The event's id in the cloud, for its counters.
inline const StringPref LevelTournamentId{"LevelTournamentId", "0"};
// The event's end; a new tournament is looked for only once it is past.
inline const StringPref LevelTournamentStatus{"LevelTournamentStatus"};
inline const StringPref LevelTournamentEndTime{"LevelTournamentEndTime"};
// The same end by the tamper-resistant clock.
inline const StringPref LevelEventCompleteUnbiased{"LevelEventCompleteUnbiased"};
// Copies of the details and the rewards for the next repeat, and when it may begin.
inline const StringPref LevelTournamentDetails_Repeat{"LevelTournamentDetails_Repeat"};
inline const StringPref LevelTournamentRewardsDetails_Repeat{"LevelTournamentRewardsDetails_Repeat"};
inline const StringPref LevelTournament_RepeatModeStartTime{"LevelTournament_RepeatModeStartTime"};
inline const StringPref LevelTournament_RepeatModeStartTime_Unbiased{"LevelTournament_RepeatModeStartTime_Unbiased"};
// The end time, "-" and the number of repeats taken.
inline const StringPref LevelTournament_RepeatModeStatus{"LevelTournament_RepeatModeStatus"};
// 1 once the start popup has been shown.
inline const IntPref LevelTournamentPopupShown{"LevelTournamentPopup"};
inline const IntPref LevelTournament_repeat_watchVideo{"LevelTournament_repeat_watchVideo"};
// 1 from a completion until the cloud has counted it.
inline const IntPref LevelTournamentCompleted{"LevelTournamentCompleted"};

}  // namespace puffmere::prefs
