/*
 * Starts, restores, repeats and ends the level tournament. A new row, a stored run and a due
 * repeat pass their own checks and then meet in begin(), which fills CurrentTournamentDetails,
 * activates the kind in the registry, starts the event's countdown and raises the start event. The
 * preferences mirror that state, so that a launch can rebuild it. CompleteTournament copies the
 * stored details for a repeat before StopTournament erases them; a second countdown then measures
 * the rest, and its end calls StartLevelTournament_Repeat. The event's own countdown runs on
 * through the rest and decides whether a repeat still fits.
 */
#include "tournaments/level_tournament_manager.h"

#include "backend/tournament_counters.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "engine/core/random.h"
#include "engine/storage/safe_file.h"
#include "events/countdown.h"
#include "platform/device.h"
#include "prelude/parse.h"
#include "save/event_clock.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "services/analytics.h"
#include "services/messaging.h"
#include "tournaments/countdowns.h"
#include "tournaments/level/level_tournament_keys.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {
namespace {

using namespace level_tournament;

TournamentManager& registry() { return TournamentManager::Instance(); }

// Strictly greater: a player whose last unlocked level equals the constant is still kept out.
bool levelGate() { return profile().LastUnlockedLevel > Constants::LevelTournament_MinLevel; }

bool isTester() { return IpAddressManager::Instance().gameUserType == GameUser::Local; }

UnixTime trustedNow() { return static_cast<UnixTime>(device().trustedTime()); }

// The end of the last tournament of a kind that began, to tell a restore from a new start in the reports.
engine::StringPref lastEnd(TournamentTypes type, bool repeat = false) {
    // For a kind named Level_5 the keys are LevelEvent_Endtime_Level_5 and, for its repeats,
    // LevelEvent_Endtime_Level_5_Repeat, so a first run and a repeat are remembered apart.
    return engine::StringPref(fmt::format("LevelEvent_Endtime_{}{}", tournamentName(type), repeat ? "_Repeat" : ""));
}

Analytics::LevelEvent reportOf(const LevelTournamentManager& manager) {
    return {.levels = manager.CurrentTournamentDetails.totalLevels,
            .part = manager.currentPartId,
            .slot = manager.currentSlotId};
}

// What the completions of each kind count and report.
struct CompletionReport {
    UserPropertyType player;
    ScreenName screen;
    std::string_view counter;
    std::string_view property;
    Topics first, third;
};

// Whatever is not Level_5 is reported as a ten, so a further kind needs a branch of its own here.
CompletionReport completionReport(TournamentTypes type) {
    if (type == TournamentTypes::Level_5)
        return {
            UserPropertyType::Level_5, ScreenName::level_5_complete, "level_5_event_completed_Count", "levelevent_5",
            Topics::Five_Event_1,      Topics::Five_Event_3};
    return {UserPropertyType::Level_10,
            ScreenName::level_10_complete,
            "level_10_event_completed_Count",
            "levelevent_10",
            Topics::Ten_Event_1,
            Topics::Ten_Event_3};
}

// Reads the kind, the level count and the slot from the manager, so it has to run while the run is
// still held, before StopTournament empties the details.
void reportCompletion(const LevelTournamentManager& manager) {
    const CompletionReport report = completionReport(manager.CurrentTournamentDetails.tournamentType);
    analytics().SetUserProperty(UserProperty::EventPlayers, report.player);
    analytics().LogScreenName(report.screen);
    analytics().Level_Event_End(reportOf(manager));
    const int completed = engine::IntPref(std::string(report.counter)).add();
    analytics().SetUserProperty_New(report.property, std::to_string(completed));
    // The third completion and those after it name both topics of the kind; the first two name the
    // first topic alone.
    if (completed >= 3)
        messaging().SubscribeTopics(report.third, report.first);
    else
        messaging().SubscribeTopics(report.first, Topics::NONE);
}

// Each entry, a repeat's too, counts on the player's profile under the kind's name.
void countEntry(TournamentTypes type) { UpdateUserTournamentCount(fmt::format("{}_Tournament", tournamentName(type))); }

// Erases the shared LevelTournamentEndTime as well, which StartLevelTournament_Repeat needs, so
// this must not run between preparing a repeat and starting it. The details and rewards of the run
// itself stay stored.
void forgetRepeat() {
    for (const engine::StringPref* key :
         {&prefs::LevelTournamentEndTime, &prefs::LevelTournamentDetails_Repeat,
          &prefs::LevelTournamentRewardsDetails_Repeat, &prefs::LevelTournament_RepeatModeStatus,
          &prefs::LevelTournament_RepeatModeStartTime, &prefs::LevelTournament_RepeatModeStartTime_Unbiased})
        key->erase();
    prefs::LevelTournamentPopupShown.erase();
}

}  // namespace

