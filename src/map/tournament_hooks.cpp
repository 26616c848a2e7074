/*
 * Keeps the tournament buttons of the ordinary map up to date and asks for the popups that go with
 * them. News arrives in two ways: events heard while the map is live, and flags on the tournaments
 * that showDueScreens and CheckForTournamentPopup read later. Announcements go through request()
 * with a priority, while a pressed button opens its window directly if no other is open. The
 * EpisodeData flags _callBoostScreen and _unlockEpisode hold league popups back.
 */
#include "map/tournament_hooks.h"

#include "backend/tournament_counters.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/window_stack.h"
#include "events/gift/gift_event.h"
#include "map/episode_screen_manager.h"
#include "map/event_track.h"
#include "map/gifts/gift_popups.h"
#include "map/popup_checks.h"
#include "screens/episode_level_data.h"
#include "tournaments/countdowns.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/score_tournament.h"
#include "tournaments/tournament_check.h"
#include "tournaments/tournament_manager.h"
#include "tournaments/trophy_tournament_manager.h"

namespace puffmere {
namespace {

const StringPref LevelTournamentId{"LevelTournamentId", "0"};
// Only its existence matters here: it decides whether a press leads to the rematch path or to a
// first start.
const StringPref LevelTournamentDetails_Repeat{"LevelTournamentDetails_Repeat"};

constexpr std::string_view trophyButton = "Trophy_Tournament";

struct LevelTournamentButton {
    TournamentTypes type;
    std::string_view name;
};
// The order counts: showLevelTournamentButton stops at the first type that is active, so Level_5
// wins if both are.
constexpr std::array<LevelTournamentButton, 2> levelTournamentButtons{
    {{TournamentTypes::Level_5, "Level5Event-container"}, {TournamentTypes::Level_10, "Level10Event-container"}}};

ScoreTournament& tournamentOf(League league) { return league == League::Blast ? blastTournament() : starTournament(); }

// The leaderboard; the other popups add to this name.
std::string popupOf(League league) {
    return league == League::Blast ? "Prefabs/Popups/Tournament" : "Prefabs/Popups/StarTournament";
}

bool isTrophyActive() { return TournamentManager::Instance().isActive(TournamentTypes::TrophyTournament); }

}  // namespace

REGISTER_COMPONENT(TournamentHooks);

void TournamentHooks::onCreate() {
    for (const League league : leagues) wireLeague(league);
    for (const auto& [type, name] : levelTournamentButtons) {
        // A string of its own, captured by value, because the handler looks the part up at each
        // press, long after this loop has ended.
        const std::string button = fmt::format("{}/btn-offer", name);
        onClick(button, [this, button] { OnLevelTournamentPressed(part(button)); });
    }
    onClick("Trophy_Tournament/btn-offer", [this] { OnTrophyTournamentPressed(); });

    listenWhileLive(LevelTournamentManager::OnTournamentStartEvent, [this](TournamentTypes, bool started) {
        // Hiding comes before the map check, so that the buttons also go on a map that is not
        // ordinary. showLevelTournamentButton then only has to show one.
        hideLevelTournamentButtons();
        if (!isOrdinaryMap()) return;
        if (started) showLevelTournamentButton();
        requestLevelTournamentStart();
    });
    listenWhileLive(TrophyTournamentManager::OnTrophyProgressRemoved, [this](bool fromPopups, bool boostFollows) {
        if (!fromPopups) {
            // When the progress was not removed from the popups, the session is pointed at the
            // last unlocked level and _callBoostScreen is raised. That flag also silences the
            // screen and prize listeners of wireLeague.
            session().levelName = profile().LastUnlockedLevel;
            EpisodeData._callBoostScreen = true;
        } else if (!boostFollows) {
            get<PopupChecks>().CallOtherPopupCodeFromTrophy();
        }
    });
    listenWhileLive(TrophyTournamentManager::TrophyTournamentStartStopEvent, [this](bool isStart) {
        // The button follows the event, but the popup also needs the manager to report the
        // tournament active and the preference to be still 0.
        setShown(trophyButton, isStart && isOrdinaryMap());
        if (isStart && prefs::TrophyTournamentPopup.get() == 0 && isTrophyActive())
            request(trophyPopup, PopupPriority::Trophy);
    });
}

void TournamentHooks::wireLeague(League league) {
    // The check for open windows sits inside the action, so it sees the windows as they are when
    // the action runs, not when the button was wired.
    const auto open = [league] {
        if (windows().empty()) windows().open(popupOf(league));
    };
    onPress(container(league).name + "/btn-offer", open, {.delay = 0.4f, .lock = 1.1f});
    listenWhileLive(tournamentOf(league).OnTournamentScreenStatus, [this, league](TournamentScreen screen) {
        if (!EpisodeData._callBoostScreen && isMapOnTop()) ShowTournamentScreen(league, screen);
    });
    listenWhileLive(tournamentOf(league).OnPrizePaid, [this, league] {
        if (!EpisodeData._callBoostScreen && isMapOnTop()) showPaidPrize(league);
    });
    listenWhileLive(tournamentOf(league).OnTournamentDataFetched,
                    [this, league](bool takesPart) { container(league).setActive(takesPart && isOrdinaryMap()); });
    listenWhileLive(tournamentOf(league).OnLeaderboardDue, [this, league] {
        if (!isMapOnTop()) return;
        // Cleared only once the map is on top. A leaderboard that falls due under another screen
        // keeps its flag, and showDueScreens can still find it.
        tournamentOf(league).ShowLeaderBoardAfterDelayon = false;
        ShowTournamentLeaderBoardScreen(league);
    });
}

Object& TournamentHooks::container(League league) const {
    return part(league == League::Blast ? "BlastTournamentContainer" : "StarTournamentContainer");
}

bool TournamentHooks::isRunning(League league) { return remainingTimeOf(league) > 0; }

// Works from the present state alone, so it can be called again at any time. The level buttons are
// hidden first because showLevelTournamentButton hides nothing; the other buttons are set on or
// off outright.
void TournamentHooks::refreshButtons() {
    hideLevelTournamentButtons();
    if (isOrdinaryMap() && !EventTrack::isTimeOver()) showLevelTournamentButton();
    setShown(trophyButton, isOrdinaryMap() && isTrophyActive() && trophyTimer().TrophyTime > 0);
    for (const League league : leagues) container(league).setActive(isOrdinaryMap() && isRunning(league));
    checkScoreTournaments();
}

void TournamentHooks::hideLevelTournamentButtons() {
    for (const auto& [type, name] : levelTournamentButtons) setShown(name, false);
}

// Expects both buttons to be hidden already. Shows the button of the first active type and
// returns; with none active, nothing appears.
void TournamentHooks::showLevelTournamentButton() {
    for (const auto& [type, name] : levelTournamentButtons) {
        if (!TournamentManager::Instance().isActive(type)) continue;
        // While the repeat countdown has time left, the button stays on show with its disabled
        // icon.
        const bool rests = levelTournamentTimer_Repeat().RemainingTime_Repeat > 0;
        Object& button = part(name);
        button.child("btn-offer/img-icon-disable").setActive(rests);
        button.child("btn-offer/img-icon-enable").setActive(!rests);
        button.child("btn-offer/img-badge").setActive(!prefs::LevelTournamentPopup.exists());
        return button.show();
    }
}

void TournamentHooks::StarButtonAnimation(League league) {
    const Ref<Object> button = container(league);
    // The button swells to 1.25 and returns to 1, half a second in all. It ends at scale 1
    // whatever its scale was before.
    scaleTo(button, 1.25f, 0.25f).ease(Ease::InElastic).then(this, [button] {
        scaleTo(button, 1, 0.25f).ease(Ease::OutBounce);
    });
}

// Catches up on what the listeners let pass while the map was away or covered. One league can ask
// for several popups here, in the order prize, start, leaderboard, close; a paid prize is looked
// at only when no reward screen is due. The start, leaderboard and close flags are read but not
// cleared.
void TournamentHooks::showDueScreens() {
    for (const League league : leagues) {
        const ScoreTournament& tournament = tournamentOf(league);
        if (tournament.doShowRewardScreen)
            ShowTournamentScreen(league, TournamentScreen::Win);
        else if (tournament.prizeToShow())
            showPaidPrize(league);
        if (tournament.doShowStartScreen) ShowTournamentScreen(league, TournamentScreen::Start);
        if (tournament.ShowLeaderBoardAfterDelayon) ShowTournamentLeaderBoardScreen(league);
        if (tournament.doShowCloseScreen) ShowTournamentScreen(league, TournamentScreen::Close);
    }
    // A level tournament that began before the map was there to hear of it is announced on the map's arrival.
    if (isOrdinaryMap()) requestLevelTournamentStart();
}

// Win has no suffix of its own: it asks for the leaderboard popup. It does so once for each time
// isRewardpopupViewed is set, as the exchange clears the flag. The early return comes before that,
// so a call that is held back leaves the flag for a later one.
void TournamentHooks::ShowTournamentScreen(League league, TournamentScreen screen) {
    if (EpisodeData._unlockEpisode || !isOrdinaryMap()) return;
    if (screen == TournamentScreen::Start)
        requestLeaguePopup(league, "StartScreen");
    else if (screen == TournamentScreen::Close)
        requestLeaguePopup(league, "ClosedScreen");
    else if (std::exchange(tournamentOf(league).isRewardpopupViewed, false))
        requestLeaguePopup(league, "");
}

void TournamentHooks::showPaidPrize(League league) {
    if (!EpisodeData._unlockEpisode && isOrdinaryMap()) requestLeaguePopup(league, "_Winner");
}

void TournamentHooks::ShowTournamentLeaderBoardScreen(League league) {
    if (!EpisodeData._unlockEpisode && isOrdinaryMap() && isMapOnTop()) requestLeaguePopup(league, "");
}

// The suffix is joined without a separator: Blast with "StartScreen" gives
// "Prefabs/Popups/TournamentStartScreen", and Star with "_Winner" gives
// "Prefabs/Popups/StarTournament_Winner".
void TournamentHooks::requestLeaguePopup(League league, std::string_view suffix) {
    request(popupOf(league) + std::string(suffix), PopupPriority::League);
}

// Asks for one popup at most, in the order gift, leagues, level tournament, and returns at the
// first that is due.
void TournamentHooks::CheckForTournamentPopup() {
    if (!isMapOnTop() || !windows().empty() || !isOrdinaryMap()) return;
    // The gift's flag is cleared as it is read, but only after the guards above, so a call made
    // under an open window does not use it up.
    if (std::exchange(giftEvent().doShowStartScreen, false)) return request(giftPopups::start, PopupPriority::Gift);
    for (const League league : leagues)
        if (tournamentOf(league).doShowStartScreen) return ShowTournamentScreen(league, TournamentScreen::Start);
    requestLevelTournamentStart();
}

// May be called freely: it asks only while a level tournament is running, its popup preference
// does not exist and the event's time is not over.
void TournamentHooks::requestLevelTournamentStart() {
    const bool active = !TournamentManager::Instance().GetCurrentRunningLevelTournamentName().empty();
    if (active && !prefs::LevelTournamentPopup.exists() && !EventTrack::isTimeOver())
        request(levelTournamentPopup("Start"), PopupPriority::LevelTournament);
}

void TournamentHooks::OnLevelTournamentPressed(Object& button) {
    if (!EventTrack::isTimeOver() && LevelTournamentDetails_Repeat.exists()) {
        press(*this, button, [this] { SpawnRematchUIScreen(); }, {.delay = 0});
        return;
    }
    const auto OnLevelTournament = [this] {
        // Tested again inside the action, since another window may have come up during the 0.4 s
        // between press and action.
        if (!isMapOnTop() || !windows().empty()) return;
        UpdateLevelTournamenrtButtonClick(LevelTournamentId.get());
        LevelTournamentManager::Instance().StartTournamentLevels();
        EpisodeData.Resetdata();
        // The map's state manager runs last, so that it meets the started tournament and the reset
        // EpisodeData.
        map().runStateManager();
    };
    press(*this, button, OnLevelTournament, {.delay = 0.4f});
}

void TournamentHooks::SpawnRematchUIScreen() {
    // With more than 1 left, the rematch popup opens; at 1 or less the wait counts as over and the
    // levels start at once.
    if (levelTournamentTimer_Repeat().RemainingTime_Repeat > 1) {
        windows().open(levelTournamentPopup("Rematch"));
        return;
    }
    LevelTournamentManager::Instance().StartTournamentLevels();
    map().runStateManager();
}

void TournamentHooks::OnTrophyTournamentPressed() {
    // The time is read at the press, so a button still on show after the tournament ran out does
    // nothing.
    if (trophyTimer().TrophyTime <= 0) return;
    const auto open = [this] {
        isTrophyBtnPressed = true;
        if (windows().empty()) windows().open(trophyPopup);
    };
    press(*this, part("Trophy_Tournament/btn-offer"), open, {.delay = 0, .lock = 1});
}

}  // namespace puffmere
