// A score tournament's claims of its prize: kept on the disk before the cloud hears of them, paid once to the player
// who won, and shown to them.
#include "tournaments/score_tournament.h"

#include <random>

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
#include "tournaments/score_tournament_keys.h"

namespace puffmere {

using engine::IntPref;
using engine::StringPref;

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
    claimInFlight_ = true;
    preferences().saveThen(guarded<bool>(life(), [this, kept, callback, send](bool saved) {
        if (saved) return sendClaim(kept, callback, send);
        claimInFlight_ = false;
        if (callback) callback(RequestStatus::Exception);
    }));
}

void ScoreTournament::sendClaim(const KeptClaim& kept, const std::function<void(RequestStatus)>& callback,
                                const std::function<void(const KeptClaim&, std::function<void(SlotWrite)>)>& send) {
    const int tournament = kept.tournament;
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
        // Sent once the disk has the mark.
        return engine::preferences().saveThen(guarded<bool>(life(), [this](bool saved) {
            if (saved) settleKeptClaims();
        }));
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

}  // namespace puffmere