REGISTER_COMPONENT(LevelTournamentManager);

void LevelTournamentManager::onCreate() {
    // When settleIn refuses, the countdowns are not created, which is why the methods that read
    // the remaining time test them for null.
    if (!settleIn()) return;
    timer_ = object().add<Countdown>();
    listen(timer_->ticked, [this](const std::string& text) {
        // The shared timer value is refreshed before the event goes out, so that a listener who
        // reads it sees the same second as the text.
        levelTournamentTimer().RemainingTime = timer_->RemainingTime();
        OnLevelTournamentTimerUpdateEvent.raise(text);
    });
    listen(timer_->finished, [this] { OnTimerStopped(); });
    repeatTimer_ = object().add<Countdown>();
    listen(repeatTimer_->ticked, [this](const std::string& text) {
        levelTournamentTimer_Repeat().RemainingTime_Repeat = repeatTimer_->RemainingTime();
        OnLevelTournamentRepeatModeTimerUpdateEvent.raise(text);
    });
    listen(repeatTimer_->finished, [this] { OnRepeatTimerStopped(); });
}

LevelTournamentState LevelTournamentManager::state() const {
    // After a launch in the middle of a rest, CurrentTournamentDetails is already filled, so the
    // rest's countdown has to be asked before the held run; otherwise the wait would count as
    // Running.
    if (repeatTimer_ && repeatTimer_->running()) return LevelTournamentState::WaitingForRepeat;
    if (!CurrentTournamentDetails.empty() && RemainingTime() > 0) return LevelTournamentState::Running;
    // Between a completion and the closing of its popup no run is held and no rest is counted yet.
    // The stored repeat is then the sign that one follows, as long as the event has time left.
    if (prefs::LevelTournamentDetails_Repeat.exists() && RemainingTime() > 0)
        return LevelTournamentState::WaitingForRepeat;
    return LevelTournamentState::None;
}

double LevelTournamentManager::RemainingTime() const { return timer_ ? timer_->RemainingTime() : 0; }

double LevelTournamentManager::RemainingTime_Repeat() const { return repeatTimer_ ? repeatTimer_->RemainingTime() : 0; }

void LevelTournamentManager::StartLevelTournament(const LevelTournamentDetails& row) {
    if (!levelGate()) return;
    // The kind, the end date and the rewards are dereferenced below without a check of their own,
    // and rely on the row having passed here.
    if (!isValidRow(row)) {
        engine::logWarning("A level tournament row that cannot start: {} \"{}\" \"{}\"", row.Id, row.EventType,
                           row.Rewards);
        return;
    }
    gameData().eventLevels.DeleteAllProgress_Tournament();
    CurrentTournamentDetails = {};
    if (registry().RepeatModeCount > 0) registry().isRepeatMode = true;

    LevelTournament details;
    details.tournamentType = *rowType(row, engine::rng().range(0, 2));
    details.totalLevels = levelsOf(details.tournamentType);
    const UnixTime end = *parseDateTime(row.EndDate);
    // The slot has to be known before anything is stored, because it is written into the details
    // and later decides the documents that are played.
    const std::optional<std::string> slot = registry().GetNewLevelSlotId(details.tournamentType);
    if (!slot) return engine::logWarning("The slot table has no slot of {}", tournamentName(details.tournamentType));
    details.levelSlot = *slot;
    details.rewards = *GetRewardsList(row.Rewards);
    details.startTime = row.StartDate;
    details.endTime = row.EndDate;

    // Measured against the server's time, not the device's: an end at 12:00:00 seen at 11:00:00
    // leaves 3600 seconds.
    const auto secondsLeft = static_cast<double>(end - IpAddressManager::GetCurrentServerTime());
    if (!hasTimeToJoin(secondsLeft, isTester())) return;
    store(details, end, secondsLeft);
    // The rewards have a key of their own, which store() does not write; decodeDetails needs both
    // texts to rebuild the run.
    prefs::LevelTournamentRewardsDetails.set(row.Rewards);
    begin(details, secondsLeft);
    countEntry(details.tournamentType);
    UpdateLevelTournamentUserCount(row.Id);
    // Recorded so that InitLevelTournament, which compares this end with the restored one, does
    // not report the same start again after a launch.
    lastEnd(details.tournamentType).set(details.endTime);
    analytics().Level_Event_Start(reportOf(*this));
}

