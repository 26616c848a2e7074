/*
 * Carries a player's slot row to and from the cloud: entry, score, claim, name, leaderboard and
 * click count. Table names, log tags and switches come from the league's entry in `scoreLeagues`,
 * so one body serves both leagues, and results come back through `done` where a caller passes one.
 * Entry is a chain: a get of the row, then a conditional put if it is missing, then one more
 * player added to the event row. The entry, score and claim writes rely on conditions that the
 * table service checks as it writes, because several devices of one player may write the same row.
 */
#include "backend/score_slots.h"

#include "backend/cloud_player.h"
#include "backend/table_requests.h"
#include "core/date_time.h"
#include "core/messages.h"
#include "save/ip_address_manager.h"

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

// One list serves both directions: the insert encodes a new row with it and the reads decode with
// it. ClaimedBy is not in it, which is why resumeOrInsert picks that attribute out by hand.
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

// The network is required either way; the sync switch counts only where the league's table asks
// for it.
bool mayAsk(bool needsSync) { return isInternetAvailable() && (!needsSync || cloudSync().AWSSync); }

// The id is written as plain decimal text, 42 as "42". An event row must spell its id the same
// way, since a new slot row copies that text and is later looked up by this key.
Item slotKey(std::string uniqueId, int tournamentId) {
    return {{"Unique_Id", std::move(uniqueId)}, {"Tournament_Id", std::to_string(tournamentId)}};
}

// Zero and negative ids give nothing, which leaves 0 free to mean "no event" in
// `heldTournamentId`.
std::optional<int> positiveId(std::string_view text) {
    const std::optional<int> id = parseInt(text);
    return id && *id > 0 ? id : std::nullopt;
}

bool isNotLive() { return IpAddressManager::Instance().gameUserType != GameUser::Live; }

// Pairs the outcome with the service's message, so that the caller can log a missing row and a
// failed write under different tags.
struct AttributeWrite {
    SlotWrite write;
    std::string error;
};

// Sets one attribute of the player's row, on the condition that the row is there, so that a row that has gone is
// told apart from a failure and no write brings back a row of nothing but a key.
void writeSlotAttribute(League league, std::string uniqueId, int tournamentId, std::string_view attribute,
                        AttributeValue value, Reply<AttributeWrite> done, const CloudRoad& road) {
    // The attribute's name goes in through the placeholder `#a`, so a name that the expression
    // language reserves is accepted too.
    UpdateItemRequest request{.table = std::string(tablesOf(league).slotTable),
                              .key = slotKey(std::move(uniqueId), tournamentId),
                              .update = "SET #a = :val",
                              .condition = "attribute_exists(Unique_Id)",
                              .names = {{"#a", std::string(attribute)}},
                              .values = {{":val", std::move(value)}}};
    road.tables().updateItem(std::move(request), [done = std::move(done)](WriteResult result) {
        if (result.ok()) return done({SlotWrite::Done, {}});
        // The condition tests nothing but the row's presence, so a refused condition can only mean
        // that the row is not there.
        const bool gone = result.error.fault == CloudFault::ConditionFailed;
        done({gone ? SlotWrite::Gone : SlotWrite::Failed, result.error.message});
    });
}

// Nobody waits for this count: a failure is only logged, and the player stays joined. The
// condition keeps ADD from creating an event row that holds nothing but a count when the event has
// been removed.
void UpdateTournamentUserCount(League league, const std::string& tournamentId, const CloudRoad& road) {
    const ScoreLeagueTables& tables = tablesOf(league);
    if (!isInternetAvailable()) return;
    // Added on the server, so that players who join at the same moment are each counted.
    UpdateItemRequest request{.table = std::string(tables.eventTable),
                              .key = {{"Tournament_Id", tournamentId}},
                              .update = "ADD UserCount :val",
                              .condition = "attribute_exists(Tournament_Id)",
                              .values = {{":val", 1}}};
    road.tables().updateItem(std::move(request), [tag = tables.countTag](WriteResult result) {
        if (!result.ok()) DebugLogs(tag, result.error.message);
    });
}

