// What a level asks of the online half, which lies above the board, and what it tells it: the level tournament whose
// level is played, the blast and star tournaments that its points go to, the trophy streak and the cloud's advert
// statistics. The tournaments and the cloud fill it in as the game starts. Until then no tournament runs, a level
// counts for none, and nothing is told: the board plays as it does off every tournament.
#pragma once

#include <functional>

#include "save/tournament_types.h"

namespace puffmere {

struct OnlinePlay {
    // The running level tournament. Its part and slot name its documents and its reports; before one is chosen they
    // are the first, as is the furthest level open.
    std::function<int()> partId = [] { return 1; };
    std::function<int()> slotId = [] { return 1; };
    // The kind that its details give.
    std::function<TournamentTypes()> runKind = [] { return TournamentTypes::None; };
    std::function<bool(TournamentTypes)> isActive = [](TournamentTypes) { return false; };
    // The furthest level of the run that is open.
    std::function<int()> levelProgress = [] { return 1; };
    std::function<void(int)> setLevelProgress = [](int) {};
    std::function<void(int, bool)> SetLevelStatus = [](int, bool) {};
    // The level whose document a level of the run plays in its place.
    std::function<int(int)> drawnLevel = [](int level) { return level; };
    // The run is a repeat, played from the harder documents where there are some.
    std::function<bool()> isRepeatMode = [] { return false; };

    // The blast and star tournaments: whether the player takes part, the seconds left (below 0 once the end has
    // passed), the total and the rank before this level.
    std::function<bool(League)> isTournamentStarted = [](League) { return false; };
    std::function<double(League)> remainingTime = [](League) { return 0.0; };
    std::function<int(League)> totalScore = [](League) { return 0; };
    std::function<int(League)> userRank = [](League) { return 1; };
    // A won level's points; and points added as they are, such as the star tournament's bonus for moves.
    std::function<void(League, double)> addLevelPoints = [](League, double) {};
    std::function<void(League, double)> IncreamentTournamentScore = [](League, double) {};

    // The trophy streak: whether the level played can lengthen or break it, a won level (before the win is saved)
    // and a level lost or given up.
    std::function<bool()> countsForTrophy = [] { return false; };
    std::function<void(int)> SetTrophyLevelSatus = [](int) {};
    std::function<void(int)> ResetTrophyLevelSatus = [](int) {};

    // A power's video was watched to its end: the cloud's advert statistics count it.
    std::function<void()> countCompletedVideo = [] {};
};
OnlinePlay& onlinePlay();

}  // namespace puffmere
