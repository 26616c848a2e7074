// The trophy tournament: a timed streak of wins on the newest level, whose bronze, silver and gold trophies each bring
// boosters into the next level. This is its state; the streak's rules are in tournaments/trophy/trophy_streak.h.
#pragma once

#include "core/singleton.h"
#include "events/reward.h"

namespace puffmere {

class Countdown;

// One row of "pf_trophy_tournament".
struct TrophyTournamentDetails {
    static constexpr std::string_view table = "pf_trophy_tournament";

    int Id = 0;
    int TotalUsers = 0;
    // UTC, "2021-05-01 10:00:00".
    std::string StartDate;
    std::string EndDate;
    // Bronze, silver and gold, ";" between them: "Movesplus_1;Movesplus_1,Bombstripe_1;...".
    std::string Rewards;
    // Only players up to this level take part; 0 for all.
    int UptoLevels = 0;
    std::string GoogleExcludeVersions;
    std::string IosExcludeVersions;
    std::string AmazonExcludeVersions;
    std::string SamsungExcludeVersions;
};

inline constexpr size_t trophyCount = 3;

// Exactly three groups, each of good rewards; none otherwise.
std::optional<std::vector<RewardList>> trophyRewards(std::string_view text);

struct TrophyTournament {
    std::string startTime;
    std::string endTime;
    // What each trophy gives at the start of a level, bronze first.
    std::vector<RewardList> reward;
};

class TrophyTournamentManager : public Singleton<TrophyTournamentManager> {
public:
    // With true when it starts or is restored, with false when it ends.
    static inline Event<bool> TrophyTournamentStartStopEvent;
    // The countdown's text, every second.
    static inline Event<const std::string&> onTrophyTournamentTimerUpdateText;
    // The trophy popup on top has been closed by TrophyProgressRemoveScreen: with true when the map's own popups had
    // opened it (and the map goes on with the rest of them unless the booster screen is to follow), with false when
    // its trophy button had (and the booster screen of the newest level follows).
    static inline Event<bool, bool> OnTrophyProgressRemoved;

    bool isfromEpisodeScreen = false;
    bool isOpenBoostScreen = false;
    bool isTrophyRunning = false;
    // The streak that the player has been shown.
    int TrophyStatusCount = 0;
    int TrophyLastLevel = 0;
    bool isLossTrophy = false;
    TrophyTournament CurrentTournamentDetails;

    // From the one running row of the cloud's table; a garbled row starts nothing and ends nothing.
    void StartTropyTournament(const TrophyTournamentDetails& row);
    // At launch, after the saved files are loaded.
    void InitTrophyTournament();

    // The stored streak; also keeps its level in TrophyLastLevel.
    int GetTrophyStatus();
    int GetLastTrophyLevel() const;
    // Of the stored streak, or of the one that the player has been shown.
    int GetCurrentTrophyNO(bool isUpdated) const;
    bool isTrophyChange() const;
    bool isTrophyStateChanged() const;
    // A streak is running, and the level about to be played is the newest.
    bool isTrophyProgressStart() const;
    // The boosters of the trophy that the player holds, for the next level; empty without one.
    const RewardList* heldTrophyRewards() const;

    // Closes the top popup half a second from now, and lets the map go on. No flow of the game calls it.
    void TrophyProgressRemoveScreen();

    void InvokeTrophyTournamentStartEvent() { TrophyTournamentStartStopEvent.raise(true); }
    void InvokeTrophyTournamentCloseEvent() { TrophyTournamentStartStopEvent.raise(false); }

    double RemainingTime() const;

protected:
    void onCreate() override;

private:
    void run(double seconds);
    void OnTimerStopped();

    Ref<Countdown> timer_;
};

inline TrophyTournamentManager& trophyTournament() { return TrophyTournamentManager::Instance(); }

}  // namespace puffmere