// Declared ahead because the two functions call each other: a missing row leads to an insert, and
// an insert that finds a row already there leads back to the lookup.
void InsertTournamentSlotDetails(League league, TS row, Reply<SlotEntryAnswer> done, const CloudRoad& road);

// Looks for the player's row under `lookedUpId` and resumes it if found. If there is none, a row
// is made only when the running event is the very one that was looked up.
void resumeOrInsert(League league, SlotEntryRequest request, int lookedUpId, Reply<SlotEntryAnswer> done,
                    const CloudRoad& road) {
    const ScoreLeagueTables& tables = tablesOf(league);
    GetItemRequest load{.table = std::string(tables.slotTable), .key = slotKey(request.uniqueId, lookedUpId)};
    road.tables().getItem(std::move(load), [league, request = std::move(request), lookedUpId, road,
                                            done = std::move(done)](GetItemResult found) mutable {
        using Outcome = SlotEntryAnswer::Outcome;
        // A failed read tells nothing about the row. Treating it as a missing one would answer
        // Gone, or start an insert, for a player who may well have a row.
        if (!found.ok()) {
            DebugLogs(tablesOf(league).entryLoadTag, found.error.message);
            return done({Outcome::Failed});
        }
        if (found.item) {
            TS row = decodeRecord(*found.item, cloud_fields::tournamentSlot);
            // An unreadable row is not replaced by a new one; it ends as Failed and stays as it is
            // in the table.
            if (!row.readable() || row.eventId() != lookedUpId) return done({Outcome::Failed});
            if (const auto mark = found.item->find("ClaimedBy"); mark != found.item->end())
                row.ClaimedBy = mark->second.text();
            return done({Outcome::Resumed, std::move(row)});
        }
        // A player who holds event 7 while event 8 is running gets Gone here, not a row in 8.
        // Joining 8 takes another call with a held id of 0. A running event whose id cannot be
        // read never matches.
        const bool runningIsLookedUp = request.running && positiveId(request.running->Tournament_Id) == lookedUpId;
        if (!runningIsLookedUp) return done({Outcome::Gone});
        const ScoreEventDetails& event = *request.running;
        // StartTime has to be the event's StartDate text unchanged: the leaderboard query matches
        // it exactly, together with SlotNo, so a reformatted date would hide the player from the
        // others in the slot.
        TS row{.Unique_Id = request.uniqueId,
               .Tournament_Id = event.Tournament_Id,
               .UserName = request.userName,
               .StartTime = event.StartDate,
               .EndTime = event.EndDate,
               .Score = request.score,
               .isClaim = 0,
               .SlotNo = slotForNewPlayer(event)};
        // Checked before anything is sent, since a row that fails this would be refused by every
        // later lookup.
        if (!row.readable()) return done({Outcome::Failed});
        InsertTournamentSlotDetails(league, std::move(row), std::move(done), road);
    });
}

void InsertTournamentSlotDetails(League league, TS row, Reply<SlotEntryAnswer> done, const CloudRoad& road) {
    // The condition is tested against the item with the same full key, player and event together,
    // so the player's rows in other events do not block the insert.
    PutItemRequest put{.table = std::string(tablesOf(league).slotTable),
                       .item = encodeRecord(row, cloud_fields::tournamentSlot),
                       .condition = "attribute_not_exists(Unique_Id)"};
    road.tables().putItem(
        std::move(put), [league, row = std::move(row), road, done = std::move(done)](WriteResult result) mutable {
            using Outcome = SlotEntryAnswer::Outcome;
            if (result.ok()) {
                // Counted only after the put has succeeded, so a resumed row or a lost race adds
                // no player. The Joined answer does not wait for the count.
                UpdateTournamentUserCount(league, row.Tournament_Id, road);
                return done({Outcome::Joined, row});
            }
            // Another device of the player's made the row in the meantime: that one is taken up.
            if (result.error.fault == CloudFault::ConditionFailed) {
                // The second lookup carries no running event. If the row has vanished again it
                // therefore ends as Gone, and lookup and insert cannot go round in circles.
                SlotEntryRequest again{.uniqueId = row.Unique_Id};
                // The id can be dereferenced because resumeOrInsert passes on only rows that are
                // readable(), which includes having an event id.
                return resumeOrInsert(league, std::move(again), *row.eventId(), std::move(done), road);
            }
            done({Outcome::Failed});
        });
}

}  // namespace

