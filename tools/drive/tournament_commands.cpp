// The level and the trophy tournament, started as the cloud's rows would start them, and how they stand.
#include "core/date_time.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "drive/commands.h"
#include "drive/level_play.h"
#include "map/episode_screen_manager.h"
#include "screens/episode_level_data.h"
#include "tournaments/countdowns.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/tournament_manager.h"
#include "tournaments/trophy_tournament_manager.h"

namespace puffmere::driver {
namespace {

constexpr double defaultHours = 48;

std::string window(double hours, int offset) {
    return isoDateTimeText(utcNow() + static_cast<UnixTime>(hours * secondsPerHour) * offset);
}

double hoursOf(const Arguments& arguments, size_t index) {
    const double hours = arguments.count() > index ? arguments.preciseNumber(index) : defaultHours;
    if (hours <= 0) fail("a tournament needs time left");
    return hours;
}

void enterTrack() {
    showMap();
    levelTournament().StartTournamentLevels();
    EpisodeData.Resetdata();
    EpisodeScreenManager::instance->runStateManager();
    showMap();
}

// "tournament level 5|10 [HOURS]" starts one and shows its own map, unless one is held; "tournament end" ends the held
// one; "tournament track" shows the map of the running one; "tournament state" tells how it stands.
void tournament(const Arguments& arguments, Json& answer) {
    const std::string what = arguments.word(0);
    LevelTournamentManager& manager = levelTournament();
    if (what == "level") {
        const int levels = arguments.integer(1);
        if (levels != 5 && levels != 10) fail("a level tournament has 5 or 10 levels");
        // The cloud hands over no row while one is held, and a second start would hold two at once.
        if (const std::string held = TournamentManager::Instance().GetCurrentRunningLevelTournamentName();
            manager.state() != LevelTournamentState::None || !held.empty())
            fail("a level tournament ({}) is held, which keeps another from starting", held.empty() ? "ended" : held);
        manager.StartLevelTournament({.Id = 0,
                                      .EventType = levels == 5 ? "Level_5" : "Level_10",
                                      .StartDate = isoDateTimeText(utcNow() - secondsPerHour),
                                      .EndDate = window(hoursOf(arguments, 2), 1),
                                      .Rewards = "Coin_50,Bombstripe_1,InfiniteLife_1"});
        if (manager.state() != LevelTournamentState::Running)
            fail("no level tournament started; is the player above level 30?");
        enterTrack();
    } else if (what == "end") {
        // As an operator's withdrawal of the event: the run, its progress and any repeat are forgotten.
        manager.StopTournament();
        manager.EndLevelTournamentEvent();
    } else if (what == "track") {
        if (manager.CurrentTournamentDetails.empty()) fail("no level tournament is held");
        enterTrack();
    } else if (what == "trophy") {
        trophyTournament().StartTropyTournament(
            {.Id = 0,
             .StartDate = isoDateTimeText(utcNow() - secondsPerHour),
             .EndDate = window(hoursOf(arguments, 1), 1),
             .Rewards = "Movesplus_1;Movesplus_1,Bombstripe_1;Movesplus_2,Bombstripe_1,Pluspower_1"});
        if (!trophyTournament().isTrophyRunning) fail("no trophy tournament started; is the player above level 30?");
        showMap();
    } else if (what != "state") {
        fail("tournament level 5|10 [HOURS], end, track, trophy [HOURS] or state");
    }
    constexpr std::array states{"none", "running", "waiting"};
    answer["state"] = states.at(static_cast<size_t>(manager.state()));
    answer["kind"] = TournamentManager::Instance().GetCurrentRunningLevelTournamentName();
    answer["slot"] = manager.CurrentTournamentDetails.levelSlot;
    answer["progress"] = profile().Event_LastUnlokedLevel;
    answer["onTrack"] = currentLevelTrack() == LevelTrack::Event;
    answer["remaining"] = std::lround(manager.RemainingTime());
    answer["repeatIn"] = std::lround(manager.RemainingTime_Repeat());
    answer["repeats"] = TournamentManager::Instance().RepeatModeCount;
    answer["trophy"] = {{"running", trophyTournament().isTrophyRunning},
                        {"streak", trophyTournament().GetTrophyStatus()},
                        {"remaining", std::lround(trophyTimer().TrophyTime)}};
}

const Commands commands{{"tournament", tournament}};

}  // namespace
}  // namespace puffmere::driver
