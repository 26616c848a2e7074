#include "backend/score_slots.h"

#include "app/core/date_time.h"
#include "app/core/messages.h"
#include "app/core/profile.h"
#include "backend/cloud_player.h"
#include "backend/ip_address_manager.h"
#include "backend/proxy/proxy_table_store.h"
#include "backend/table_requests.h"
#include "engine/core/run_state.h"

namespace puffmere {
namespace {

using SE = ScoreEventDetails;
using TS = TournamentSlotDetails;

// A number that is not a whole number counts one player, a slot of 15, and no cap to speak of.
constexpr std::array<EventField<SE>, 8> scoreEventFields{{
    {"Tournament_Id", &SE::Tournament_Id},
    {"StartDate", &SE::StartDate},
    {"EndDate", &SE::EndDate},
    {"SloatStartTime", &SE::SloatStartTime},
    {"Duration", &SE::Duration},
    {"UserCount", &SE::UserCount, 1},
    {"UserLimit", &SE::UserLimit, 1000000},
    {"SloatLimit", &SE::SloatLimit, 15},
}};

const std::array<RecordField<TS>, 8> slotFields{{
    {"Unique_Id", &TS::Unique_Id},
    {"Tournament_Id", &TS::Tournament_Id},
    {"UserName", &TS::UserName},
    {"StartTime", &TS::StartTime},
    {"EndTime", &TS::EndTime},
    {"Score", &TS::Score},
    {"isClaim", &TS::isClaim},
    {"SlotNo", &TS::SlotNo},
}};

// An event must be more than this far from its end to be joined.
constexpr UnixTime joinMargin = 2 * secondsPerHour;

bool mayAsk(bool needsSync) { return isInternetAvailable() && (!needsSync || session().AWSSync); }

Item slotKey(std::string uniqueId, int tournamentId) {
    return {{"Unique_Id", std::move(uniqueId)}, {"Tournament_Id", std::to_string(tournamentId)}};
}

std::optional<int> positiveId(std::string_view text) {
    const std::optional<int> id = parseInt(text);
    return id && *id > 0 ? id : std::nullopt;
}

bool isNotLive() { return IpAddressManager::Instance().gameUserType != GameUser::Live; }

// Sets one attribute of the player's row, on the condition that the row is there, so that a row that has gone is
// told apart from a failure and no write brings back a row of nothing but a key.
void writeSlotAttribute(League league, std::string uniqueId, int tournamentId, std::string_view attribute,
                        AttributeValue value, Reply<SlotWrite> done) {
    UpdateItemRequest request{.table = std::string(tablesOf(league).slotTable),
                              .key = slotKey(std::move(uniqueId), tournamentId),
                              .update = "SET #a = :val",
                              .condition = "attribute_exists(Unique_Id)",
                              .names = {{"#a", std::string(attribute)}},
                              .values = {{":val", std::move(value)}}};
    tournamentStore().updateItem(std::move(request), [done = std::move(done)](WriteResult result) {
        if (result.ok()) return done(SlotWrite::Done);
        done(result.error.fault == CloudFault::ConditionFailed ? SlotWrite::Gone : SlotWrite::Failed);
    });
}

void countJoinedPlayer(League league, const std::string& tournamentId) {
    const ScoreLeagueTables& tables = tablesOf(league);
    if (!isInternetAvailable()) return;
    // Added on the server, so that players who join at the same moment are each counted.
    UpdateItemRequest request{.table = std::string(tables.eventTable),
                              .key = {{"Tournament_Id", tournamentId}},
                              .update = "ADD UserCount :val",
                              .condition = "attribute_exists(Tournament_Id)",
                              .values = {{":val", 1}}};
    tournamentStore().updateItem(std::move(request), [tag = tables.countTag](WriteResult result) {
        if (!result.ok()) DebugLogs(tag, result.error.message);
    });
}

void insertSlotRow(League league, TS row, Reply<SlotEntryAnswer> done);

void resumeOrInsert(League league, SlotEntryRequest request, int lookedUpId, Reply<SlotEntryAnswer> done) {
    const ScoreLeagueTables& tables = tablesOf(league);
    GetItemRequest load{.table = std::string(tables.slotTable), .key = slotKey(request.uniqueId, lookedUpId)};
    tournamentStore().getItem(std::move(load), [league, request = std::move(request), lookedUpId,
                                                done = std::move(done)](GetItemResult found) mutable {
        using Outcome = SlotEntryAnswer::Outcome;
        if (!found.ok()) {
            DebugLogs(tablesOf(league).entryLoadTag, found.error.message);
            return done({Outcome::Failed});
        }
        if (found.item) {
            TS row = decodeRecord(*found.item, cloud_fields::tournamentSlot);
            if (!row.readable() || row.eventId() != lookedUpId) return done({Outcome::Failed});
            return done({Outcome::Resumed, std::move(row)});
        }
        const bool runningIsLookedUp = request.running && positiveId(request.running->Tournament_Id) == lookedUpId;
        if (!runningIsLookedUp) return done({Outcome::Gone});
        const ScoreEventDetails& event = *request.running;
        TS row{.Unique_Id = request.uniqueId,
               .Tournament_Id = event.Tournament_Id,
               .UserName = request.userName,
               .StartTime = event.StartDate,
               .EndTime = event.EndDate,
               .Score = request.score,
               .isClaim = 0,
               .SlotNo = slotForNewPlayer(event)};
        if (!row.readable()) return done({Outcome::Failed});
        insertSlotRow(league, std::move(row), std::move(done));
    });
}

void insertSlotRow(League league, TS row, Reply<SlotEntryAnswer> done) {
    PutItemRequest put{.table = std::string(tablesOf(league).slotTable),
                       .item = encodeRecord(row, cloud_fields::tournamentSlot),
                       .condition = "attribute_not_exists(Unique_Id)"};
    tournamentStore().putItem(std::move(put),
                              [league, row = std::move(row), done = std::move(done)](WriteResult result) mutable {
                                  using Outcome = SlotEntryAnswer::Outcome;
                                  if (result.ok()) {
                                      countJoinedPlayer(league, row.Tournament_Id);
                                      return done({Outcome::Joined, row});
                                  }
                                  // Another device of the player's made the row in the meantime: that one is taken up.
                                  if (result.error.fault == CloudFault::ConditionFailed) {
                                      SlotEntryRequest again{.uniqueId = row.Unique_Id};
                                      return resumeOrInsert(league, std::move(again), *row.eventId(), std::move(done));
                                  }
                                  done({Outcome::Failed});
                              });
}

engine::PerRun<TournamentRoute> route;

}  // namespace

void routeTournamentRecords(TournamentRoute chosen) { *route = chosen; }

TableStore& tournamentStore() { return *route == TournamentRoute::Proxy ? proxyTableStore() : tableStore(); }

namespace cloud_fields {
const EventTable<ScoreEventDetails> blastEvents{"pf_Tournament", "Tournament_Id", scoreEventFields};
const EventTable<ScoreEventDetails> starEvents{"pf_star_tournament", "Tournament_Id", scoreEventFields};
const std::span<const RecordField<TournamentSlotDetails>> tournamentSlot = slotFields;
}  // namespace cloud_fields

std::optional<int> TournamentSlotDetails::eventId() const { return positiveId(Tournament_Id); }

bool TournamentSlotDetails::readable() const {
    return eventId() && SlotNo >= 1 && !Unique_Id.empty() && parseDateTime(StartTime) && parseDateTime(EndTime);
}

const EventTable<ScoreEventDetails>& eventTableOf(League league) {
    return league == League::Blast ? cloud_fields::blastEvents : cloud_fields::starEvents;
}

std::optional<ScoreEventDetails> chooseScoreEvent(const std::vector<ScoreEventDetails>& running, UnixTime now) {
    if (running.size() != 1) return std::nullopt;
    const ScoreEventDetails& event = running.front();
    const std::optional<UnixTime> end = parseDateTime(event.EndDate);
    if (!end || !parseDateTime(event.StartDate) || !positiveId(event.Tournament_Id) || event.SloatLimit < 1)
        return std::nullopt;
    if (event.UserCount >= event.UserLimit || *end - now <= joinMargin) return std::nullopt;
    return event;
}

int slotForNewPlayer(const ScoreEventDetails& event) {
    return std::max(0, event.UserCount) / std::max(1, event.SloatLimit) + 1;
}

void fetchScoreEvents(League league, Reply<std::optional<std::vector<ScoreEventDetails>>> done) {
    fetchRunningEvents(eventTableOf(league), std::move(done));
}

void checkSlotEntry(League league, SlotEntryRequest request, Reply<SlotEntryAnswer> done) {
    int lookedUp = request.heldTournamentId;
    if (lookedUp == 0 && request.running) lookedUp = positiveId(request.running->Tournament_Id).value_or(0);
    if (lookedUp <= 0) return done({SlotEntryAnswer::Outcome::Gone});
    resumeOrInsert(league, std::move(request), lookedUp, std::move(done));
}

void writeSlotScore(League league, std::string uniqueId, int tournamentId, int score, Reply<SlotWrite> done) {
    const ScoreLeagueTables& tables = tablesOf(league);
    if (!mayAsk(tables.scoreWriteNeedsSync)) return done(SlotWrite::NotSent);
    writeSlotAttribute(league, std::move(uniqueId), tournamentId, "Score", score,
                       [&tables, done = std::move(done)](SlotWrite write) {
                           if (write != SlotWrite::Done && !tables.scoreWriteTag.empty())
                               DebugLogs(write == SlotWrite::Gone ? tables.scoreLoadTag : tables.scoreWriteTag,
                                         write == SlotWrite::Gone ? "the row is gone" : "the write failed");
                           done(write);
                       });
}

void writeSlotClaim(League league, std::string uniqueId, int tournamentId, Reply<SlotWrite> done) {
    const ScoreLeagueTables& tables = tablesOf(league);
    if (!isInternetAvailable()) return done(SlotWrite::NotSent);
    writeSlotAttribute(league, std::move(uniqueId), tournamentId, "isClaim", 1,
                       [&tables, done = std::move(done)](SlotWrite write) {
                           if (write != SlotWrite::Done) DebugLogs(tables.claimTag, "the claim was not written");
                           done(write);
                       });
}

void writeSlotUserName(League league, std::string uniqueId, int tournamentId, std::string userName,
                       Reply<SlotWrite> done) {
    if (!isInternetAvailable()) return done(SlotWrite::NotSent);
    const std::string_view tag =
        league == League::Blast ? "UpdateBlastTournamentUserName" : "UpdateStarTournamentUserName";
    writeSlotAttribute(league, std::move(uniqueId), tournamentId, "UserName", std::move(userName),
                       [tag, done = std::move(done)](SlotWrite write) {
                           if (write == SlotWrite::Gone) DebugLogs(fmt::format("{} get Exception", tag), "no row");
                           if (write == SlotWrite::Failed)
                               DebugLogs(fmt::format("{} update Exception", tag), "the write failed");
                           done(write);
                       });
}

void fetchSlotLeaderboard(League league, std::string startTime, int slotNo,
                          Reply<std::optional<std::vector<SlotEntry>>> done) {
    QueryRequest request{.table = std::string(tablesOf(league).slotTable),
                         .index = std::string(slotIndex),
                         .keyCondition = "SlotNo = :v_slotno AND StartTime = :v_starttime",
                         .values = {{":v_slotno", slotNo}, {":v_starttime", std::move(startTime)}},
                         .scanForward = false};
    readAllPages(tournamentStore(), std::move(request), [slotNo, done = std::move(done)](AllPagesResult read) {
        if (!read.ok()) return done(std::nullopt);
        std::vector<SlotEntry> rows;
        rows.reserve(read.items.size());
        for (const Item& item : read.items) {
            const TS row = decodeRecord(item, cloud_fields::tournamentSlot);
            if (row.SlotNo != slotNo || row.Unique_Id.empty()) continue;
            rows.push_back({row.Unique_Id, row.UserName, row.Score});
        }
        done(std::move(rows));
    });
}

void countLeaderboardClick(League league, std::string uniqueId, int tournamentId) {
    const ScoreLeagueTables& tables = tablesOf(league);
    if (!mayAsk(tables.clickNeedsSync)) return;
    UpdateItemRequest request{.table = std::string(tables.slotTable),
                              .key = slotKey(std::move(uniqueId), tournamentId),
                              .update = "ADD #a :val",
                              .names = {{"#a", "ButtonClick"}},
                              .values = {{":val", 1}}};
    tournamentStore().updateItem(std::move(request), [&tables](WriteResult result) {
        if (!result.ok() && tables.clickFailuresLogged && isNotLive())
            DebugLogs(
                tables.league == League::Blast ? "UpdateTournamentButtonClick" : "UpdateStarTournamentButtonClick",
                result.error.message);
    });
}

}  // namespace puffmere