namespace cloud_fields {
// The scan takes the table's name from here, while the player count takes it from `scoreLeagues`;
// the two must stay the same for each league.
const EventTable<ScoreEventDetails> blastEvents{"pf_Tournament", "Tournament_Id", scoreEventFields};
const EventTable<ScoreEventDetails> starEvents{"pf_star_tournament", "Tournament_Id", scoreEventFields};
const std::span<const RecordField<TournamentSlotDetails>> tournamentSlot = slotFields;
}  // namespace cloud_fields

std::optional<int> TournamentSlotDetails::eventId() const { return positiveId(Tournament_Id); }

// SlotNo starts at 1, so a record left at the default 0, as when the row lacks the attribute, does
// not pass.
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
    // A slot size below 1 is turned down here, before slotForNewPlayer has to divide by it.
    if (!end || !parseDateTime(event.StartDate) || !positiveId(event.Tournament_Id) || event.SloatLimit < 1)
        return std::nullopt;
    // A count equal to the limit is already full. The margin is strict as well: for an event that
    // ends at 18:00:00, a player may join at 15:59:59 but no longer at 16:00:00.
    if (event.UserCount >= event.UserLimit || *end - now <= joinMargin) return std::nullopt;
    return event;
}

// With 15 players to a slot, counts 0 to 14 give slot 1, count 15 gives slot 2 and count 31 gives
// slot 3. The two max calls keep a negative count from giving a slot below 1 and a limit of 0 from
// dividing by zero.
int slotForNewPlayer(const ScoreEventDetails& event) {
    return std::max(0, event.UserCount) / std::max(1, event.SloatLimit) + 1;
}

void fetchScoreEvents(League league, Reply<std::optional<std::vector<ScoreEventDetails>>> done, CloudRoad road) {
    fetchRunningEvents(eventTableOf(league), std::move(done), road);
}

void checkForTournamentSlotEntry(League league, SlotEntryRequest request, Reply<SlotEntryAnswer> done, CloudRoad road) {
    int lookedUp = request.heldTournamentId;
    // Only a held id of 0 falls back to the running event; a held event is looked up even while
    // another one runs. A running id that cannot be read becomes 0 and ends as Gone below, without
    // a request.
    if (lookedUp == 0 && request.running) lookedUp = positiveId(request.running->Tournament_Id).value_or(0);
    if (lookedUp <= 0) return done({SlotEntryAnswer::Outcome::Gone});
    resumeOrInsert(league, std::move(request), lookedUp, std::move(done), road);
}

