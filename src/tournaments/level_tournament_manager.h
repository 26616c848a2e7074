// The level tournament: a run of five or ten levels of its own, which the cloud announces, the player plays on a map
// of its own, and which may be played up to three times more while the event lasts. This is its state and its
// rules; the screens read it and call it, and it tells them through its events.
#pragma once

#include "core/date_time.h"
#include "core/singleton.h"
#include "tournaments/level/level_tournament.h"

namespace puffmere {

class Countdown;

class LevelTournamentManager : public Singleton<LevelTournamentManager> {
public:
    // With true when one starts, is restored or waits for a repeat, with false when its time is over.
    static inline Event<TournamentTypes, bool> OnTournamentStartEvent;
    // The countdowns' texts, every second.
    static inline Event<const std::string&> OnLevelTournamentTimerUpdateEvent;
    static inline Event<const std::string&> OnLevelTournamentRepeatModeTimerUpdateEvent;
    // The event's time ran out; the map shows the closed popup if the player is on the tournament's own map.
    static inline Event<> OnLevelTournamentTimeOver;

    // Empty while none is held: before any, and after a stop.
    LevelTournament CurrentTournamentDetails;
    // The newest unlocked level of the run, from 1.
    int CurrentLevelProgress = 1;
    bool IsTournamentActivated = false;
    // The band and the slot of the documents that the run is played from.
    int currentSlotId = 1;
    int currentPartId = 1;

    LevelTournamentState state() const;

    // From the one running row of the cloud's table. A garbled row, or one with too little time left, starts
    // nothing and changes nothing.
    void StartLevelTournament(const LevelTournamentDetails& row);
    // At launch, and when the saved files are loaded again.
    void InitLevelTournament();
    // Looks at a repeat that was prepared: starts it, waits for it, or ends the tournament.
    void InitLevelTournament_Repeat();
    // When the rest before a repeat is over.
    void StartLevelTournament_Repeat();

    // Enters the tournament's own map. A lost or abandoned level of a run of five costs the whole run.
    void StartTournamentLevels();
    void SetLevelStatus(int currentProgress, bool IsCompleted);

    // The last level is won: grants the rewards, counts the completion and either prepares a repeat or ends the
    // tournament. True when a repeat follows. Once per run: a second call finds no tournament held.
    bool CompleteTournament();
    // When the completion popup has gone: the rest before the repeat begins.
    void AfterCompletion();
    // A video skips the rest before a repeat; the rematch's own video is reported as the way it was unlocked.
    void UnlockRepeatByVideo(bool byTheRematchVideo = true);

    // Forgets the run, but keeps the kind active and its countdown running, so that a repeat can follow.
    void StopTournament();
    // Forgets the tournament's repeats.
    void EndLevelTournamentEvent();

    void InvokeTournamentStartEvent(TournamentTypes type);
    void InvokeTournamentCloseEvent(TournamentTypes type);

    double RemainingTime() const;
    double RemainingTime_Repeat() const;

protected:
    void onCreate() override;

private:
    // What start, restore and repeat have in common: the tournament is held, its kind active and its countdown runs.
    void begin(LevelTournament details, double secondsLeft);
    // Start and repeat: the stored keys, the player's counter and the analytics of a start.
    void store(const LevelTournament& details, UnixTime end, double secondsLeft);
    void startCountdown(double seconds);
    void startRepeatCountdown(double seconds);
    void OnTimerStopped();
    void OnRepeatTimerStopped();

    Ref<Countdown> timer_;
    Ref<Countdown> repeatTimer_;
};

inline LevelTournamentManager& levelTournament() { return LevelTournamentManager::Instance(); }

}  // namespace puffmere
