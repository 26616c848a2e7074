/*
 * Plays the scenes of a level tournament's map as routines: a lost run walked back to level 1, the
 * finish, and the closing when time runs out. The last two first bank what a run of five
 * collected, fly its rewards to the league buttons, and only then open their popup. Two listeners
 * drive the rest: a turn of the screen recentres the track, and the tournament's timer starts the
 * closing scene. The retry scene shares ResetEventProgress and isNormalFlowRunning with the map
 * screen and must clear both before popups can follow.
 */
#include "map/event_track.h"

#include "backend/tournament_counters.h"
#include "core/constants.h"
#include "core/market.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/window_stack.h"
#include "engine/audio/audio.h"
#include "layout/orientation_detector.h"
#include "map/episode_screen_manager.h"
#include "map/friends_on_map.h"
#include "map/scroll/episode_scroll_manager.h"
#include "map/scroll/level_button.h"
#include "map/scroll/player_frame.h"
#include "map/tournament_hooks.h"
#include "save/game_data_manager.h"
#include "screens/episode_level_data.h"
#include "tournaments/countdowns.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/score_tournament.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {
namespace {

bool isRunOfFive() { return TournamentManager::Instance().isActive(TournamentTypes::Level_5); }

int totalLevels() { return levelCount(LevelTrack::Event); }

void countRetry() {
    const TournamentManager& tournaments = TournamentManager::Instance();
    const int repeat = tournaments.RepeatModeCount;
    // The first round has a count of its own; a later one is counted under its tournament's name,
    // so round 2 goes to "<name>_Repeat_2_Retries".
    IntPref(repeat == 0
                ? "TournamentRetries"
                : fmt::format("{}_Repeat_{}_Retries", tournaments.GetCurrentRunningLevelTournamentName(), repeat))
        .add();
    UpdateUserTournamentRetries();
}

// What a run of five has collected counts for the leaderboards only once the run is over. True if there was any.
bool bankRunScores() {
    bool any = false;
    const auto bank = [&](ScoreTournament& tournament, int sum) {
        if (!tournament.isTournamentStarted) return;
        tournament.IncreamentTournamentScore(sum);
        // A started tournament is credited even with 0, but only a sum above 0 gives the caller
        // something to animate.
        any = any || sum > 0;
    };
    if (currentLevelTrack() == LevelTrack::Event) {
        bank(blastTournament(), EventLevels::GetTotalBlastEventScoreOfLevelFiveEvent());
        bank(starTournament(), EventLevels::GetTotalStarEventScoreOfLevelFiveEvent());
    }
    // Erased whether or not anything was credited, and only after both sums have been taken.
    prefs::Level5EventBlastCount.erase();
    prefs::Level5EventStarsCnt.erase();
    return any;
}

// The buttons that a tournament's map has of its own: the way back, and the chest that tells of the rewards.
class EventMapButtons : public Panel {
    void onCreate() override {
        const auto OnPreviousButtonPressed = [] {
            // Cleared first, so that the run started on the next line no longer finds a tournament
            // level running.
            TournamentManager::Instance().IsTournamentLevelRunning = false;
            controller().map->runStateManager();
        };
        onPress("btn-previous", OnPreviousButtonPressed, {.delay = 0});
        onPress("RewardButton", [] { windows().open(levelTournamentPopup("Rewards")); }, {.delay = 0, .lock = 1.5f});
    }
};
REGISTER_COMPONENT(EventMapButtons);

}  // namespace

REGISTER_COMPONENT(EventTrack);

std::string levelTournamentPopup(std::string_view kind) {
    // Whatever is not a Level_5 tournament, including none being active, gets the names with 10.
    return fmt::format("Prefabs/Popups/LevelTournament_{}_{}", isRunOfFive() ? 5 : 10, kind);
}

bool EventTrack::isCompleted() {
    // Both tests must hold. On a track of 5 levels, five won records with Event_LastUnlokedLevel
    // still at 4 do not complete it.
    const auto won = std::ranges::count_if(gameData().eventLevels.LevelDetails(), [](const LevelData* record) {
        return record->Status == 1 && record->LevelScore >= 1;
    });
    return won >= totalLevels() && profile().Event_LastUnlokedLevel >= totalLevels();
}

bool EventTrack::isTimeOver() { return levelTournamentTimer().RemainingTime <= 0; }

void EventTrack::onCreate() {
    listenWhileLive(OrientationDetector::OnOrientationChanged, [this](Orientation) {
        if (map().isEventLevel()) EventEpisodeScroll();
    });
    // Under a popup, or in a level, the map's next run finds the time over.
    listenWhileLive(LevelTournamentManager::OnLevelTournamentTimeOver, [this] {
        if (!windows().empty() || !isMapOnTop()) return;
        get<TournamentHooks>().hideLevelTournamentButtons();
        // The buttons go on whichever track is shown, but the closing scene plays only on the
        // event's map.
        if (map().isEventLevel()) start(EndLevelTournamentScreen(), "EndLevelTournamentScreen");
    });
}

