/*
 * Runs one score tournament per league, with the differences between leagues kept in a table of
 * kinds. CheckForTournament leads through InitTournament to the cloud's answer, which afterEntry
 * turns into a running, ended or reset tournament. Points won are added to the total and kept as
 * unsent on the device, then go up one numbered addition at a time until the row has them. Fetched
 * lists are merged and ranked, and once the time is over the player's rank in them decides between
 * reward and close screen. Answers that arrive after a reset are recognised and dropped.
 */
#include "tournaments/score_tournament.h"

#include <cmath>
#include <random>
#include <unordered_map>

#include "backend/data_base_manager.h"
#include "backend/tournament_counters.h"
#include "core/constants.h"
#include "core/date_time.h"
#include "core/messages.h"
#include "core/profile.h"
#include "engine/storage/preferences.h"
#include "events/countdown.h"
#include "events/reward.h"
#include "save/ip_address_manager.h"
#include "save/player_counters.h"
#include "services/analytics.h"
#include "social/facebook_helper.h"
#include "tournaments/countdowns.h"
#include "tournaments/score_tournament_keys.h"

namespace puffmere {
namespace {

using engine::IntPref;
using engine::StringPref;

// CheckForTournament turns away levels up to and including this one, so level 26 is the first that
// gets in.
constexpr int entryLevel = 25;

// kindOf() and keys() index by the numeric value of League, so the rows must stand in the order of
// that enum.
constexpr std::array<ScoreTournamentKind, 2> kinds{{
    {.league = League::Blast,
     .keyPrefix = "",
     .entryCounter = "Blast_Tournament",
     .endedPlayers = UserPropertyType::Blast,
     .levelFiveKey = "Level5EventBlastCount",
     .popup = "Prefabs/Popups/Tournament",
     .closedPopup = "Prefabs/Popups/TournamentClosedScreen",
     .roundsUp = true,
     .joinsAtLastLevel = false,
     .showsChosenName = false,
     .keepsRowName = false,
     .rowTakesKnownName = false,
     .leaderboardWaitsForStart = true,
     .hasLevelHint = false,
     .nameCut = 20,
     .ownRowShowsLocalName = false,
     .startScreen = ScreenName::blast_tournament_start,
     .leaderboardScreen = ScreenName::blast_tournament_leaderboard,
     .rewardsScreen = ScreenName::blast_tournament_rewards,
     .closedScreen = ScreenName::blast_tournament_closed,
     .completeCountKey = "BlastCompleteCount",
     .firstTopic = Topics::Blast_Event_1,
     .thirdTopic = Topics::Blast_Event_3},
    {.league = League::Star,
     .keyPrefix = "Star",
     .entryCounter = "Star_Tournament",
     .endedPlayers = UserPropertyType::Star,
     .levelFiveKey = "Level-5-Event-StarsCnt",
     .popup = "Prefabs/Popups/StarTournament",
     .closedPopup = "Prefabs/Popups/StarTournamentClosedScreen",
     .roundsUp = false,
     .joinsAtLastLevel = true,
     .showsChosenName = true,
     .keepsRowName = true,
     .rowTakesKnownName = true,
     .leaderboardWaitsForStart = false,
     .hasLevelHint = true,
     .nameCut = 0,
     .ownRowShowsLocalName = true,
     .startScreen = ScreenName::star_tournament_start,
     .leaderboardScreen = ScreenName::star_tournament_leaderboard,
     .rewardsScreen = ScreenName::star_tournament_rewards,
     .closedScreen = ScreenName::star_tournament_closed,
     .completeCountKey = "StarCompleteCount",
     .firstTopic = Topics::Star_Event_1,
     .thirdTopic = Topics::Star_Event_3},
}};

}  // namespace

const ScoreTournamentKind& kindOf(League league) { return kinds.at(static_cast<size_t>(league)); }

namespace {

// This installation's name among the player's devices, by which the row tells its additions from those of the
// others; made at its first addition.
std::string deviceName() {
    static const StringPref stored{"TournamentDeviceId"};
    if (stored.get().empty()) {
        std::random_device seed;
        // Two 32-bit draws of eight hex digits each make a name of 16 characters, which is stored
        // and kept from then on.
        stored.set(fmt::format("{:08x}{:08x}", seed(), seed()));
    }
    return stored.get();
}

// The number of this device's last addition to a total, in any tournament.
const IntPref additionNumber{"TournamentScoreWriteNumber"};

}  // namespace

const ScoreTournament::Keys& ScoreTournament::keys() const {
    // Both sets of keys are built once, at the first call, from the prefixes of the table above;
    // the empty prefix and "Star" keep the leagues' stored values apart.
    static const std::array<Keys, 2> all{Keys(kinds[0].keyPrefix), Keys(kinds[1].keyPrefix)};
    return all.at(static_cast<size_t>(league()));
}

// Creates a league's tournament at its first use. The host object is kept across scenes, so that
// the countdown and the answers still on their way outlive a change of screen.
ScoreTournament& scoreTournament(League league) {
    static std::array<Ref<ScoreTournament>, 2> instances;
    Ref<ScoreTournament>& instance = instances.at(static_cast<size_t>(league));
    if (!instance) {
        Object& host = Object::create(league == League::Blast ? "TournamentController" : "StarTournamentController");
        host.keepAcrossScenes();
        instance = host.add<ScoreTournament>();
        instance->setKind(kindOf(league));
    }
    return *instance;
}

REGISTER_COMPONENT(ScoreTournament);

void ScoreTournament::onCreate() {
    // A component counts as Blast until setKind names its league, so that kind() and league() have
    // an answer from the start.
    if (!kind_) kind_ = &kindOf(League::Blast);
    countdown_ = object().add<Countdown>(Countdown::By::TrustedClock);
    listen(countdown_->ticked, [this](const std::string& text) {
        // The league is asked at each tick rather than captured, so a kind set after onCreate is
        // respected.
        remainingTimeOf(league()) = RemainingTime();
        OnTournamentTimerUpdateEvent.raise(text);
    });
    listen(countdown_->finished, [this] {
        remainingTimeOf(league()) = 0;
        CallAfterTimerStop();
    });
    // A player who joined as a guest stands on the leaderboard under the short id until the sign-in names them.
    listen(FacebookHelper::OnFBLoginResponse, [this] {
        if (!FacebookHelper::Instance().isUserLoggedIn() || TournamentId == 0) return;
        UserName = playerName();
        writeRowName();
    });
}

// The two flags are derived from the state here, so change the state through this method. None,
// Checking and Joined leave both false, which means that no points are taken while a check is out.
void ScoreTournament::setState(ScoreTournamentState state) {
    state_ = state;
    isTournamentStarted = state == ScoreTournamentState::Running;
    isTournamentCompleted = state == ScoreTournamentState::Ended || state == ScoreTournamentState::Won ||
                            state == ScoreTournamentState::NotWon;
}

bool ScoreTournament::isOwn(const TournamentPlayersDetails& entry) {
    // Without the first test a profile that has no id yet would match a row with an empty one.
    return !profile().UniqueId.empty() && entry.Unique_Id == profile().UniqueId;
}

std::string ScoreTournament::playerName() const {
    const std::string shortId = DataBaseManager::GetShortUniqueId();
    std::string name;
    if (kind().showsChosenName) {
        name = PlayerCounters::GetUserName(false, false);
    } else if (FacebookHelper::Instance().isUserLoggedIn()) {
        name = FacebookHelper::Instance().MeName;
    }
    // An empty name and the placeholder "Guest User" both give way to the short id, so that guests
    // can be told apart on the leaderboard.
    return name.empty() || name == "Guest User" ? shortId : name;
}

double ScoreTournament::RemainingTime() const {
    if (countdown_ && countdown_->running()) return countdown_->RemainingTime();
    // With no countdown running, the league's last shared value answers: 0 after the end or a
    // reset, -1 for an end date that could not be read.
    return remainingTimeOf(league());
}

std::string ScoreTournament::timerText() const { return countdownText(RemainingTime()); }

int ScoreTournament::lastSeenRank(int fallback) const { return keys().userRank.getOr(fallback); }
void ScoreTournament::storeLastSeenRank(int rank) const { keys().userRank.set(rank); }

void ScoreTournament::CheckForTournament() {
    // Claims kept from earlier are settled before the level check, so they are dealt with even
    // when no tournament can be entered.
    settleKeptClaims();
    if (profile().LastUnlockedLevel <= entryLevel) return;
    // A held tournament is resumed without asking for the running events, as its row brings the
    // start and end times.
    if (keys().id.get() != 0) return InitTournament();
    if (state_ == ScoreTournamentState::Checking) return;
    fetchScoreEvents(league(), guarded<std::optional<std::vector<ScoreEventDetails>>>(
                                   life(), [this](std::optional<std::vector<ScoreEventDetails>> running) {
                                       if (!running) return;
                                       if (auto event = chooseScoreEvent(*running, utcNow())) InitTournament(event);
                                   }));
}

void ScoreTournament::InitTournament(std::optional<ScoreEventDetails> running) {
    // One check at a time; a tournament that runs is only resumed by the next launch.
    if (state_ == ScoreTournamentState::Checking || state_ == ScoreTournamentState::Running) return;
    const int held = keys().id.get();
    // A new entrant starts from rank 1, which replaces the -1 that a reset leaves behind.
    if (held == 0) UserRank = 1;
    const int lastLevel = profile().LastUnlockedLevel;
    const int newestLevels = IntPref(fmt::format("LevelUpdateForVersion_{}", PUFFMERE_VERSION)).get();
    // With N levels in the game, Blast counts a player as finished from level N and Star from N +
    // 1. This bars only new entries: a tournament already held goes on, and so does entry while
    // the stored level count of this version is still ahead of the player.
    const bool atTheEnd =
        kind().joinsAtLastLevel ? lastLevel > Constants::InGameLevels : lastLevel >= Constants::InGameLevels;
    if (atTheEnd && lastLevel >= newestLevels && held == 0) return;
    UserName = playerName();
    if (UserName.empty()) return;

    // The stored values are loaded before the request is built, because the total goes out with
    // it.
    TournamentId = held;
    TournamentSlotId = keys().slot.get();
    TournamentStartTime = keys().startTime.get();
    TournamentRewardClaimStatus = keys().claimStatus.get();
    TournamentTotalScore = keys().totalScore.get();
    if (held == 0 && !running) return;

    // Remembered so that a failed check can put the old state back; staying in Checking would
    // block every later attempt.
    const ScoreTournamentState before = state_;
    setState(ScoreTournamentState::Checking);
    SlotEntryRequest request{profile().UniqueId, held, std::move(running), TournamentTotalScore,
                             PlayerCounters::GetUserName(false, true)};
    // The number of resets is captured with the request. A reset in between raises resets_, and
    // the two numbers then differ.
    checkForTournamentSlotEntry(
        league(), std::move(request),
        guarded<SlotEntryAnswer>(life(), [this, before, held, resets = resets_](SlotEntryAnswer answer) {
            // A tournament reset while its check was out, as by a login that hands the
            // device to another id, is not brought back by the answer.
            if (resets != resets_) return;
            if (answer.outcome == SlotEntryAnswer::Outcome::Failed) return setState(before);
            setState(before);
            afterEntry(std::move(answer), held != 0);
        }));
}

// Takes over the row's times, ids and claim status, and stores them for the next launch. The total
// is the exception: it is the row's plus what this device still has to send.
void ScoreTournament::restore(const TournamentSlotDetails& row) {
    CalculateTotalSeconds(row.EndTime);
    TournamentStartTime = row.StartTime;
    keys().startTime.set(TournamentStartTime);
    TournamentId = *row.eventId();
    keys().id.set(TournamentId);
    TournamentSlotId = row.SlotNo;
    keys().slot.set(TournamentSlotId);
    // Points won offline, or after a write that failed, stand on top of the row's total and are added to it. A
    // device from before they were kept counts as unsent what it held above the row.
    if (!keys().unsent.exists()) keys().unsent.set(std::max(0, TournamentTotalScore - row.Score));
    // A row with 120 and 15 unsent points gives 135. If the unsent key was missing and the device
    // held 150, the line above has put 30 there, so the old total must not be overwritten earlier.
    TournamentTotalScore = row.Score + keys().unsent.get();
    keys().totalScore.set(TournamentTotalScore);
    TournamentRewardClaimStatus = row.isClaim;
    keys().claimStatus.set(TournamentRewardClaimStatus);
}

// Sorts the answer: a row that is gone or already claimed ends in a reset, anything else is
// restored. A restored row with time left runs and gets its countdown; one without is either ready
// for its result or merely joined.
void ScoreTournament::afterEntry(SlotEntryAnswer answer, bool resuming) {
    using Outcome = SlotEntryAnswer::Outcome;
    if (answer.outcome == Outcome::Gone) {
        // With the row gone, no claim of it can be taken.
        takeKeptClaim(TournamentId);
        return ResetTournamentData();
    }
    const TournamentSlotDetails& row = answer.row;
    if (row.isClaim != 0) {
        // The cloud took a claim whose reward the game did not live to pay, unless another device made it.
        payKeptClaim(*row.eventId(), row.ClaimedBy, row.Score);
        return ResetTournamentData();
    }
    // A new row was made with the device's total.
    if (answer.outcome == Outcome::Joined) forgetUnsent();
    restore(row);
    const bool higherHere = keys().unsent.get() > 0;
    writeRowName(row.UserName);
    // An end date that could not be read counts as no time left, because it yields -1 seconds.
    const bool timeLeft = remainingTimeOf(league()) > 0;
    const bool entering = !resuming && answer.outcome == Outcome::Joined;
    keys().showRescue.set(0);
    if (timeLeft) {
        setState(ScoreTournamentState::Running);
        if (kind().hasLevelHint) IntPref("Show_PreviousLevel_Help").set(0);
        startCountdown();
    } else {
        // Only a resumed tournament goes on to a result. A row entered after its time stays in
        // Joined, which AfterUsersListFetched passes over.
        setState(resuming ? ScoreTournamentState::Ended : ScoreTournamentState::Joined);
        if (resuming) analytics().SetUserProperty(UserProperty::EventPlayers, kind().endedPlayers);
    }
    // Put in the list before the event below, so that screens which open on it already find the
    // player's row.
    placeOwnRow(kind().keepsRowName && !resuming);
    if (timeLeft) OnTournamentDataFetched.raise(true);
    if (timeLeft && entering) {
        doShowStartScreen = true;
        OnTournamentScreenStatus.raise(TournamentScreen::Start);
        UpdateUserTournamentCount(kind().entryCounter);
    }
    doShowLeaderboardInEpisode = true;
    shouldSaveRank = true;
    // The list is not fetched here, since a successful addition fetches it afterwards with the new
    // total in it.
    if (higherHere && timeLeft) return CallUpdateTournamentScore();
    GetUsersList();
}

// Updates the player's row, or adds it, and ranks the list anew. The old ranks are dropped on the
// way, as a changed score can move other players too. A row added here takes UserName whatever
// keepName says.
void ScoreTournament::placeOwnRow(bool keepName) {
    auto own = std::ranges::find_if(lstTournamentPlayersDetails, [](const RankedEntry& r) { return isOwn(r.entry); });
    if (own == lstTournamentPlayersDetails.end()) {
        lstTournamentPlayersDetails.push_back({{profile().UniqueId, TournamentTotalScore, UserName}, 1});
    } else {
        own->entry.Score = TournamentTotalScore;
        if (!keepName) own->entry.Name = UserName;
    }
    std::vector<TournamentPlayersDetails> rows;
    rows.reserve(lstTournamentPlayersDetails.size());
    for (const RankedEntry& r : lstTournamentPlayersDetails) rows.push_back(r.entry);
    lstTournamentPlayersDetails = rankSlot(rows);
}

void ScoreTournament::CalculateTotalSeconds(const std::string& endTime) {
    const std::optional<UnixTime> end = parseDateTime(endTime);
    end_ = end;
    // Seconds are counted by the server's time. The -1 for an unreadable date makes the tournament
    // count as over rather than endless.
    remainingTimeOf(league()) = end ? static_cast<double>(*end - IpAddressManager::GetCurrentServerTime()) : -1.0;
}

void ScoreTournament::startCountdown() { countdown_->StartTimer(remainingTimeOf(league())); }

void ScoreTournament::CallAfterTimerStop() {
    // A countdown that finishes after a reset or a second time finds another state and changes
    // nothing.
    if (state_ != ScoreTournamentState::Running) return;
    setState(ScoreTournamentState::Ended);
    // The end is announced, whatever opened a leaderboard before.
    isRewardpopupViewed = true;
    OnTournamentDataFetched.raise(false);
    // The result waits for this list: AfterUsersListFetched decides between Won and NotWon once
    // the final ranks are known.
    GetUsersList();
}

void ScoreTournament::IncreamentTournamentScore(double points) {
    if (!isTournamentStarted || points <= 0) return;
    // 2.5 points become 3 in Blast and 2 in Star. Points that come through addLevelPoints have
    // lost their fraction before, so there both leagues add 2.
    const double added = kind().roundsUp ? std::ceil(points) : std::trunc(points);
    const int before = TournamentTotalScore;
    // The sum is formed as a double and cut to the largest int, so it cannot overflow. The unsent
    // points then grow by what the total really gained, not by what was won.
    TournamentTotalScore = static_cast<int>(std::min<double>(INT32_MAX, TournamentTotalScore + added));
    // Kept on the device at once, so that a write that fails or a game without a network loses nothing.
    keys().unsent.set(keys().unsent.get() + TournamentTotalScore - before);
    keys().totalScore.set(TournamentTotalScore);
    // The list and the rank are brought up to date here, without waiting for the network.
    placeOwnRow(true);
    SaveUserRank();
    CallUpdateTournamentScore();
}

void ScoreTournament::addLevelPoints(double points) { IncreamentTournamentScore(std::trunc(points)); }

void ScoreTournament::CallUpdateTournamentScore() {
    // One addition at a time: points won while one is out go with the next.
    if (TournamentId == 0 || !isInternetAvailable() || scoreWriteInFlight_) return;
    const std::optional<ScoreAddition> addition = nextAddition();
    if (!addition) return;
    // Remembered because the save and the cloud answer later; by then the tournament may have been
    // reset or replaced.
    const int tournament = TournamentId;
    scoreWriteInFlight_ = true;
    // On the disk before the row can have it, so that a game killed before the answer sends this one again, which
    // the row then knows, rather than a new one that it would add a second time. The frame of the win that won the
    // points goes on meanwhile.
    engine::preferences().saveThen(guarded<bool>(life(), [this, tournament, addition = *addition](bool saved) {
        // After a failed save nothing is sent, but the addition stays in its key, and the next
        // call takes up the same one.
        if (!saved || tournament != TournamentId) {
            scoreWriteInFlight_ = false;
            return;
        }
        sendAddition(tournament, addition);
    }));
}

// Unless the write is Done or the row is Gone, the addition stays stored and the next attempt
// repeats it under the same number. Points won while it was out are picked up by the last call,
// and the chain ends when nothing is unsent.
void ScoreTournament::sendAddition(int tournament, const ScoreAddition& addition) {
    UpdateTournamentScore(league(), profile().UniqueId, tournament, addition,
                          guarded<ScoreWrite>(life(), [this, tournament, addition](ScoreWrite write) {
                              // Cleared before anything else, as CallUpdateTournamentScore below
                              // would otherwise return at once.
                              scoreWriteInFlight_ = false;
                              if (tournament != TournamentId) return;
                              if (write.write == SlotWrite::Gone) return ResetTournamentData();
                              if (write.write != SlotWrite::Done) return;
                              added(addition, write.total);
                              GetUsersList();
                              CallUpdateTournamentScore();
                          }));
}

// Hands out the addition that is still unconfirmed, or makes a new one from all unsent points. A
// stored "7:15" is number 7 with 15 points; a text that does not parse is replaced by a new
// addition.
std::optional<ScoreAddition> ScoreTournament::nextAddition() {
    const std::vector<std::string> held = split(keys().scoreWrite.get(), ':');
    if (held.size() == 2) {
        const std::optional<int> number = parseInt(held[0]);
        const std::optional<int> points = parseInt(held[1]);
        if (number && points) return ScoreAddition{deviceName(), *number, *points};
    }
    const int points = keys().unsent.get();
    if (points <= 0) return std::nullopt;
    ScoreAddition addition{deviceName(), additionNumber.get() + 1, points};
    // The number is counted up and stored with the addition. A reset does not touch it, so it goes
    // on rising from one tournament to the next.
    additionNumber.set(addition.number);
    keys().scoreWrite.set(fmt::format("{}:{}", addition.number, addition.points));
    return addition;
}

// Settles an addition the row has taken. With 20 unsent and 15 confirmed, 5 remain; a row total of
// 135 then makes 140 here. Without a row total the shown score stays as it is.
void ScoreTournament::added(const ScoreAddition& addition, std::optional<int> rowTotal) {
    keys().scoreWrite.erase();
    keys().unsent.set(std::max(0, keys().unsent.get() - addition.points));
    if (rowTotal) {
        TournamentTotalScore = *rowTotal + keys().unsent.get();
        keys().totalScore.set(TournamentTotalScore);
        placeOwnRow(true);
    }
}

void ScoreTournament::forgetUnsent() {
    // Set to zero rather than erased: restore() takes a missing key for an older device and would
    // count the difference between the totals as unsent.
    keys().unsent.set(0);
    keys().scoreWrite.erase();
}

void ScoreTournament::GetUsersList() {
    if (TournamentId == 0 || TournamentSlotId < 1 || !isInternetAvailable()) return;
    const int tournament = TournamentId;
    GetTournamentUserList(league(), TournamentStartTime, TournamentSlotId,
                          guarded<SlotLeaderboard>(life(), [this, tournament](const SlotLeaderboard& leaderboard) {
                              // A list of a tournament that has been reset since is of no use.
                              if (tournament != TournamentId) return;
                              FillTournamentPlayerList(leaderboard.rows);
                              // A page that failed ends the fetch: what came before it stays in the list, unranked.
                              if (!leaderboard.complete) return;
                              AfterTournamentUserListFetched();
                          }));
}

// Merges fetched rows into the list by player id. Others' rows replace what was held, while the
// player's own total is worked out from the row and the unsent points. Players missing from the
// rows stay in the list.
void ScoreTournament::FillTournamentPlayerList(const std::vector<TournamentPlayersDetails>& rows) {
    std::vector<TournamentPlayersDetails> merged;
    merged.reserve(lstTournamentPlayersDetails.size() + rows.size());
    // The entries are moved out, so the member list holds emptied rows until it is rebuilt at the
    // end.
    for (RankedEntry& r : lstTournamentPlayersDetails) merged.push_back(std::move(r.entry));
    // Where each player stands in `merged`, so that a slot of any size is merged in one pass.
    std::unordered_map<std::string, size_t> at;
    at.reserve(merged.capacity());
    for (size_t i = 0; i < merged.size(); ++i) at.try_emplace(merged[i].Unique_Id, i);
    bool writeUp = false;
    for (const TournamentPlayersDetails& row : rows) {
        // The place recorded is the index the row gets if it is new, so the push must follow at
        // once or the map would point to the wrong entry.
        const auto [place, added] = at.try_emplace(row.Unique_Id, merged.size());
        if (added) merged.push_back(row);
        TournamentPlayersDetails& held = merged[place->second];
        if (!isOwn(row)) {
            if (!added) held = row;
            continue;
        }
        // The row's total, which other devices of the player's add to as well, and on top of it the points won here
        // that it does not hold yet, which go up to it. Points won before the end and not yet added go up after it.
        const int unsent = keys().unsent.getOr(std::max(0, TournamentTotalScore - row.Score));
        writeUp = unsent > 0;
        TournamentTotalScore = row.Score + unsent;
        keys().totalScore.set(TournamentTotalScore);
        held.Score = TournamentTotalScore;
        held.Name = PlayerCounters::GetUserName(true, false);
    }
    // Kept in ranking order: the screens may draw the list before the fetch has ended.
    lstTournamentPlayersDetails = rankSlot(merged);
    // Called after the list is whole again, since the score update works on that list too. While
    // an addition is out the call has no effect.
    if (writeUp) CallUpdateTournamentScore();
}

// The rank is refreshed first, because both the stored last-seen rank and the result below are
// taken from UserRank.
void ScoreTournament::AfterTournamentUserListFetched() {
    SaveUserRank();
    // The exchange makes this happen with the first complete list after an entry; later lists
    // leave the last-seen rank alone.
    if (std::exchange(shouldSaveRank, false)) storeLastSeenRank(UserRank);
    AfterUsersListFetched();
    InvokeOntournamentListFetched();
}

void ScoreTournament::SaveUserRank() {
    if (lstTournamentPlayersDetails.empty()) return;
    const auto own =
        std::ranges::find_if(lstTournamentPlayersDetails, [](const RankedEntry& r) { return isOwn(r.entry); });
    // If the player's row is not in the list, the former rank is kept, and the events are still
    // raised.
    if (own != lstTournamentPlayersDetails.end()) UserRank = own->rank;
    OnTournamentRankUpdate.raise();
    OnTournamentScoreUpdate.raise();
}

void ScoreTournament::AfterUsersListFetched() {
    if (!isTournamentCompleted || state_ == ScoreTournamentState::Joined) return;
    const bool alone = lstTournamentPlayersDetails.size() < 2;
    if (alone) UserRank = 1;
    // A player alone in the slot wins with rank 1. The lower bound keeps out the -1 that a reset
    // sets.
    if (alone || (UserRank >= 1 && UserRank <= lastPaidRank)) {
        setState(ScoreTournamentState::Won);
        doShowRewardScreen = true;
        OnTournamentScreenStatus.raise(TournamentScreen::Win);
    } else {
        setState(ScoreTournamentState::NotWon);
        doShowCloseScreen = true;
        OnTournamentScreenStatus.raise(TournamentScreen::Close);
    }
}

void ScoreTournament::InvokeOntournamentListFetched() {
    OnTournamentUserListFetched.raise();
    // Everything below happens with the first complete list alone. The reward flag has been
    // decided by then, because AfterUsersListFetched runs before this method.
    if (!std::exchange(firstListOfRun_, false)) return;
    if (!doShowRewardScreen) ShowLeaderBoardAfterDelayon = true;
    // Blast holds its leaderboard back while the start screen is due; Star shows it regardless.
    if (doShowLeaderboardInEpisode && !(kind().leaderboardWaitsForStart && doShowStartScreen)) OnLeaderboardDue.raise();
}

// Brings the device back to holding no tournament. The raised counter and the cleared id make
// answers still on their way recognisable as outdated. The state is changed before the event at
// the end, so that listeners see the finished reset.
void ScoreTournament::ResetTournamentData() {
    ++resets_;
    if (kind().hasLevelHint) IntPref("Show_PreviousLevel_Help").set(1);
    const Keys& stored = keys();
    stored.id.set(0);
    stored.slot.set(0);
    stored.startTime.set("");
    stored.claimStatus.set(0);
    stored.totalScore.set(0);
    stored.unsent.erase();
    stored.scoreWrite.erase();
    StringPref(std::string(kind().levelFiveKey)).erase();
    TournamentSlotId = 0;
    TournamentId = 0;
    TournamentRewardClaimStatus = 0;
    TournamentTotalScore = 0;
    TournamentStartTime.clear();
    lstTournamentPlayersDetails.clear();
    end_.reset();
    if (countdown_) countdown_->StopTimer();
    remainingTimeOf(league()) = 0;
    doShowRewardScreen = false;
    doShowStartScreen = false;
    doShowCloseScreen = false;
    setState(ScoreTournamentState::None);
    UserRank = -1;
    OnTournamentDataFetched.raise(false);
}

// Sets the shown name and the player's saved name first, because writeRowName reads the saved one.
void ScoreTournament::UpdateUserName(const std::string& name) {
    UserName = name;
    PlayerCounters::SetUserName(name);
    writeRowName();
}

void ScoreTournament::writeRowName(const std::string& onRow) {
    if (!kind().rowTakesKnownName || TournamentId == 0 || profile().UniqueId.empty()) return;
    const std::string name = PlayerCounters::GetUserName(false, false);
    // Placeholders and the short id are not written, nor is a name the row already carries, which
    // spares a write at each launch. The result of the write is ignored; the next entry compares
    // the names again.
    if (name.empty() || name == "Guest User" || name == DataBaseManager::GetShortUniqueId() || name == onRow) return;
    UpdateStarTournamentUserName(profile().UniqueId, TournamentId, name, [](SlotWrite) {});
}

}  // namespace puffmere
