// The fixed numbers of the game: its level world, the levels at which events open, and the build's kind. What changes
// while the game runs is the profile's or the session's (profile.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace puffmere {

struct Constants {
    static constexpr std::string_view ShortGameName = "PF";

#ifdef NDEBUG
    static constexpr bool isDebugBuild = false;
#else
    static constexpr bool isDebugBuild = true;
#endif

    static constexpr int TotalLevelsInEpisode = 15;
    static constexpr int InGameLevels = 4335;
    static constexpr int InGameEpisodes = InGameLevels / TotalLevelsInEpisode;
    static constexpr int TotalLevelsInSpecialEpisode = 30;
    static constexpr int ENERGYSTART_LEVEL = 1;
    static constexpr int LastXmlVersion = 0;

    // Each is offered above its level.
    static constexpr int SpecialEventUnlockLevels = 10;
    static constexpr int GiftTournament_MinLevel = 20;
    static constexpr int BlastTournament_MinLevel = 25;
    static constexpr int StarTournament_MinLevel = 25;
    static constexpr int LevelTournament_MinLevel = 30;
    static constexpr int TrophyTournamentMinlevel = 30;

    static constexpr bool LevelTournamentWithRepeatMode = true;
    static constexpr int LT_MinSeconds = 900;
    static constexpr int LT_RepeatModeStartSeconds = 9000;
    static constexpr int LT_EndSecondsbeforEndTime = 7200;

    // Days from the first launch to the three retention stamps.
    static constexpr int retentionRewardDay = 7;
    static constexpr int retentionEnergyDay = 15;
    static constexpr int retentionEnergyDay2 = 30;

    // By episode number; see onFireBarFill.
    static constexpr std::array onFireBarFillValue{0.0286f, 0.1f,    0.05f,   0.0333f, 0.0333f,
                                                   0.0333f, 0.0333f, 0.0333f, 0.0333f};

    // Stands for the local player among the friends' level data.
    static constexpr std::string_view DefaultServerUserId = "1111111";
    // Seconds that the support screen waits before it sends a request.
    static constexpr float DefaultThresoldTime = 10;

    // The time scale to return to after a pause or a tutorial.
    static constexpr float GameSpeed = 1.0f;
    // Advert requests take the form for children's apps only in a family build, which this game is not.
    static constexpr bool isFamilyApp = false;

    // Run once as the main scene comes up: applies the build's kind and the market's links to the run.
    static void initialise();
};

constexpr int GetEpisodeNumberFromLevelNumber(int level) {
    return level < 1 ? 0 : (level - 1) / Constants::TotalLevelsInEpisode + 1;
}

// The share of the dragon bar that one ball fills in an episode.
constexpr float onFireBarFill(int episode) {
    const auto index = static_cast<size_t>(episode);
    return Constants::onFireBarFillValue[index < Constants::onFireBarFillValue.size() ? index : 0];
}

}  // namespace puffmere