// One update stores the device's number and adds the points, so both land or neither does. Say the
// row has Score 120 and number 4 from this device: addition 5 with 30 points makes it 150 and 5.
// Sent again, the condition 5 < 5 fails, the row is read, its number 5 is found, and the answer is
// Done with 150.
void UpdateTournamentScore(League league, std::string uniqueId, int tournamentId, ScoreAddition addition,
                           Reply<ScoreWrite> done, CloudRoad road) {
    const ScoreLeagueTables& tables = tablesOf(league);
    if (!mayAsk(tables.scoreWriteNeedsSync)) return done({SlotWrite::NotSent});
    // An empty scoreWriteTag silences both kinds of report, including the one under scoreLoadTag.
    // The captured reference points into `scoreLeagues`, which has static storage, so it still
    // holds when the answer arrives.
    const auto told = [&tables](std::string_view tag, const std::string& error) {
        if (!tables.scoreWriteTag.empty()) DebugLogs(tag, error);
    };
    // Each device has an attribute of its own, "ScoreAdded_a1" for device "a1". With another
    // prefix the numbers already on the rows would no longer be found, and an addition sent again
    // would count twice.
    const std::string numbered = "ScoreAdded_" + addition.device;
    // Kept beside the request, which takes a copy, because the read after a refused condition
    // needs the same key.
    Item key = slotKey(std::move(uniqueId), tournamentId);
    UpdateItemRequest request{.table = std::string(tables.slotTable),
                              .key = key,
                              .update = "SET #n = :number ADD Score :points",
                              .condition = "attribute_exists(Unique_Id) AND (attribute_not_exists(#n) OR #n < :number)",
                              .names = {{"#n", numbered}},
                              .values = {{":number", addition.number}, {":points", addition.points}},
                              .returnValues = ReturnValues::UpdatedNew};
    road.tables().updateItem(std::move(request), [&tables, told, numbered, key = std::move(key), addition, road,
                                                  done = std::move(done)](WriteResult result) mutable {
        // Decoding starts from a Score of -1, so an item without the attribute gives no total,
        // while a true total of 0 is still reported.
        const auto totalIn = [](const Item& item) -> std::optional<int> {
            const TS row = decodeRecord(item, cloud_fields::tournamentSlot, TS{.Score = -1});
            return row.Score >= 0 ? std::optional(row.Score) : std::nullopt;
        };
        if (result.ok()) return done({SlotWrite::Done, result.attributes ? totalIn(*result.attributes) : std::nullopt});
        // With any other fault it is unknown whether the points landed. The caller can send the
        // same addition again under the same number, and the condition keeps it from counting
        // twice.
        if (result.error.fault != CloudFault::ConditionFailed) {
            told(tables.scoreWriteTag, result.error.message);
            return done({SlotWrite::Failed});
        }
        // The row has gone, or it holds this addition already, whose answer was lost.
        GetItemRequest load{.table = std::string(tables.slotTable), .key = std::move(key), .consistentRead = true};
        road.tables().getItem(
            std::move(load), [&tables, told, numbered, addition, totalIn, done = std::move(done)](GetItemResult found) {
                if (!found.ok()) {
                    told(tables.scoreWriteTag, found.error.message);
                    return done({SlotWrite::Failed});
                }
                if (!found.item) {
                    told(tables.scoreLoadTag, "the row has gone");
                    return done({SlotWrite::Gone});
                }
                const auto added = found.item->find(numbered);
                const std::optional<std::int64_t> number =
                    added == found.item->end() ? std::nullopt : added->second.integer();
                // A higher number on the row counts as done too, so each device must send its
                // additions in rising order. Number 4 sent for the first time after 5 has landed
                // would be answered Done without its points being added.
                if (number && *number >= addition.number) return done({SlotWrite::Done, totalIn(*found.item)});
                // The row is there but its number is lower or missing, so the condition would hold
                // by now; Failed leaves the caller free to send the addition again.
                done({SlotWrite::Failed});
            });
    });
}

void UpdateTournamentClaimStatus(League league, std::string uniqueId, int tournamentId, std::string claimMark,
                                 Reply<SlotWrite> done, CloudRoad road) {
    const ScoreLeagueTables& tables = tablesOf(league);
    if (!isInternetAvailable()) return done(SlotWrite::NotSent);
    // An unclaimed row takes the mark, and the same mark passes again later. On a row claimed
    // without a mark, the comparison with ClaimedBy is false, so the claim is refused.
    UpdateItemRequest request{
        .table = std::string(tables.slotTable),
        .key = slotKey(std::move(uniqueId), tournamentId),
        .update = "SET isClaim = :one, ClaimedBy = :mark",
        .condition =
            "attribute_exists(Unique_Id) AND (attribute_not_exists(isClaim) OR isClaim = :zero OR "
            "ClaimedBy = :mark)",
        .values = {{":one", 1}, {":zero", 0}, {":mark", std::move(claimMark)}}};
    road.tables().updateItem(std::move(request), [&tables, done = std::move(done)](WriteResult result) {
        if (result.ok()) return done(SlotWrite::Done);
        DebugLogs(tables.claimTag, result.error.message);
        // Gone covers two cases that the condition cannot tell apart: the row is missing, or it
        // was claimed under another mark.
        done(result.error.fault == CloudFault::ConditionFailed ? SlotWrite::Gone : SlotWrite::Failed);
    });
}

