// The blast and the star tournament: timed events in which the players of a slot are ranked by the points they
// collect in levels, and ranks 1 to 10 win a reward. One controller, made twice from the description of its league;
// the cloud side is backend/score_slots.h. The entry is stored, so a later launch resumes it without a fetch.
//
// States: None -> Checking -> Running (or Joined, whose end has passed) -> Ended -> Won or NotWon -> None, by the
// countdown's end, the final list, the claim and the closed popup; a check that fails leaves the state before it.
#pragma once

#include <optional>

#include "backend/data_base_manager.h"
#include "backend/score_slots.h"
#include "core/analytics_names.h"
#include "prelude/prelude.h"
#include "save/tournament_types.h"
#include "services/messaging.h"
#include "tournaments/ranking.h"

namespace puffmere {

class Countdown;

enum class TournamentScreen { Start = 0, Close = 1, Win = 2 };

enum class ScoreTournamentState {
    None,      // no tournament held
    Checking,  // the entry or resume check is out
    Joined,    // a row is held whose end passed before it could start
    Running,   // the countdown ticks and levels add points
    Ended,     // the end has passed; the final list is awaited
    Won,       // ranked 1 to 10, or alone in the slot: the reward is due
    NotWon,    // the closed popup is due
};

// Where the two leagues differ.
struct ScoreTournamentKind {
    League league;
    // Before every stored key: "TournamentId" and "StarTournamentId".
    std::string_view keyPrefix;
    // The counter on the player's profile row at each entry.
    std::string_view entryCounter;
    UserPropertyType endedPlayers;
    // Where a five-level tournament keeps the points of its levels until its end.
    std::string_view levelFiveKey;
    // The popups' templates: the leaderboard, then it with "_Winner", "ClosedScreen", "StartScreen".
    std::string_view popup;
    std::string_view closedPopup;
    // Points come as fractions and are rounded up.
    bool roundsUp;
    // The player at the last level of the game, with no newer levels to come, may still join.
    bool joinsAtLastLevel;
    // The player's chosen name stands on the leaderboard; otherwise the social name or the short id.
    bool showsChosenName;
    // The player's row, found on entry, keeps the name it has.
    bool keepsRowName;
    // The player's row in the cloud takes the player's name once it is known: chosen, or brought by a sign-in.
    bool rowTakesKnownName;
    // The first list of the run opens the leaderboard only once no start popup is due.
    bool leaderboardWaitsForStart;
    // The booster screen's hint about stars that old levels can still earn: "Show_PreviousLevel_Help".
    bool hasLevelHint;
    // On the leaderboard: other players' names cut to this many characters (0: whole), and whether the player's own
    // row shows the name the player is known by here, rather than the one in the cloud.
    int nameCut;
    bool ownRowShowsLocalName;
    // The names the screens are logged under.
    ScreenName startScreen;
    ScreenName leaderboardScreen;
    ScreenName rewardsScreen;
    ScreenName closedScreen;
    // Counted at each closed popup, and the push topics of the first and third.
    std::string_view completeCountKey;
    Topics firstTopic;
    Topics thirdTopic;
};

const ScoreTournamentKind& kindOf(League league);

// What the ranks win: `PowerId` 1 to 11 is that many of a power, 20 that many hours of infinite lives, 99 is shown
// only.
struct TournamentRewardDetails {
    struct Rewards {
        int PowerId = 0;
        int Count = 0;
    };
    int Rank = 0;
    std::vector<Rewards> RewardList;
};
std::span<const TournamentRewardDetails> rankRewards(League league);
// The first row of the rank, if any.
const TournamentRewardDetails* rewardOfRank(League league, int rank);

// A claim of a rank reward, kept on the device from the moment it is made until its reward is paid, or the cloud says
// that there is nothing to pay: the row it claims (the tournament and the player's id then), the rank and total it was
// won with, and the mark under which the cloud takes it.
struct KeptClaim {
    int tournament = 0;
    std::optional<int> rank;
    std::string mark;
    int total = 0;
    // Empty in a claim kept before claims named their player: the player of now.
    std::string player;
};

// A tournament whose final list had not come when another id took the device's progress: the row that the list ranks
// (the tournament, its slot and start, and the player's id then), the total that the device showed, and whether its
// end had passed; one that the device had not looked at in that run is looked up first.
struct RankDue {
    int tournament = 0;
    int slot = 0;
    int total = 0;
    std::string startTime;
    std::string player;
    bool ended = true;
};

// A prize paid where no winner popup waited for it, to be shown as claimed.
struct PaidPrize {
    int rank = 0;
    int total = 0;
};

class ScoreTournament : public Component {
public:
    // With whether the player takes part in one that is running.
    Event<bool> OnTournamentDataFetched;
    Event<> OnTournamentUserListFetched;
    Event<> OnTournamentRankUpdate;
    Event<> OnTournamentScoreUpdate;
    Event<TournamentScreen> OnTournamentScreenStatus;
    // The first list of the run: the map may open the leaderboard.
    Event<> OnLeaderboardDue;
    // A prize was paid where no winner popup waited for it: the map shows it (`prizeToShow`).
    Event<> OnPrizePaid;
    // Every second, with the time left as "hh:mm:ss".
    Event<const std::string&> OnTournamentTimerUpdateEvent;

