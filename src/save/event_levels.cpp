/*
 * Files tournament results under the tournament's name and wipes them when a run is dropped.
 * Records live in the inherited LevelRecords, while the marks and per-level tallies of the run
 * live in preferences, so forgetRun clears both together. Results enter through the insert or the
 * update, and the star and blast totals are added up from the preferences, not from the records.
 */
#include "save/event_levels.h"

#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/core/arithmetic.h"
#include "prelude/parse.h"
#include "save/star_thresholds.h"
#include "save/tournament_types.h"

namespace puffmere {
namespace {

// The text holds one count per level, joined by '-': "12-7-30" adds up to 49.
int sumOf(const engine::StringPref& perLevel) {
    int sum = 0;
    for (const std::string& count : split(perLevel.get(), '-')) sum = saturatingAdd(sum, TryParseInt(count));
    return sum;
}

}  // namespace

EventLevels::EventLevels(const StarThresholds& stars)
    : LevelRecords(LevelTrack::Event, {"EventLevels.dat", "Xmls/Data_xml/SpecialModeLevels"}), stars_(stars) {}

std::string EventLevels::currentCategory() const { return tournamentTrack().runningName(); }

void EventLevels::load() {
    // Records that came from the seed are written out at once, so the next start finds a file of
    // its own.
    if (SavedFile::seeded(readFile())) writeFile();
}

void EventLevels::Insert_EventLevel_Data(int level, int score, int status, std::string_view tournament) {
    insertResult(level, score, status, tournament);
    Commit();
}

void EventLevels::Update_EvenrtLevel_Data(int level, int score, int status, std::string_view tournament) {
    // A level without a record takes the insert path; only for an existing one are the stars
    // worked out here from the score.
    if (!GetLevelData(level, tournament)) return Insert_EventLevel_Data(level, score, status, tournament);
    updateResult(level, score, stars_.CalculateRatings(level, score), status, tournament);
}

void EventLevels::DeleteLevelProgress_Tournament(TournamentTypes type, bool FillDetails) {
    if (type != TournamentTypes::Level_5) return;
    forgetRun({type});
    if (!FillDetails) return;
    // The run restarts after its old records are gone and before the level details are taken up
    // again.
    tournamentTrack().restartRun();
    GetLevelDetails(tournamentName(type));
}

void EventLevels::DeleteAllProgress_Tournament() {
    forgetRun({TournamentTypes::Level_5, TournamentTypes::Level_10});
    prefs::LevelTournamentDetails.erase();
    prefs::LevelTournamentRewardsDetails.erase();
    prefs::levelTournament_randomlevels.erase();
    profile().SetEventLastUnlokedLevel(1);
}

// The four preferences are not kept per tournament type, so they go whichever types are passed.
// One commit covers the removal of all the types.
void EventLevels::forgetRun(std::initializer_list<TournamentTypes> types) {
    for (const TournamentTypes type : types) {
        std::erase_if(records_, [type](const LevelData& record) { return record.Category == tournamentName(type); });
    }
    Commit();
    prefs::Tournament_LevelStarted.erase();
    prefs::Tournament_LevelCompleted.erase();
    prefs::Level5EventBlastCount.erase();
    prefs::Level5EventStarsCnt.erase();
}

int EventLevels::GetTotalBlastEventScoreOfLevelFiveEvent() { return sumOf(prefs::Level5EventBlastCount); }

int EventLevels::GetTotalStarEventScoreOfLevelFiveEvent() { return sumOf(prefs::Level5EventStarsCnt); }

}  // namespace puffmere
