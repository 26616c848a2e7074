// The fixed numbers of the level world, the level being played, and the switches that the whole game reads.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/core/profile.h"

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

    // Downloaded episodes raise these.
    static inline int& TOTAL_LEVELS = theRun.session.TOTAL_LEVELS;
    static inline int& TotalEpisodes = theRun.session.TotalEpisodes;
    static inline int& RuntimeEpisodes = theRun.session.RuntimeEpisodes;
    static inline int& TotalSpecialLevelCount = theRun.session.TotalSpecialLevelCount;
    static constexpr int LastXmlVersion = 0;

    // The level last chosen on each track, and the one whose document is loaded next.
    static inline int& LevelNo = theRun.session.LevelNo;
    static inline int& CurrentSpecialLevelNo = theRun.session.CurrentSpecialLevelNo;
    static inline int& CurrentEventLevelNo = theRun.session.CurrentEventLevelNo;
    static inline int& levelName = theRun.session.levelName;
    // The creator build's choice of document: a file suffix, or this spelling for none.
    static inline std::string& LevelType = theRun.session.LevelType;
    // Rescues used in the current attempt.
    static inline int& isRescueUsed = theRun.session.isRescueUsed;

    // The time scale to return to after a pause or a tutorial.
    static inline float& GameSpeed = theRun.session.GameSpeed;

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

    static inline bool& AWSSync = theRun.session.AWSSync;
    static inline bool& IsSpecialModeEnabled = theRun.session.IsSpecialModeEnabled;
    static inline bool& showHelp = theRun.session.showHelp;
    static inline bool& isFamilyApp = theRun.session.isFamilyApp;

    // The creator build's debug overlay, and its level creator's folder.
    static inline bool& toggle = theRun.session.toggle;
    static inline std::string& currentUser = theRun.session.currentUser;

    static inline bool& hasSetOrthosizeFor9x9 = theRun.session.hasSetOrthosizeFor9x9;
    static inline bool& DeviceTall = theRun.session.DeviceTall;
    static inline bool& SquareDevice = theRun.session.SquareDevice;
    static inline std::string& CountryCode = theRun.session.CountryCode;

    // The booster screen was closed from the pause or quit confirmation.
    static inline bool& closeFromBoost = theRun.session.closeFromBoost;
    // The map is being entered again from the main screen.
    static inline bool& isReturnedToEpisode = theRun.session.isReturnedToEpisode;

    // Run once as the main scene comes up: applies the build's kind, the device's country and the market's links.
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
