#include "tournaments/score_tournament.h"

#include <cmath>
#include <random>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "backend/data_base_manager.h"
#include "backend/tournament_counters.h"
#include "core/constants.h"
#include "core/date_time.h"
#include "core/messages.h"
#include "core/profile.h"
#include "engine/storage/preferences.h"
#include "events/countdown.h"
#include "events/reward.h"
#include "platform/kill_point.h"
#include "platform/web_endpoints.h"
#include "save/ip_address_manager.h"
#include "save/player_counters.h"
#include "services/analytics.h"
#include "social/facebook_helper.h"
#include "tournaments/countdowns.h"

namespace puffmere {
namespace {

using engine::IntPref;
using engine::StringPref;

constexpr int entryLevel = 25;
// Ranks up to this one win.
constexpr int lastPaidRank = 10;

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

double& remainingTimeOf(League league) {
    return league == League::Blast ? tournamentTimer().TournamentRemainingTime
                                   : starTournamentTimer().TournamentRemainingTime;
}

}  // namespace

const ScoreTournamentKind& kindOf(League league) { return kinds.at(static_cast<size_t>(league)); }

// The stored entry, by the league's keys.
struct ScoreTournament::Keys {
    explicit Keys(std::string_view prefix)
        : id(fmt::format("{}TournamentId", prefix)),
          slot(fmt::format("{}TournamentSlotId", prefix)),
          startTime(fmt::format("{}TournamentStartTime", prefix)),
          claimStatus(fmt::format("{}TournamentRewardClaimStatus", prefix)),
          totalScore(fmt::format("{}TournamentTotalScore", prefix)),
          userRank(fmt::format("{}TournamentUserRank", prefix)),
          showRescue(fmt::format("{}TournamentShowRescue", prefix)),
          claimDue(fmt::format("{}TournamentClaimDue", prefix)),
          rankDue(fmt::format("{}TournamentRankDue", prefix)),
          prizeToShow(fmt::format("{}TournamentPrizeToShow", prefix)),
          unsent(fmt::format("{}TournamentUnsentScore", prefix)),
          scoreWrite(fmt::format("{}TournamentScoreWrite", prefix)) {}
    IntPref id;
    IntPref slot;
    StringPref startTime;
    IntPref claimStatus;
    IntPref totalScore;
    IntPref userRank;
    IntPref showRescue;
    // The claims kept from the moment they are made until their rewards have been paid.
    StringPref claimDue;
    // The tournaments that had ended without their final list when another id took the device's progress, until
    // that list tells whether their player won.
    StringPref rankDue;
    // "rank:total" of a prize paid where no winner popup waited for it, until a popup has shown it.
    StringPref prizeToShow;
    // The points won on this device that the player's row does not hold yet, those of a write on its way included;
    // absent on a device from before they were kept.
    IntPref unsent;
    // "number:points" of the addition on its way, until the row has it.
    StringPref scoreWrite;
};

namespace {

// This installation's name among the player's devices, by which the row tells its additions from those of the
// others; made at its first addition.
std::string deviceName() {
    static const StringPref stored{"TournamentDeviceId"};
    if (stored.get().empty()) {
        std::random_device seed;
        stored.set(fmt::format("{:08x}{:08x}", seed(), seed()));
    }
    return stored.get();
}

// The number of this device's last addition to a total, in any tournament.
const IntPref additionNumber{"TournamentScoreWriteNumber"};

}  // namespace

const ScoreTournament::Keys& ScoreTournament::keys() const {
    static const std::array<Keys, 2> all{Keys(kinds[0].keyPrefix), Keys(kinds[1].keyPrefix)};
    return all.at(static_cast<size_t>(league()));
}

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
    if (!kind_) kind_ = &kindOf(League::Blast);
    countdown_ = object().add<Countdown>(Countdown::By::TrustedClock);
    listen(countdown_->ticked, [this](const std::string& text) {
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

void ScoreTournament::setState(ScoreTournamentState state) {
    state_ = state;
    isTournamentStarted = state == ScoreTournamentState::Running;
    isTournamentCompleted = state == ScoreTournamentState::Ended || state == ScoreTournamentState::Won ||
                            state == ScoreTournamentState::NotWon;
}

bool ScoreTournament::isOwn(const TournamentPlayersDetails& entry) {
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
    return name.empty() || name == "Guest User" ? shortId : name;
}

double ScoreTournament::RemainingTime() const {
    if (countdown_ && countdown_->running()) return countdown_->RemainingTime();
    return remainingTimeOf(league());
}

std::string ScoreTournament::timerText() const { return countdownText(RemainingTime()); }

int ScoreTournament::lastSeenRank(int fallback) const { return keys().userRank.getOr(fallback); }
void ScoreTournament::storeLastSeenRank(int rank) const { keys().userRank.set(rank); }

void ScoreTournament::CheckForTournament() {
    settleKeptClaims();
    if (profile().LastUnlockedLevel <= entryLevel) return;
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
    if (held == 0) UserRank = 1;
    const int lastLevel = profile().LastUnlockedLevel;
    const int newestLevels = IntPref(fmt::format("LevelUpdateForVersion_{}", PUFFMERE_VERSION)).get();
    const bool atTheEnd =
        kind().joinsAtLastLevel ? lastLevel > Constants::InGameLevels : lastLevel >= Constants::InGameLevels;
    if (atTheEnd && lastLevel >= newestLevels && held == 0) return;
    UserName = playerName();
    if (UserName.empty()) return;

    TournamentId = held;
    TournamentSlotId = keys().slot.get();
    TournamentStartTime = keys().startTime.get();
    TournamentRewardClaimStatus = keys().claimStatus.get();
    TournamentTotalScore = keys().totalScore.get();
    if (held == 0 && !running) return;

    const ScoreTournamentState before = state_;
    setState(ScoreTournamentState::Checking);
    SlotEntryRequest request{profile().UniqueId, held, std::move(running), TournamentTotalScore,
                             PlayerCounters::GetUserName(false, true)};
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
    TournamentTotalScore = row.Score + keys().unsent.get();
    keys().totalScore.set(TournamentTotalScore);
    TournamentRewardClaimStatus = row.isClaim;
    keys().claimStatus.set(TournamentRewardClaimStatus);
}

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
    const bool timeLeft = remainingTimeOf(league()) > 0;
    const bool entering = !resuming && answer.outcome == Outcome::Joined;
    keys().showRescue.set(0);
    if (timeLeft) {
        setState(ScoreTournamentState::Running);
        if (kind().hasLevelHint) IntPref("Show_PreviousLevel_Help").set(0);
        startCountdown();
    } else {
        setState(resuming ? ScoreTournamentState::Ended : ScoreTournamentState::Joined);
        if (resuming) analytics().SetUserProperty(UserProperty::EventPlayers, kind().endedPlayers);
    }
    placeOwnRow(kind().keepsRowName && !resuming);
    if (timeLeft) OnTournamentDataFetched.raise(true);
    if (timeLeft && entering) {
        doShowStartScreen = true;
        OnTournamentScreenStatus.raise(TournamentScreen::Start);
        UpdateUserTournamentCount(kind().entryCounter);
    }
    doShowLeaderboardInEpisode = true;
    shouldSaveRank = true;
    if (higherHere && timeLeft) return CallUpdateTournamentScore();
    GetUsersList();
}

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
    remainingTimeOf(league()) = end ? static_cast<double>(*end - IpAddressManager::GetCurrentServerTime()) : -1.0;
}

void ScoreTournament::startCountdown() { countdown_->StartTimer(remainingTimeOf(league())); }

void ScoreTournament::CallAfterTimerStop() {
    if (state_ != ScoreTournamentState::Running) return;
    setState(ScoreTournamentState::Ended);
    // The end is announced, whatever opened a leaderboard before.
    isRewardpopupViewed = true;
    OnTournamentDataFetched.raise(false);
    GetUsersList();
}

void ScoreTournament::IncreamentTournamentScore(double points) {
    if (!isTournamentStarted || points <= 0) return;
    const double added = kind().roundsUp ? std::ceil(points) : std::trunc(points);
    const int before = TournamentTotalScore;
    TournamentTotalScore = static_cast<int>(std::min<double>(INT32_MAX, TournamentTotalScore + added));
    // Kept on the device at once, so that a write that fails or a game without a network loses nothing.
    keys().unsent.set(keys().unsent.get() + TournamentTotalScore - before);
    keys().totalScore.set(TournamentTotalScore);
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
    const int tournament = TournamentId;
    scoreWriteInFlight_ = true;
    // On the disk before the row can have it, so that a game killed before the answer sends this one again, which
    // the row then knows, rather than a new one that it would add a second time. The frame of the win that won the
    // points goes on meanwhile.
    engine::preferences().saveThen(guarded<bool>(life(), [this, tournament, addition = *addition](bool saved) {
        if (!saved || tournament != TournamentId) {
            scoreWriteInFlight_ = false;
            return;
        }
        sendAddition(tournament, addition);
    }));
}

void ScoreTournament::sendAddition(int tournament, const ScoreAddition& addition) {
    UpdateTournamentScore(league(), profile().UniqueId, tournament, addition,
                          guarded<ScoreWrite>(life(), [this, tournament, addition](ScoreWrite write) {
                              scoreWriteInFlight_ = false;
                              if (tournament != TournamentId) return;
                              if (write.write == SlotWrite::Gone) return ResetTournamentData();
                              if (write.write != SlotWrite::Done) return;
                              added(addition, write.total);
                              GetUsersList();
                              CallUpdateTournamentScore();
                          }));
}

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
    additionNumber.set(addition.number);
    keys().scoreWrite.set(fmt::format("{}:{}", addition.number, addition.points));
    return addition;
}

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