// Keeps the end on two clocks: the row's own end, and the trusted clock plus the seconds left.
// With 3600 seconds left and a trusted clock at 5000, the second is 8600. Restoring reads both, so
// they have to be written together.
void LevelTournamentManager::store(const LevelTournament& details, UnixTime end, double secondsLeft) {
    prefs::LevelTournamentStatus.set(generalDateTimeText(end));
    prefs::LevelTournamentDetails.set(encodeDetails(details));
    prefs::LevelTournamentEndTime.set(generalDateTimeText(end));
    prefs::LevelEventCompleteUnbiased.set(generalDateTimeText(trustedNow() + static_cast<UnixTime>(secondsLeft)));
}

// The details come by value because the slot may be corrected here before they are held. The
// caller has already checked the level and the time left, and a start or a repeat has stored its
// keys.
void LevelTournamentManager::begin(LevelTournament details, double secondsLeft) {
    const std::string playable = slotToPlay(tournamentLevelSlots().lstAllSlots, details.tournamentType,
                                            details.levelSlot, profile().LastUnlockedLevel, levelWorld().TOTAL_LEVELS);
    if (playable != details.levelSlot) {
        engine::logWarning("The held level tournament's slot {} is no slot of the table: it plays {}",
                           details.levelSlot, playable);
        details.levelSlot = playable;
        // The corrected slot is stored too, so that the next launch restores the slot that was
        // really played.
        prefs::LevelTournamentDetails.set(encodeDetails(details));
    }
    // A slot text that cannot be parsed falls back to part 1, slot 1, so the two ids hold usable
    // numbers in that case too.
    const SlotIds ids = parseLevelSlot(details.levelSlot).value_or(SlotIds{1, 1});
    currentSlotId = ids.slot;
    currentPartId = ids.part;
    // The details, the ids and the registry are set before the countdown and the event, since
    // listeners of the start event may read them at once.
    CurrentTournamentDetails = details;
    IsTournamentActivated = true;
    // Only switches repeat mode on. Switching it off is left to EndLevelTournamentEvent and to the
    // path of a repeat that cannot start.
    if (registry().RepeatModeCount > 0) registry().isRepeatMode = true;
    registry().activate(details.tournamentType);
    registry().RunningTournamentName = tournamentName(details.tournamentType);
    startCountdown(secondsLeft);
    InvokeTournamentStartEvent(details.tournamentType);
}

void LevelTournamentManager::InitLevelTournament() {
    // The repeat number first, so that a repeat restored now plays the harder documents.
    registry().GetCurrentLTRepeatMode();
    if (!levelGate()) return;
    // A prepared repeat goes first: completing the run before it has erased the ordinary details,
    // so the checks below would find nothing to restore.
    if (prefs::LevelTournamentDetails_Repeat.exists()) return InitLevelTournament_Repeat();
    if (!prefs::LevelTournamentDetails.exists() || prefs::LevelTournamentStatus.get().empty()) return;

    const std::optional<LevelTournament> details =
        decodeDetails(prefs::LevelTournamentDetails.get(), prefs::LevelTournamentRewardsDetails.get());
    if (!details) return engine::logWarning("The stored level tournament cannot be read");

    // The drawn levels go back into the registry before the run begins, since the board looks up
    // there which level to play in place of another.
    if (prefs::levelTournament_randomlevels.exists())
        for (const auto& [event, level] : parseRandomLevels(prefs::levelTournament_randomlevels.get()))
            registry().RandomlevelDetails[event] = level;

    const RestoredEnd restored = restoredEnd(prefs::LevelTournamentStatus.get(), prefs::LevelEventCompleteUnbiased);
    // The time ran out while the game was closed: the progress is dropped, and with no countdown
    // and no details held, state() answers None.
    if (restored.secondsLeft <= 0) return gameData().eventLevels.DeleteAllProgress_Tournament();

    begin(*details, static_cast<double>(restored.secondsLeft));
    // An end that differs from the recorded one means this start was not reported yet from here;
    // equal texts mean a mere restore.
    if (lastEnd(details->tournamentType).get() != details->endTime) analytics().Level_Event_Start(reportOf(*this));
}