void UpdateStarTournamentUserName(std::string uniqueId, int tournamentId, std::string userName, Reply<SlotWrite> done,
                                  CloudRoad road) {
    if (!isInternetAvailable()) return done(SlotWrite::NotSent);
    // The error hook looks again at the player's type when either failure speaks of a signature.
    writeSlotAttribute(
        League::Star, std::move(uniqueId), tournamentId, "UserName", std::move(userName),
        [done = std::move(done)](const AttributeWrite& answer) {
            if (answer.write == SlotWrite::Gone) DebugLogs("UpdateStarTournamentUserName get Exception", answer.error);
            if (answer.write == SlotWrite::Failed)
                DebugLogs("UpdateStarTournamentUserName update Exception", answer.error);
            done(answer.write);
        },
        road);
}

void GetTournamentUserList(League league, std::string startDate, int slotNo, Reply<SlotLeaderboard> done,
                           CloudRoad road) {
    // Pages of a bounded size, each read as it comes: a slot that two events share, or one that an operator let grow,
    // is then worked through a page a frame rather than all in one.
    QueryRequest request{.table = std::string(tablesOf(league).slotTable),
                         .index = std::string(slotIndex),
                         .keyCondition = "SlotNo = :v_slotno AND StartTime = :v_starttime",
                         .values = {{":v_slotno", slotNo}, {":v_starttime", std::move(startDate)}},
                         .limit = leaderboardPageRows,
                         .scanForward = false};
    // Shared by the two callbacks below: the first appends page by page, the second hands the list
    // over at the end. StartTime is matched by equality, so the backward reading gives no order by
    // score, and ranking is left to the receiver.
    auto leaderboard = std::make_shared<SlotLeaderboard>();
    readAllPages(
        road.tables(), std::move(request),
        [slotNo, leaderboard](std::vector<Item> rows) {
            for (const Item& item : rows) {
                const TS row = decodeRecord(item, cloud_fields::tournamentSlot);
                if (row.SlotNo != slotNo || row.Unique_Id.empty()) continue;
                leaderboard->rows.push_back({row.Unique_Id, row.Score, row.UserName});
            }
        },
        [leaderboard, done = std::move(done)](AllPagesResult read) {
            // Set from the whole read, so rows gathered before a failing page are still delivered,
            // marked as incomplete.
            leaderboard->complete = read.ok();
            done(std::move(*leaderboard));
        });
}

void UpdateTournamentButtonClick(League league, std::string uniqueId, int tournamentId, CloudRoad road) {
    const ScoreLeagueTables& tables = tablesOf(league);
    if (!mayAsk(tables.clickNeedsSync)) return;
    UpdateItemRequest request{.table = std::string(tables.slotTable),
                              .key = slotKey(std::move(uniqueId), tournamentId),
                              .update = "ADD #a :val",
                              .names = {{"#a", "ButtonClick"}},
                              .values = {{":val", 1}}};
    // ADD counts from 0 when the attribute is not there yet, so the first click stores 1. A
    // failure is logged only if the league has a tag for it and the player is not Live.
    road.tables().updateItem(std::move(request), [&tables](WriteResult result) {
        if (!result.ok() && !tables.clickTag.empty() && isNotLive()) DebugLogs(tables.clickTag, result.error.message);
    });
}

}  // namespace puffmere
