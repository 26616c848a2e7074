// The three runs of levels that a player can be on, each with its own numbering and progress.
#pragma once

#include <string>

namespace puffmere {

enum class LevelTrack {
    Normal,
    Special,  // the themed episode
    Event,    // a level tournament
};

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
