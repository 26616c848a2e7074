/*
 * Keeps the streak of new levels won in TrophyStatus while the trophy tournament runs.
 * SetTrophyLevelSatus lengthens it on a win, ResetTrophyLevelSatus erases it on a loss, and
 * ForgetUnfinishedTrophyLevel erases it at launch. They share the level number in
 * TrophyLevelStatus and the manager's TrophyStatusCount, which can differ from the stored streak
 * until it is next brought up to date.
 */
#include "tournaments/trophy/trophy_streak.h"

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "prelude/parse.h"
#include "services/analytics.h"
#include "services/session_manager.h"
#include "tournaments/countdowns.h"
#include "tournaments/trophy_tournament_manager.h"

namespace puffmere {
namespace {

const IntPref trophy_userproperty_count{"trophy_userproperty_count"};

constexpr int winsForUserProperty = 5;

// A text without "_" is the streak of level 20 that the stored streaks once began with.
Streak parseStreak(std::string_view text) { return readStreak(text).value_or(Streak{1, 20}); }

void store(Streak streak) { prefs::TrophyStatus.set(fmt::format("{}_{}", streak.count, streak.last)); }

bool trophyIsRunning() {
    return profile().LastUnlockedLevel > Constants::TrophyTournamentMinlevel && trophyTimer().TrophyTime > 0;
}

// With a streak ending at 57 and 58 as the last unlocked level, 58 is new, while 57 and a replayed
// 40 are not.
bool isNewLevel(int levelNo, int lastOfStreak) {
    return levelNo > lastOfStreak && levelNo >= profile().LastUnlockedLevel;
}

// Players who go on winning at the top of the streak are reported, once in a session.
void reportWin(int streakBefore) {
    SessionManager& session = sessionManager();
    // A report from an earlier session is cleared first, so that this session can count and report
    // again.
    if (session.isTrophy_UserProperty_Logged && session.UserProperty_logged_session < session.SessionCount)
        Reset_Trophy_Userproperty_Count();
    if (streakBefore < longestStreak || session.isTrophy_UserProperty_Logged) return;

    session.start_trophy_count = true;
    // Only wins that begin with a full streak get here. From no streak, wins 1 to 5 fill it and
    // wins 6 to 10 are counted, so the tenth in a row is reported.
    if (++session.trophyCount < winsForUserProperty) return;
    session.isTrophy_UserProperty_Logged = true;
    session.UserProperty_logged_session = session.SessionCount;
    trophy_userproperty_count.add(1);
    analytics().SetUserProperty_New("trophy", std::to_string(trophy_userproperty_count.get()));
}

}  // namespace

std::optional<Streak> readStreak(std::string_view text) {
    const std::vector<std::string> parts = split(text, '_');
    if (parts.size() < 2) return std::nullopt;
    return Streak{TryParseInt(parts[0]), TryParseInt(parts[1])};
}

bool countsForTrophy() {
    return controller().map && currentLevelTrack() == LevelTrack::Normal && prefs::TrophyTournamentPopup.exists();
}

void SetTrophyLevelSatus(int levelNo) {
    if (!trophyIsRunning()) return;
    const bool stored = prefs::TrophyStatus.exists();
    // The first win of a streak needs no matching TrophyLevelStatus; later wins do.
    if (!stored && TrophyTournamentManager::Instance().TrophyStatusCount == 0 &&
        levelNo >= profile().LastUnlockedLevel) {
        store({1, levelNo});
        prefs::TrophyLevelStatus.erase();
        return;
    }
    if (prefs::TrophyLevelStatus.get() != levelNo) return;
    prefs::TrophyLevelStatus.erase();

    // Without a stored streak this is {1, levelNo}, which isNewLevel turns down because a level is
    // not above itself. So after a loss no new streak begins until TrophyStatusCount is back at 0.
    const Streak streak = stored ? parseStreak(prefs::TrophyStatus.get()) : Streak{1, levelNo};
    if (!isNewLevel(levelNo, streak.last)) return;
    reportWin(streak.count);
    // A count of 3 becomes 4, and 5 stays 5; the last level moves on even at the top.
    store({std::min(streak.count, longestStreak - 1) + 1, levelNo});
}

void ResetTrophyLevelSatus(int levelNo) {
    if (!trophyIsRunning()) return;
    TrophyTournamentManager& manager = TrophyTournamentManager::Instance();
    if (manager.TrophyStatusCount >= 1 && prefs::TrophyStatus.exists()) {
        prefs::TrophyLevelStatus.erase();
        // Losing an old level keeps the streak. When it does break, TrophyStatusCount is left
        // alone, so the trophy held before the loss can still be told.
        if (isNewLevel(levelNo, parseStreak(prefs::TrophyStatus.get()).last)) {
            manager.isLossTrophy = true;
            prefs::TrophyStatus.erase();
        }
    }
    const SessionManager& session = sessionManager();
    if (!session.isTrophy_UserProperty_Logged && session.start_trophy_count) Reset_Trophy_Userproperty_Count();
}

void ForgetUnfinishedTrophyLevel() {
    if (!prefs::TrophyLevelStatus.exists()) return;
    // With 58 as the last unlocked level, a stored 58 was never won and breaks the streak, while a
    // stored 57 was won and keeps it.
    const bool unfinished = prefs::TrophyLevelStatus.get() >= profile().LastUnlockedLevel;
    prefs::TrophyLevelStatus.erase();
    if (!unfinished) return;
    prefs::TrophyStatus.erase();
    TrophyTournamentManager::Instance().TrophyStatusCount = 0;
}

void Reset_Trophy_Userproperty_Count() {
    SessionManager& session = sessionManager();
    session.isTrophy_UserProperty_Logged = session.start_trophy_count = false;
    session.UserProperty_logged_session = session.trophyCount = 0;
}

}  // namespace puffmere