void ScoreTournament::FillTournamentPlayerList(const std::vector<TournamentPlayersDetails>& rows) {
    std::vector<TournamentPlayersDetails> merged;
    merged.reserve(lstTournamentPlayersDetails.size() + rows.size());
    for (RankedEntry& r : lstTournamentPlayersDetails) merged.push_back(std::move(r.entry));
    // Where each player stands in `merged`, so that a slot of any size is merged in one pass.
    std::unordered_map<std::string, size_t> at;
    at.reserve(merged.capacity());
    for (size_t i = 0; i < merged.size(); ++i) at.try_emplace(merged[i].Unique_Id, i);
    bool writeUp = false;
    for (const TournamentPlayersDetails& row : rows) {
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
    if (writeUp) CallUpdateTournamentScore();
}

void ScoreTournament::AfterTournamentUserListFetched() {
    SaveUserRank();
    if (std::exchange(shouldSaveRank, false)) storeLastSeenRank(UserRank);
    AfterUsersListFetched();
    InvokeOntournamentListFetched();
}

void ScoreTournament::SaveUserRank() {
    if (lstTournamentPlayersDetails.empty()) return;
    const auto own =
        std::ranges::find_if(lstTournamentPlayersDetails, [](const RankedEntry& r) { return isOwn(r.entry); });
    if (own != lstTournamentPlayersDetails.end()) UserRank = own->rank;
    OnTournamentRankUpdate.raise();
    OnTournamentScoreUpdate.raise();
}

void ScoreTournament::AfterUsersListFetched() {
    if (!isTournamentCompleted || state_ == ScoreTournamentState::Joined) return;
    const bool alone = lstTournamentPlayersDetails.size() < 2;
    if (alone) UserRank = 1;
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
    if (!std::exchange(firstListOfRun_, false)) return;
    if (!doShowRewardScreen) ShowLeaderBoardAfterDelayon = true;
    if (doShowLeaderboardInEpisode && !(kind().leaderboardWaitsForStart && doShowStartScreen)) OnLeaderboardDue.raise();
}

void ScoreTournament::CallClaim(const std::function<void(RequestStatus)>& callback) {
    claim(callback, [this](const KeptClaim& kept, std::function<void(SlotWrite)> answered) {
        UpdateTournamentClaimStatus(league(), kept.player, kept.tournament, kept.mark,
                                    guarded<SlotWrite>(life(), std::move(answered)));
    });
}

void ScoreTournament::ClaimReward(const std::function<void(RequestStatus)>& callback) {
    if (league() != League::Star) return;
    claim(callback, [this](const KeptClaim& kept, std::function<void(SlotWrite)> answered) {
        const bool live = IpAddressManager::Instance().gameUserType == GameUser::Live;
        const auto read = [answered = std::move(answered)](const WebResult& answer) {
            const nlohmann::json reply = nlohmann::json::parse(trim(answer.body), nullptr, false);
            const nlohmann::json message =
                reply.is_object() ? reply.value("Message", nlohmann::json()) : nlohmann::json();
            // Also a script out of reach is a failure, so that the reward stays due.
            const bool claimed = answer.ok() && (message == true || message == "true" || message == "True");
            answered(claimed ? SlotWrite::Done : SlotWrite::Failed);
        };
        webEndpoints().starClaim(live, {{"uid", kept.player}, {"tournamentid", std::to_string(kept.tournament)}},
                                 guarded<WebResult>(life(), read));
    });
}

namespace {

std::optional<KeptClaim> readKeptClaim(std::string_view text) {
    // The player's id may hold ":" itself, so it is what follows the fourth.
    std::vector<std::string> parts;
    size_t from = 0;
    while (parts.size() < 4) {
        const size_t colon = text.find(':', from);
        if (colon == std::string_view::npos) break;
        parts.emplace_back(text.substr(from, colon - from));
        from = colon + 1;
    }
    parts.emplace_back(text.substr(from));
    if (parts.size() < 2 || parts.size() == 4) return std::nullopt;
    const std::optional<int> tournament = parseInt(parts[0]);
    if (!tournament) return std::nullopt;
    KeptClaim claim{*tournament, parseInt(parts[1]), parts.size() > 2 ? parts[2] : ""};
    if (parts.size() == 5) {
        claim.total = parseInt(parts[3]).value_or(0);
        claim.player = parts[4];
    }
    return claim;
}

std::string keptClaimText(const KeptClaim& claim) {
    return fmt::format("{}:{}:{}:{}:{}", claim.tournament, claim.rank.value_or(0), claim.mark, claim.total,
                       claim.player);
}

std::string newClaimMark() {
    std::random_device draw;
    return fmt::format("{:08x}{:08x}", draw(), draw());
}

}  // namespace

std::vector<KeptClaim> ScoreTournament::keptClaims() const {
    std::vector<KeptClaim> claims;
    for (const std::string& text : split(keys().claimDue.get(), ';'))
        if (std::optional<KeptClaim> claim = readKeptClaim(text)) claims.push_back(std::move(*claim));
    return claims;
}

void ScoreTournament::keepClaims(const std::vector<KeptClaim>& claims) const {
    if (claims.empty()) return keys().claimDue.erase();
    std::string text;
    for (const KeptClaim& claim : claims) text += (text.empty() ? "" : ";") + keptClaimText(claim);
    keys().claimDue.set(text);
}

std::optional<KeptClaim> ScoreTournament::takeKeptClaim(int tournament) const {
    std::vector<KeptClaim> claims = keptClaims();
    const auto found = std::ranges::find(claims, tournament, &KeptClaim::tournament);
    if (found == claims.end()) return std::nullopt;
    KeptClaim taken = std::move(*found);
    claims.erase(found);
    keepClaims(claims);
    return taken;
}

KeptClaim ScoreTournament::keepClaim() {
    std::vector<KeptClaim> claims = keptClaims();
    if (const auto kept = std::ranges::find(claims, TournamentId, &KeptClaim::tournament); kept != claims.end()) {
        // A claim made again carries the mark of the one before, which the cloud may have taken with its answer lost.
        if (kept->mark.empty()) kept->mark = newClaimMark();
        if (kept->player.empty()) kept->player = profile().UniqueId;
        const KeptClaim claim = *kept;
        keepClaims(claims);
        return claim;
    }
    claims.push_back({TournamentId, UserRank, newClaimMark(), TournamentTotalScore, profile().UniqueId});
    keepClaims(claims);
    return claims.back();
}

namespace {

// "TOURNAMENT|SLOT|TOTAL|ENDED|START|PLAYER" joined by ";": the player's id, which may hold any sign but these two,
// last.
std::vector<RankDue> readRanksDue(const std::string& text) {
    std::vector<RankDue> due;
    for (const std::string& entry : split(text, ';')) {
        const std::vector<std::string> parts = split(entry, '|');
        if (parts.size() != 6 || parts[5].empty()) continue;
        const std::optional<int> tournament = parseInt(parts[0]), slot = parseInt(parts[1]);
        if (!tournament || !slot) continue;
        due.push_back({*tournament, *slot, parseInt(parts[2]).value_or(0), parts[4], parts[5], parts[3] == "1"});
    }
    return due;
}

void keepRanksDue(const StringPref& key, const std::vector<RankDue>& due) {
    if (due.empty()) return key.erase();
    std::string text;
    for (const RankDue& each : due)
        text += fmt::format("{}{}|{}|{}|{}|{}|{}", text.empty() ? "" : ";", each.tournament, each.slot, each.total,
                            each.ended ? 1 : 0, each.startTime, each.player);
    key.set(text);
}

}  // namespace

void ScoreTournament::keepDueReward() {
    const Keys& stored = keys();
    const int held = stored.id.get();
    if (held == 0) return;
    // The end has passed and the final list has not come, or the tournament held has not been looked at in this run:
    // later, under the id that played, the cloud tells whether it has ended and its list whether there is a prize.
    const bool ended = state_ == ScoreTournamentState::Ended;
    if (ended || state_ == ScoreTournamentState::None || state_ == ScoreTournamentState::Checking) {
        std::vector<RankDue> due = readRanksDue(stored.rankDue.get());
        std::erase_if(due, [held](const RankDue& each) { return each.tournament == held; });
        due.push_back(
            {held, stored.slot.get(), stored.totalScore.get(), stored.startTime.get(), profile().UniqueId, ended});
        keepRanksDue(stored.rankDue, due);
        engine::preferences().save();
        return;
    }
    if (state_ != ScoreTournamentState::Won || UserRank < 1) return;
    keepClaim();
    engine::preferences().save();
}

void ScoreTournament::forgetRankDue(int tournament) const {
    std::vector<RankDue> due = readRanksDue(keys().rankDue.get());
    std::erase_if(due, [tournament](const RankDue& each) { return each.tournament == tournament; });
    keepRanksDue(keys().rankDue, due);
}

void ScoreTournament::endedAsChecked(RankDue ranking, const SlotEntryAnswer& answer) {
    using Outcome = SlotEntryAnswer::Outcome;
    const TournamentSlotDetails& row = answer.row;
    const std::optional<UnixTime> end = parseDateTime(row.EndTime);
    forgetRankDue(ranking.tournament);
    // A row that has gone or was claimed has nothing to pay, and one still running starts over under the new id, as
    // the tournament on the device did.
    if (answer.outcome == Outcome::Resumed && row.isClaim == 0 && row.SlotNo >= 1 && end &&
        *end <= IpAddressManager::GetCurrentServerTime()) {
        ranking.ended = true;
        ranking.slot = row.SlotNo;
        ranking.startTime = row.StartTime;
        std::vector<RankDue> due = readRanksDue(keys().rankDue.get());
        due.push_back(std::move(ranking));
        keepRanksDue(keys().rankDue, due);
    }
    engine::preferences().save();
}

void ScoreTournament::rankAfterItsEnd(const RankDue& ranking, std::vector<TournamentPlayersDetails> slot) {
    forgetRankDue(ranking.tournament);
    const auto own = std::ranges::find(slot, ranking.player, &TournamentPlayersDetails::Unique_Id);
    if (own != slot.end()) {
        // What the device had won before the end and its row did not hold yet counts, as the device showed it.
        own->Score = std::max(own->Score, ranking.total);
        const std::optional<int> rank = slot.size() < 2 ? 1 : rankOf(rankSlot(slot), ranking.player);
        std::vector<KeptClaim> claims = keptClaims();
        if (rank && *rank >= 1 && *rank <= lastPaidRank &&
            std::ranges::find(claims, ranking.tournament, &KeptClaim::tournament) == claims.end()) {
            claims.push_back({ranking.tournament, *rank, newClaimMark(), own->Score, ranking.player});
            keepClaims(claims);
        }
    }
    engine::preferences().save();
}

void ScoreTournament::claim(const std::function<void(RequestStatus)>& callback,
                            const std::function<void(const KeptClaim&, std::function<void(SlotWrite)>)>& send) {
    if (claimInFlight_) return;
    if (state_ != ScoreTournamentState::Won || TournamentId == 0 || UserRank < 1) {
        if (callback) callback(RequestStatus::Exception);
        return;
    }
    // On the disk before the cloud hears of it: a claim that the cloud takes is paid, by this call or, if the game is
    // stopped before the answer, by the next resume. Unless it is kept, nothing is sent, and the reward stays due.
    const KeptClaim kept = keepClaim();
    if (!preferences().save()) {
        if (callback) callback(RequestStatus::Exception);
        return;
    }
    const int tournament = kept.tournament;
    claimInFlight_ = true;
    send(kept, [this, tournament, callback](SlotWrite write) {
        killPoint("claim-answered");
        claimInFlight_ = false;
        // The tournament may have been reset while the answer was on its way, and another begun: the claim that the
        // cloud took is paid all the same.
        const bool held = tournament == TournamentId;
        if (write == SlotWrite::Done) {
            payKeptClaim(tournament);
            killPoint("claim-granted");
            if (held) {
                doShowRewardScreen = false;
                ResetTournamentData();
            }
            killPoint("claim-done");
            if (callback) callback(RequestStatus::Success);
            return;
        }
        // The row has gone, or another device of the player's claimed the reward first and was paid for it there.
        if (write == SlotWrite::Gone) {
            takeKeptClaim(tournament);
            if (held) ResetTournamentData();
        }
        // The reward stays due and may be announced again.
        isRewardpopupViewed = true;
        if (callback) callback(RequestStatus::Exception);
    });
    killPoint("claim-sent");
}

bool ScoreTournament::payKeptClaim(int tournamentId, std::string_view claimedBy, std::optional<int> announcedTotal) {
    const std::optional<KeptClaim> due = takeKeptClaim(tournamentId);
    if (!due) return false;
    if (!claimedBy.empty() && !due->mark.empty() && claimedBy != due->mark) return false;
    const TournamentRewardDetails* reward = due->rank ? rewardOfRank(league(), *due->rank) : nullptr;
    RewardList rewards;
    if (reward) {
        for (const auto& [id, count] : reward->RewardList) {
            if (count < 1) continue;
            if (const auto power = powerWithId(id)) rewards.push_back({*power, count});
            if (id == 20) rewards.push_back({GameRewardType::InfiniteLife, count});
        }
    }
    // Paid where no winner popup waits for the answer: the popup shows the prize once the map comes, as claimed. A
    // claim kept before claims held their total takes the row's.
    const bool announce = announcedTotal && reward;
    if (announce)
        keys().prizeToShow.set(fmt::format("{}:{}", *due->rank, due->total > 0 ? due->total : *announcedTotal));
    // The mark that it is paid is saved with what it pays.
    grantRewards(rewards);
    if (announce) OnPrizePaid.raise();
    return true;
}

std::optional<PaidPrize> ScoreTournament::prizeToShow() const {
    const std::vector<std::string> parts = split(keys().prizeToShow.get(), ':');
    if (parts.size() != 2) return std::nullopt;
    const std::optional<int> rank = parseInt(parts[0]);
    if (!rank || *rank < 1) return std::nullopt;
    return PaidPrize{*rank, parseInt(parts[1]).value_or(0)};
}

void ScoreTournament::prizeShown() { keys().prizeToShow.erase(); }

void ScoreTournament::settleKeptClaims() {
    if (settling_ || !isInternetAvailable()) return;
    // The held tournament's claim is the winner popup's and the resume's to settle.
    const int held = keys().id.get();
    // A tournament that ended without its final list first finds out from it whether it has a claim to make.
    for (const RankDue& ranking : readRanksDue(keys().rankDue.get())) {
        // The device plays it under its own id now: its prize is that one's.
        if (ranking.tournament == held || ranking.tournament == TournamentId) {
            forgetRankDue(ranking.tournament);
            engine::preferences().save();
            continue;
        }
        settling_ = true;
        if (!ranking.ended) {
            checkForTournamentSlotEntry(league(), {.uniqueId = ranking.player, .heldTournamentId = ranking.tournament},
                                        guarded<SlotEntryAnswer>(life(), [this, ranking](SlotEntryAnswer answer) {
                                            settling_ = false;
                                            if (answer.outcome == SlotEntryAnswer::Outcome::Failed) return;
                                            endedAsChecked(ranking, answer);
                                            settleKeptClaims();
                                        }));
            return;
        }
        GetTournamentUserList(league(), ranking.startTime, ranking.slot,
                              guarded<SlotLeaderboard>(life(), [this, ranking](const SlotLeaderboard& leaderboard) {
                                  settling_ = false;
                                  // A list cut short is asked for again at the next check.
                                  if (!leaderboard.complete) return;
                                  rankAfterItsEnd(ranking, leaderboard.rows);
                                  settleKeptClaims();
                              }));
        return;
    }
    std::optional<KeptClaim> next;
    for (KeptClaim& claim : keptClaims())
        if (claim.tournament != held && claim.tournament != TournamentId) next = std::move(claim);
    if (!next) return;
    if (next->mark.empty()) {
        // A claim kept before claims had marks is sent under one, kept first as any claim is.
        next->mark = newClaimMark();
        std::vector<KeptClaim> claims = keptClaims();
        for (KeptClaim& claim : claims)
            if (claim.tournament == next->tournament) claim.mark = next->mark;
        keepClaims(claims);
        if (!engine::preferences().save()) return;
    }
    const std::string player = next->player.empty() ? profile().UniqueId : next->player;
    if (player.empty()) return;
    settling_ = true;
    const int tournament = next->tournament;
    UpdateTournamentClaimStatus(league(), player, tournament, next->mark,
                                guarded<SlotWrite>(life(), [this, tournament](SlotWrite write) {
                                    settling_ = false;
                                    if (write == SlotWrite::Done) payKeptClaim(tournament, {}, 0);
                                    if (write == SlotWrite::Gone) takeKeptClaim(tournament);
                                    if (write == SlotWrite::Done || write == SlotWrite::Gone) settleKeptClaims();
                                }));
}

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

void ScoreTournament::UpdateUserName(const std::string& name) {
    UserName = name;
    PlayerCounters::SetUserName(name);
    writeRowName();
}

void ScoreTournament::writeRowName(const std::string& onRow) {
    if (!kind().rowTakesKnownName || TournamentId == 0 || profile().UniqueId.empty()) return;
    const std::string name = PlayerCounters::GetUserName(false, false);
    if (name.empty() || name == "Guest User" || name == DataBaseManager::GetShortUniqueId() || name == onRow) return;
    UpdateStarTournamentUserName(profile().UniqueId, TournamentId, name, [](SlotWrite) {});
}

}  // namespace puffmere