void LevelTournamentManager::InitLevelTournament_Repeat() {
    if (!levelGate() || !prefs::LevelTournamentDetails_Repeat.exists()) return;
    const std::optional<LevelTournament> details =
        decodeDetails(prefs::LevelTournamentDetails_Repeat.get(), prefs::LevelTournamentRewardsDetails_Repeat.get());
    // One clock is chosen for both differences below, so that the time left and the rest are
    // measured from the same moment.
    const UnixTime now = IpAddressManager::Instance().isLocalTimeUsed ? trustedNow() : utcNow();
    const auto remaining = static_cast<double>(
        GetEventCompletionTime(prefs::LevelTournamentStatus.get(), prefs::LevelEventCompleteUnbiased) - now);
    const auto wait = static_cast<double>(GetEventCompletionTime(prefs::LevelTournament_RepeatModeStartTime.get(),
                                                                 prefs::LevelTournament_RepeatModeStartTime_Unbiased) -
                                          now);
    // Details that cannot be decoded end the tournament like a repeat that has run out, whatever
    // the two times say.
    const RepeatStep step = details ? repeatStep(remaining, wait) : RepeatStep::End;
    if (step == RepeatStep::End) {
        if (!details) engine::logWarning("The stored repeat of the level tournament cannot be read");
        gameData().eventLevels.DeleteAllProgress_Tournament();
        // The kind is found before EndLevelTournamentEvent deactivates both kinds, because the
        // closing event still has to name it.
        const TournamentTypes type = details ? details->tournamentType : registry().GetCurrentLevelTournament();
        CurrentTournamentDetails = {};
        EndLevelTournamentEvent();
        if (type != TournamentTypes::None) InvokeTournamentCloseEvent(type);
        return;
    }

    CurrentTournamentDetails = *details;
    registry().activate(details->tournamentType);
    registry().RunningTournamentName = tournamentName(details->tournamentType);
    // The event's countdown must run before a repeat is started, because
    // StartLevelTournament_Repeat compares RemainingTime() with the time a repeat needs.
    startCountdown(remaining);
    if (step == RepeatStep::Start) {
        prefs::LevelTournamentPopupShown.erase();
        return StartLevelTournament_Repeat();
    }
    startRepeatCountdown(wait);
    InvokeTournamentStartEvent(details->tournamentType);
    // The first run of this event was recorded here and its repeat was not yet, which leaves a
    // start to report; once the repeat's end is recorded too, a launch reports nothing.
    if (lastEnd(details->tournamentType).get() == details->endTime &&
        lastEnd(details->tournamentType, true).get() != details->endTime)
        analytics().Level_Event_Start(reportOf(*this));
}