    int TournamentId = 0;
    int TournamentSlotId = 0;
    int TournamentRewardClaimStatus = 0;
    std::string TournamentStartTime;
    int TournamentTotalScore = 0;
    // The slot, highest score first, with shared ranks.
    std::vector<RankedEntry> lstTournamentPlayersDetails;
    // -1 after a reset.
    int UserRank = 1;
    std::string UserName;

    // Which popups are due on the map.
    bool doShowRewardScreen = false;
    bool doShowStartScreen = false;
    bool doShowCloseScreen = false;
    bool ShowLeaderBoardAfterDelayon = false;
    // The result may be announced; whatever opens a leaderboard or closed popup clears it.
    bool isRewardpopupViewed = true;
    bool doShowLeaderboardInEpisode = false;
    // The next list stores the rank as the one last seen.
    bool shouldSaveRank = false;
    // A level was completed while it ran.
    bool isFirstLevelCompleted = false;

    // Read by the level screens and the map.
    bool isTournamentStarted = false;
    bool isTournamentCompleted = false;

    const ScoreTournamentKind& kind() const { return *kind_; }
    ScoreTournamentState state() const { return state_; }
    League league() const { return kind_->league; }
    void setKind(const ScoreTournamentKind& kind) { kind_ = &kind; }

    // After the level sync, above level 25: resumes a stored tournament, or looks for a running one to join.
    void CheckForTournament();
    // Enters the running event, or resumes the stored one. Nothing while a check is out or one runs.
    void InitTournament(std::optional<ScoreEventDetails> running = std::nullopt);

    void IncreamentTournamentScore(double points);
    // What a won level brings: its points with the fraction dropped, 7 for 7.9.
    void addLevelPoints(double points);
    void CallUpdateTournamentScore();
    void GetUsersList();
    // Marks the reward as paid in the cloud, then pays it, once: a claim already out is not sent again, and a claim
    // that the cloud took but the game did not live to pay is paid at the next resume.
    void CallClaim(const std::function<void(RequestStatus)>& callback);
    // The star league's other claim, through the maker's claim script rather than the slot table, on the same terms;
    // the blast league has none. Nothing in the game calls it.
    void ClaimReward(const std::function<void(RequestStatus)>& callback);
    void ResetTournamentData();
    // The reward that the player has won and not claimed yet is kept as a claim to be made later, under the player's
    // id of now, as when another id is about to take the device's progress, which resets the tournament; so is a
    // tournament that has ended without its final list, which tells later whether there is a reward.
    void keepDueReward();
    // Makes the claims kept of tournaments that are no longer held, one after the other, and pays each that the
    // cloud takes: a claim whose answer came after its tournament was reset, and a reward kept over a change of id.
    void settleKeptClaims();
    std::optional<PaidPrize> prizeToShow() const;
    void prizeShown();
    // The player's new name, for the rows to come, and for the player's row where the league writes it.
    void UpdateUserName(const std::string& name);

