// The preferences that more than one folder uses, each with its type and default. The spellings are stored data.
// A key that a single folder uses is declared there.
#pragma once

#include <string>

#include "engine/storage/preferences.h"

namespace puffmere::prefs {

using engine::FloatPref;
using engine::IntPref;
using engine::StringPref;

// 1 once the player has consented; no outside service is contacted before.
inline const IntPref GDPRComply{"GDPRComply"};
inline const IntPref IsEnableFaceBook{"IsEnableFaceBook", 1};
// 0 while a login's account check is under way, 1 once its progress is in place.
inline const IntPref FacebookProcessComplete{"FacebookProcessComplete"};
// 1 once an account check by the proxy has had its answer.
inline const IntPref NewAWSFacebookUpdate{"NewAWSFacebookUpdate"};
// 1 once this device has saved or made its profile row.
inline const IntPref NewAWSCoinsUpdate{"NewAWSCoinsUpdate"};
// 1 from a restore that could not bring the balance back, on a device whose balance the cloud holds, until the
// cloud's has been taken.
inline const IntPref CoinsLostInRestore{"CoinsLostInRestore"};

// The lives counter.
inline const IntPref Energy{"Energy", 5};

inline const IntPref LaunchCountMain{"LaunchCountMain"};
// The first launch, in seconds since 1970 with a fraction.
inline const StringPref FirstDayTimeStamp{"FirstDayTimeStamp"};
// 2 when the game found saved progress at start-up.
inline const IntPref FirstLevelOnLaunch{"FirstLevelOnLaunch"};
// Despite its name, set only for players whose progress is older than the key itself.
inline const IntPref IsNewUser{"IsNewUser"};
// 1 once the first levels' present has been seen on the map, 2 once its coins were granted.
inline const IntPref FreeCoinsGiven{"FreeCoinsGiven"};
// The showings of the starter pack.
inline const IntPref StartupOfferShowCount{"StartupOfferShowCount"};
// 1 for a player who was at level 1 on the first launch that stored this, 0 for any other, -1 until then.
inline const IntPref newUser{"newUser", -1};
inline const IntPref AllDataDeleted{"AllDataDeleted"};

// The level last started, from which damaged progress is rebuilt.
inline const StringPref lastPlayedLevel{"lastPlayedLevel", "1"};
inline const IntPref localRetry{"localRetry"};
// When the newest level was first started, in seconds since 1970; empty until it is.
inline const StringPref LevelPlayTime{"LevelPlayTime"};
// The boosters that videos have earned so far.
inline const IntPref freePowerCounter{"freePowerCounter"};
inline const IntPref GameCompleteShow{"GameCompleteShow"};
inline const IntPref LastUnlockedEpisod{"LastUnlockedEpisod"};

// Where the player's coins came from and went.
inline const IntPref LastVersionCoinStatus{"LastVersionCoinStatus"};
inline const IntPref PurcahseedCoinStatus{"PurcahseedCoinStatus"};
inline const IntPref SpentCoinStatus{"SpentCoinStatus"};
inline const IntPref FreeCoinStatus{"FreeCoinStatus"};

// 1 once a player without lives has been shown the studio's other games in this run.
inline const IntPref isShowSpotAdsEnergy{"isShowSpotAdsEnergy"};
inline const IntPref IfRemovedAds{"IfRemovedAds"};
inline const StringPref InAppPurchasedDay{"InAppPurchasedDay"};

inline const IntPref HasWatchedPartyModeVideo{"HasWatchedPartyModeVideo"};
// 1 once the player has tapped a special, or been shown how; and once they have tapped a butterfly.
inline const IntPref PowerBlastByTap{"PowerBlastByTap"};
inline const IntPref rainbowTapedOnce{"rainbowTapedOnce"};
// Asks the loading screen for its tip on tapping butterflies.
inline const IntPref showRainbowTapHint{"showRainbowTapHint"};

inline const IntPref dragonBarEnabled{"dragonBarEnabled"};
// 1 is empty and 0 is full.
inline const FloatPref dragonBar{"dragonBar", 1};

// A level tournament's run. The two lists hold a number for each level, joined by dashes.
inline const IntPref Tournament_LevelStarted{"Tournament_LevelStarted"};
inline const IntPref Tournament_LevelCompleted{"Tournament_LevelCompleted"};
inline const StringPref Level5EventBlastCount{"Level5EventBlastCount", "0-0-0-0-0"};
inline const StringPref Level5EventStarsCnt{"Level-5-Event-StarsCnt", "0-0-0-0-0"};
inline const StringPref LevelTournamentDetails{"LevelTournamentDetails"};
inline const StringPref LevelTournamentRewardsDetails{"LevelTournamentRewardsDetails"};
inline const StringPref levelTournament_randomlevels{"levelTournament_randomlevels"};

// The player has been shown how a boss attacks.
inline const IntPref shownBossAttack{"shownBossAttack"};

inline const IntPref TrophyTournamentStarted{"TrophyTournamentStarted"};
inline const StringPref TrophyTournamentStartTime{"TrophyTournamentStartTime"};
inline const StringPref TrophyTournamentEndTime{"TrophyTournamentEndTime"};
inline const StringPref TrophyTournamentStartReward{"TrophyTournamentStartReward"};
inline const StringPref TrophyEventCompleteUnbiased{"TrophyEventCompleteUnbiased"};
inline const IntPref TrophyTournamentPopup{"TrophyTournamentPopup"};
// The streak, as its length and its last level: "3_120".
inline const StringPref TrophyStatus{"TrophyStatus"};
// The level that was last started as a part of the streak.
inline const IntPref TrophyLevelStatus{"TrophyLevelStatus"};
inline const IntPref TrophyCompleteCount{"TrophyCompleteCount"};

}  // namespace puffmere::prefs