// Takes the stored repeat and erases its keys at once, so that it can be used a single time and
// the next launch restores the running repeat by the ordinary keys.
void LevelTournamentManager::StartLevelTournament_Repeat() {
    const std::string details = prefs::LevelTournamentDetails_Repeat.get();
    const std::string rewards = prefs::LevelTournamentRewardsDetails_Repeat.get();
    prefs::LevelTournamentDetails_Repeat.erase();
    prefs::LevelTournamentRewardsDetails_Repeat.erase();

    std::optional<LevelTournament> repeat = decodeDetails(details, rewards);
    const std::optional<UnixTime> end = parseDateTime(prefs::LevelTournamentEndTime.get());
    const auto secondsLeft = end ? static_cast<double>(*end - IpAddressManager::GetCurrentServerTime()) : 0.0;
    // All five must hold: readable details, a readable end, the level, enough on the running
    // countdown and enough by the server's time. The optionals are tested first, as the code after
    // the failure branch dereferences them.
    const bool starts =
        repeat && end && levelGate() && RemainingTime() > repeatStartNeeds && hasTimeToJoin(secondsLeft, isTester());
    if (!starts) {
        // Nothing is left to play: the tournament ends here rather than leave a track without details behind.
        const TournamentTypes type = repeat ? repeat->tournamentType : registry().GetCurrentLevelTournament();
        registry().isRepeatMode = false;
        gameData().eventLevels.DeleteAllProgress_Tournament();
        CurrentTournamentDetails = {};
        EndLevelTournamentEvent();
        if (type != TournamentTypes::None) InvokeTournamentCloseEvent(type);
        return;
    }

    // Set before begin(), whose start event may lead listeners to ask whether this is a repeat.
    registry().isRepeatMode = true;
    repeat->startTime = prefs::LevelTournament_RepeatModeStartTime.get();
    // The end stays that of the event; a repeat gets a new start but no extra time.
    repeat->endTime = prefs::LevelTournamentEndTime.get();
    store(*repeat, *end, secondsLeft);
    prefs::LevelTournamentRewardsDetails.set(rewards);
    begin(*repeat, secondsLeft);
    countEntry(repeat->tournamentType);

    const std::string_view name = tournamentName(repeat->tournamentType);
    // Zero means that no rematch video shortened the rest, so the unlock is reported as one by
    // time. The flag is then cleared for the next repeat.
    if (prefs::LevelTournament_repeat_watchVideo.get() == 0)
        analytics().Repeat_Level_Event_Unlocked("time", name == "Level_5" ? "level_5" : "level_10");
    prefs::LevelTournament_repeat_watchVideo.set(0);
    if (lastEnd(repeat->tournamentType).get() == repeat->endTime) {
        lastEnd(repeat->tournamentType, true).set(repeat->endTime);
        analytics().Level_Event_Start(reportOf(*this));
    }
}

void LevelTournamentManager::StartTournamentLevels() {
    if (CurrentTournamentDetails.empty()) return;
    const TournamentTypes type = CurrentTournamentDetails.tournamentType;
    // Started 3 and completed 2 mean that the third level was begun and not won, so the run's
    // progress is deleted; 3 and 3 keep it. With no completed level stored, the default of 1
    // equals a started 1, so leaving the first level deletes nothing.
    if (type == TournamentTypes::Level_5 && prefs::Tournament_LevelStarted.exists() &&
        prefs::Tournament_LevelStarted.getOr(1) != prefs::Tournament_LevelCompleted.getOr(1))
        gameData().eventLevels.DeleteLevelProgress_Tournament(type, false);
    registry().IsTournamentLevelRunning = true;
    gameData().eventLevels.GetLevelDetails(tournamentName(type));
    // Read after GetLevelDetails has been called for this kind; keep that order, as the value
    // comes from the profile.
    CurrentLevelProgress = profile().Event_LastUnlokedLevel;
}

// A start moves only the first key and a win moves both, so the two differ exactly while a level
// begun last is unwon. StartTournamentLevels relies on that difference.
void LevelTournamentManager::SetLevelStatus(int currentProgress, bool IsCompleted) {
    prefs::Tournament_LevelStarted.set(currentProgress);
    if (IsCompleted) prefs::Tournament_LevelCompleted.set(currentProgress);
}

bool LevelTournamentManager::CompleteTournament() {
    if (CurrentTournamentDetails.empty()) return false;
    // What the end forgets and what it pays land on the disk together: a game killed between them would otherwise
    // keep the run with its won levels gone, and nothing paid for them.
    const engine::FileBatch together;
    // A copy, because StopTournament empties the held details before the rewards are granted and
    // the kind's name is still needed.
    const LevelTournament completed = CurrentTournamentDetails;
    // Taken before the branch below, where ending the event sets the count to zero; it tells
    // whether a first run or a repeat was completed.
    const int repeatsBefore = registry().RepeatModeCount;

    const bool repeats = mayRepeat(RemainingTime(), registry().GetCurrentLTRepeatMode());
    if (repeats) {
        registry().SetLTRepeatModeStatus();
        // The repeat plays from the same slot for the same rewards, so both texts are copied while
        // StopTournament has not erased them yet.
        prefs::LevelTournamentDetails_Repeat.set(prefs::LevelTournamentDetails.get());
        prefs::LevelTournamentRewardsDetails_Repeat.set(prefs::LevelTournamentRewardsDetails.get());
        const auto rest = static_cast<UnixTime>(repeatRest);
        // The rest's end is stored on both clocks already here, so that a game closed before its
        // completion popup goes away can still resume the wait at the next launch.
        prefs::LevelTournament_RepeatModeStartTime.set(generalDateTimeText(utcNow() + rest));
        prefs::LevelTournament_RepeatModeStartTime_Unbiased.set(generalDateTimeText(trustedNow() + rest));
    } else {
        EndLevelTournamentEvent();
    }
    reportCompletion(*this);

    engine::StringPref("lastplayed_" + std::string(tournamentName(completed.tournamentType))).erase();
    prefs::LevelTournamentCompleted.set(1);
    const std::string eventId = prefs::LevelTournamentId.get();
    if (repeatsBefore > 0)
        UpdateRepeatLevelTournamentCompleteUser(eventId, repeatsBefore);
    else
        UpdateLevelTournamentCompleteUser(eventId, false);
    // The run is forgotten before the rewards are saved with it, so that no restart can pay them again.
    StopTournament();
    grantRewards(completed.rewards);
    return repeats;
}