void EventTrack::EventEpisodeScroll() {
    // Drops a scroll still waiting from an earlier call, so that turning the screen twice within
    // half a second scrolls once.
    cancelAllCalls();
    after(0.5f, [this] {
        // Map, track and orientation are looked up after the delay, since the map may have been
        // hidden or the screen turned meanwhile.
        const Ref<EpisodeScrollManager> scrollMap = map().scrollMap();
        if (scrollMap && map().isEventLevel() && isLandscape())
            scrollMap->MoveEpisodeToLevel(scrollMap->newestLevel(), 0.5f);
    });
}

Routine EventTrack::ResetLevelProgressForEvent() {
    using enum LevelLook::State;
    constexpr float stepTime = 1;
    const Ref<EpisodeScrollManager> scrollMap = map().scrollMap();
    // Cut to the levels the map has, as a button is asked for each. With 4 reached, levels 1 to 3
    // show as passed and 4 as current.
    const int reached = std::min(map().ResetEventProgress, scrollMap->levelCount());

    // The records are gone already; this shows the run as the player left it.
    for (int level = 1; level <= reached; ++level) scrollMap->button(level)->show({level < reached ? Passed : Current});
    scrollMap->CurrentLevelParticle().hide();
    scrollMap->frame().standOn(reached);
    co_await seconds(1.5f);

    EventEpisodeScroll();
    // From level 4 this locks 4, 3 and 2 while the frame moves to 3, 2 and 1. Each wait lasts as
    // long as the move, so one step ends before the next begins. A run lost on level 1 skips the
    // loop.
    for (int level = reached; level > 1; --level) {
        Object& button = scrollMap->button(level)->object();
        button.get<LevelButton>().show({Locked});
        instantiate("Map/level_disactive", button).destroy(stepTime);
        scrollMap->frame().TransitObject(level - 1, stepTime);
        audio::play("LevelResetSound");
        co_await seconds(stepTime);
    }

    // Nothing is recorded until the walk is over: a routine given up on the way counts no retry
    // and leaves ResetEventProgress set.
    countRetry();
    map().ResetEventProgress = 0;
    session().levelName = session().CurrentEventLevelNo = 1;
    profile().SetEventLastUnlokedLevel(1);
    scrollMap->SetcurrentUnlockParticle_sync();
    EpisodeData._callBoostScreen = true;
    // Popup requests wait while this is set, so it must be cleared before OtherPopupCode shows
    // what is due.
    map().isNormalFlowRunning = false;
    if (EpisodeData._unlockEpisode)
        touchGate().DisableTouchForDelay();
    else
        map().OtherPopupCode();
    if (market().ISFACEBOOKAVAILABLE) FacebookEpisodeFriendsData::ShowFriendsData();
}

Routine EventTrack::CallLevelTournamentCompletePopup() {
    if (isRunOfFive()) co_await inlined(LevelTournamentRewardsAnim());
    co_await seconds(2);
    // The frame's finish is awaited, so the popup does not cover it.
    co_await inlined(map().scrollMap()->frame().OnEventComplete(totalLevels()));
    touchGate().DisableTouchForDelay();
    // Its template makes it the completion popup.
    windows().open(levelTournamentPopup("Complete"));
}

Routine EventTrack::EndLevelTournamentScreen() {
    if (isRunOfFive()) co_await inlined(LevelTournamentRewardsAnim());
    co_await seconds(2);
    showClosed();
}

void EventTrack::showClosed() {
    touchGate().DisableTouchForDelay(1);
    get<TournamentHooks>().hideLevelTournamentButtons();
    windows().open("Prefabs/Popups/LevelTournament_Closed");
}

Routine EventTrack::LevelTournamentRewardsAnim() {
    // Banking comes before every early return below, so the scores count even when there is
    // nothing to show.
    if (!bankRunScores()) co_return;
    const bool blast = TournamentHooks::isRunning(League::Blast), star = TournamentHooks::isRunning(League::Star);
    get<TournamentHooks>().container(League::Blast).setActive(blast);
    get<TournamentHooks>().container(League::Star).setActive(star);
    if (!blast && !star) co_return;

    co_await seconds(1);
    // Icons start at 0, 0.35 and 0.7 s and fly for 1.5 s each, delay included. The last lands at
    // 2.2 s, just after this routine ends at 2.05 s; the two seconds its callers then wait cover
    // the rest.
    for (const float x : {-50.f, 0.f, 50.f}) {
        flyReward(star, x);
        co_await seconds(0.35f);
    }
    co_await seconds(1);
}

void EventTrack::flyReward(bool star, float x) {
    Object& icon = instantiate("Map/TournamentReward", object(), {{"icon", star ? "star" : "map-icon-blast"}});
    icon.setXY({x, 0});
    // Reversed, this grows the icon from nothing to its full size in 0.4 s, before the flight
    // begins at 0.5 s.
    scaleTo(icon, 0, 0.4f).reversed().ease(Ease::OutBack);
    // The icon was placed in this object's own space, but the target is a world position, hence
    // world() on the move.
    const Vec2 target = get<TournamentHooks>().container(star ? League::Star : League::Blast).worldPosition();
    moveTo(icon, target, 1).world().delay(0.5f).ease(Ease::InBack).then(this, [this, flown = Ref(icon)] {
        flown->destroy();
        // One icon stands for both leagues: with both running only stars fly, yet each landing
        // animates both buttons.
        for (const League league : {League::Blast, League::Star})
            if (TournamentHooks::isRunning(league)) get<TournamentHooks>().StarButtonAnimation(league);
    });
}

}  // namespace puffmere
