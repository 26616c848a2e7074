// The three runs of levels that a player can be on, each with its own numbering and progress.
#pragma once

#include <functional>
#include <string>

#include "core/constants.h"

namespace puffmere {

enum class LevelTrack {
    Normal,
    Special,  // the themed episode
    Event,    // a level tournament
};

// The levels and episodes that this run knows: those shipped with the game, and those downloaded since, which the
// episodes' download adds (UpdateManager::UpdateEpisodeLastLevelDetails). They start over with the run.
struct LevelWorld {
    int TOTAL_LEVELS = Constants::InGameLevels;
    int TotalEpisodes = Constants::InGameEpisodes;
    int RuntimeEpisodes = 0;
    int TotalSpecialLevelCount = Constants::TotalLevelsInSpecialEpisode;
    // The themed mode, with its episode, its sale and its events. Nothing in the game turns it on; the driver can.
    bool IsSpecialModeEnabled = false;
};
LevelWorld& levelWorld();

// What the level tournaments tell of their track, which lies above this folder: they fill it in as the game starts.
// Until then no tournament runs.
struct TournamentTrack {
    // While a tournament's level or map is open.
    std::function<bool()> isRunning = [] { return false; };
    // "Level_5" or "Level_10", as isRunning.
    std::function<std::string()> runningName = [] { return std::string(); };
    std::function<int()> levelCount = [] { return 0; };
    // A lost run starts again from its first level.
    std::function<void()> restartRun = [] {};
    // Back from the tournament's map to the regular one.
    std::function<void()> leave = [] {};
};
TournamentTrack& tournamentTrack();

// "Level_5" or "Level_10" while a level tournament is being played, otherwise empty.
std::string GetCurrentRunningSpecialTheme();

LevelTrack currentLevelTrack();

// A track's fields in the session and the profile.
int& currentLevel(LevelTrack track);
int& lastUnlockedLevel(LevelTrack track);

int levelCount(LevelTrack track);

// The level being played is the last unlocked one, on the normal track.
bool isNewestNormalLevel();

}  // namespace puffmere