// Does nothing after a final completion, since EndLevelTournamentEvent has erased both keys by
// then.
void LevelTournamentManager::AfterCompletion() {
    if (!prefs::LevelTournamentDetails_Repeat.get().empty() &&
        !prefs::LevelTournamentRewardsDetails_Repeat.get().empty())
        registry().StartRepeatModeTimer();
}

void LevelTournamentManager::UnlockRepeatByVideo(bool byTheRematchVideo) {
    if (!repeatTimer_->running()) return;
    if (byTheRematchVideo) prefs::LevelTournament_repeat_watchVideo.set(1);
    // The repeat is not started directly: a rest of one second lets the countdown finish as usual,
    // so OnRepeatTimerStopped stays the one path from a wait to a repeat.
    startRepeatCountdown(1);
}

// The stored end times are left alone on purpose of the repeat: InitLevelTournament_Repeat and
// StartLevelTournament_Repeat still read them after the run is gone.
void LevelTournamentManager::StopTournament() {
    prefs::levelTournament_randomlevels.erase();
    prefs::LevelTournamentDetails.erase();
    prefs::LevelTournamentRewardsDetails.erase();
    CurrentLevelProgress = 0;
    IsTournamentActivated = false;
    registry().IsTournamentLevelRunning = false;
    registry().RunningTournamentName.clear();
    CurrentTournamentDetails = {};
    gameData().eventLevels.DeleteAllProgress_Tournament();
}

// Touches neither the held details nor the event's countdown; callers that end a waiting repeat
// clear the details themselves. Both kinds are deactivated, so it does not matter which one was
// running.
void LevelTournamentManager::EndLevelTournamentEvent() {
    registry().isRepeatMode = false;
    registry().RepeatModeCount = 0;
    forgetRepeat();
    if (repeatTimer_) repeatTimer_->StopTimer();
    levelTournamentTimer_Repeat().RemainingTime_Repeat = 0;
    registry().deactivate(TournamentTypes::Level_5);
    registry().deactivate(TournamentTypes::Level_10);
}

void LevelTournamentManager::InvokeTournamentStartEvent(TournamentTypes type) {
    OnTournamentStartEvent.raise(type, true);
}

void LevelTournamentManager::InvokeTournamentCloseEvent(TournamentTypes type) {
    OnTournamentStartEvent.raise(type, false);
}

void LevelTournamentManager::startCountdown(double seconds) {
    // The shared value is set at once, so that readers need not wait for the first tick.
    levelTournamentTimer().RemainingTime = seconds;
    timer_->StartTimer(seconds);
}

void LevelTournamentManager::startRepeatCountdown(double seconds) {
    levelTournamentTimer_Repeat().RemainingTime_Repeat = seconds;
    repeatTimer_->StartTimer(seconds);
}

void LevelTournamentManager::OnTimerStopped() {
    levelTournamentTimer().RemainingTime = 0;
    // After a completed run no details are held, so no closing event is raised for a kind; the
    // time-over event below goes out in either case.
    if (!CurrentTournamentDetails.empty()) InvokeTournamentCloseEvent(CurrentTournamentDetails.tournamentType);
    OnLevelTournamentTimeOver.raise();
}

void LevelTournamentManager::OnRepeatTimerStopped() {
    levelTournamentTimer_Repeat().RemainingTime_Repeat = 0;
    prefs::LevelTournamentPopupShown.erase();
    StartLevelTournament_Repeat();
}

}  // namespace puffmere