    // Seconds to the end; below 0 once it has passed, 0 with none held.
    double RemainingTime() const;
    std::string timerText() const;
    // The rank that the leaderboard showed last, stored.
    int lastSeenRank(int fallback) const;
    void storeLastSeenRank(int rank) const;
    // The player's row is the player's.
    static bool isOwn(const TournamentPlayersDetails& entry);

protected:
    void onCreate() override;

private:
    struct Keys;
    const Keys& keys() const;
    void setState(ScoreTournamentState state);
    void afterEntry(SlotEntryAnswer answer, bool resuming);
    void restore(const TournamentSlotDetails& row);
    void startCountdown();
    void CalculateTotalSeconds(const std::string& endTime);
    void CallAfterTimerStop();
    void placeOwnRow(bool keepName);
    void SaveUserRank();
    void AfterUsersListFetched();
    void InvokeOntournamentListFetched();
    // The fetch's steps: each returned row into the list, then, after the last page, the ranks and what follows.
    void FillTournamentPlayerList(const std::vector<TournamentPlayersDetails>& rows);
    void AfterTournamentUserListFetched();
    // Pays the claim kept for the event, unless the row says that another device of the player's made the claim
    // that the cloud took (`claimedBy`, the row's mark; empty where the claim is known to be this device's). With
    // `announcedTotal` (the row's, where the claim does not hold it), no winner popup waits for the answer, and the
    // map is to show the prize.
    bool payKeptClaim(int tournamentId, std::string_view claimedBy = {}, std::optional<int> announcedTotal = {});
    std::vector<KeptClaim> keptClaims() const;
    void keepClaims(const std::vector<KeptClaim>& claims) const;
    std::optional<KeptClaim> takeKeptClaim(int tournament) const;
    // The final list of a tournament whose rank was due: a winning rank is kept as a claim, to be made at once.
    void rankAfterItsEnd(const RankDue& ranking, std::vector<TournamentPlayersDetails> slot);
    // The row of a tournament whose rank was due and whose end was not known: one that has ended waits for its list.
    void endedAsChecked(RankDue ranking, const SlotEntryAnswer& answer);
    void forgetRankDue(int tournament) const;
    // The held tournament's claim, kept now if it was not yet.
    KeptClaim keepClaim();
    // One claim in flight: `send` marks the reward as claimed under the claim's mark and answers how that went.
    void claim(const std::function<void(RequestStatus)>& callback,
               const std::function<void(const KeptClaim&, std::function<void(SlotWrite)>)>& send);
    // Once the claim is on the disk.
    void sendClaim(const KeptClaim& kept, const std::function<void(RequestStatus)>& callback,
                   const std::function<void(const KeptClaim&, std::function<void(SlotWrite)>)>& send);
    std::string playerName() const;
    // The addition of points to the row that is on its way, or else one of every point the row does not hold yet.
    std::optional<ScoreAddition> nextAddition();
    // Once the addition is on the disk.
    void sendAddition(int tournament, const ScoreAddition& addition);
    // The row holds the addition, and this total where the answer told it.
    void added(const ScoreAddition& addition, std::optional<int> rowTotal);
    void forgetUnsent();
    // Writes the player's own name to the held row, unless the row carries it already or the player has none.
    void writeRowName(const std::string& onRow = {});

    const ScoreTournamentKind* kind_ = nullptr;
    ScoreTournamentState state_ = ScoreTournamentState::None;
    Ref<Countdown> countdown_;
    bool claimInFlight_ = false;
    bool scoreWriteInFlight_ = false;
    bool settling_ = false;
    // How many times the tournament was reset in this run.
    int resets_ = 0;
    bool firstListOfRun_ = true;
    std::optional<UnixTime> end_;
};

ScoreTournament& scoreTournament(League league);
inline ScoreTournament& blastTournament() { return scoreTournament(League::Blast); }
inline ScoreTournament& starTournament() { return scoreTournament(League::Star); }

}  // namespace puffmere
