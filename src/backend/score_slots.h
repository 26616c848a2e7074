// The cloud side of the two score tournaments, blast and star: the event rows, and the slot rows in which each player
// of an event keeps a name, a total and whether the rank reward was paid. The players of an event are spread over
// slots of at most `SloatLimit` each; a slot's leaderboard is every row with its number and the event's start time.
// The two leagues differ only by the rows of `scoreLeagues`.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "backend/cloud_record.h"
#include "backend/records/cloud_road.h"
#include "backend/running_events.h"
#include "core/date_time.h"
#include "save/tournament_types.h"

namespace puffmere {

// A scheduled event: a row of "pf_Tournament" or "pf_star_tournament".
struct ScoreEventDetails {
    // A decimal integer as text.
    std::string Tournament_Id;
    std::string StartDate;
    std::string EndDate;
    // Kept, for the live-operations team.
    std::string SloatStartTime;
    std::string Duration;
    // Players who joined so far, and the cap.
    int UserCount = 0;
    int UserLimit = 0;
    // Players to a slot.
    int SloatLimit = 0;
};
using BlastTournamentDetails = ScoreEventDetails;
using StarTournamentDetails = ScoreEventDetails;

// A player's row in an event: "pf_TournamentSlot" or "pf_star_tournamentslot", hash key Unique_Id, range key
// Tournament_Id, index "SlotNo-StartTime-index". The row may also hold the counter ButtonClick, which a save keeps.
struct TournamentSlotDetails {
    std::string Unique_Id;
    std::string Tournament_Id;
    std::string UserName;
    // The event's window, copied at entry.
    std::string StartTime;
    std::string EndTime;
    int Score = 0;
    // 1 once the rank reward has been paid.
    int isClaim = 0;
    int SlotNo = 0;
    // The mark of the claim that set `isClaim`, by which the device that sent it knows it as its own; empty on a row
    // not claimed, or claimed before claims carried marks. Read with the row, written only by the claim.
    std::string ClaimedBy;

    // The event's id as a number, nothing when the row's is not one above 0.
    std::optional<int> eventId() const;
    // Its id, slot and window can be read; a row that fails this changes nothing.
    bool readable() const;
};
using BlastTournamentSlotDetails = TournamentSlotDetails;
using StarTournamentSlotDetails = TournamentSlotDetails;

// Where the two leagues differ.
struct ScoreLeagueTables {
    League league;
    std::string_view eventTable;
    std::string_view slotTable;
    // The error hook's tags.
    std::string_view entryLoadTag;
    std::string_view countTag;
    std::string_view claimTag;
    // The blast score write asks for the sync switch and reports its failures; the star one needs a network only.
    bool scoreWriteNeedsSync;
    std::string_view scoreLoadTag;
    std::string_view scoreWriteTag;
    // The leaderboard's click counter: the blast one asks for the sync switch and reports to the error hook for
    // players who are not Live; the star one needs a network only and keeps quiet.
    bool clickNeedsSync;
    std::string_view clickTag;
};

inline constexpr std::string_view slotIndex = "SlotNo-StartTime-index";

inline constexpr std::array<ScoreLeagueTables, 2> scoreLeagues{{
    {League::Blast, "pf_Tournament", "pf_TournamentSlot", "h5ey4eyehreu5", "UpdateBlastTournamentUserCount",
     "UpdateBlastTournamentClaimStatus", true, "UpdateBlastTournamentScore get", "UpdateBlastTournamentScore update",
     true, "UpdateTournamentButtonClick"},
    {League::Star, "pf_star_tournament", "pf_star_tournamentslot", "8674fgdfgdsrwse3764757",
     "UpdateStarTournamentUserCount", "UpdateStarTournamentClaimStatus", false, "", "", false, ""},
}};

inline const ScoreLeagueTables& tablesOf(League league) { return scoreLeagues.at(static_cast<size_t>(league)); }

namespace cloud_fields {
extern const EventTable<ScoreEventDetails> blastEvents;
extern const EventTable<ScoreEventDetails> starEvents;
extern const std::span<const RecordField<TournamentSlotDetails>> tournamentSlot;
}  // namespace cloud_fields

const EventTable<ScoreEventDetails>& eventTableOf(League league);

// The one event a player may join: exactly one running row, with room, more than two hours left and an id, end and
// slot size that can be read. Two running rows mean that none is joined.
std::optional<ScoreEventDetails> chooseScoreEvent(const std::vector<ScoreEventDetails>& running, UnixTime now);

// The slot that a new player of the event goes to: the players counted before, by whole slots, from 1.
int slotForNewPlayer(const ScoreEventDetails& event);

// The scan of the league's event table. Nothing when it failed or may not be sent.
void fetchScoreEvents(League league, Reply<std::optional<std::vector<ScoreEventDetails>>> done,
                      CloudRoad road = gameRoad());

// The entry check. The player's row is looked for under the held event's id or, for a player who holds none, under
// the running event's: a row left there by a reinstall, a reset or another device is taken up again, never counted
// twice. A player without a row gets one in the running event, and the event's row counts one more player.
struct SlotEntryAnswer {
    enum class Outcome {
        Resumed,  // the row was there
        Joined,   // a row was made
        Gone,     // the held event has no row of the player's, and there is no running event to join
        Failed,   // the request failed, or the row or the event cannot be read; nothing is to change
    };
    Outcome outcome = Outcome::Failed;
    TournamentSlotDetails row = {};
};
struct SlotEntryRequest {
    std::string uniqueId;
    // 0 for a player who holds none.
    int heldTournamentId = 0;
    // The event that a new row joins, when one was chosen in this run.
    std::optional<ScoreEventDetails> running;
    // What a new row starts with.
    int score = 0;
    std::string userName;
};
void checkForTournamentSlotEntry(League league, SlotEntryRequest request, Reply<SlotEntryAnswer> done,
                                 CloudRoad road = gameRoad());

// A write of one attribute of the player's row, only while the row is there.
enum class SlotWrite { Done, Gone, Failed, NotSent };

// Points that one of the player's devices adds to the total on the player's row. A player may play one tournament
// on several devices, each adding what it won, so the total is their sum, not the best of them. Each device numbers
// its additions from 1, and the row keeps the number of the last one from each device: an addition sent again, after
// an answer that was lost, is added once.
struct ScoreAddition {
    std::string device;
    int number = 0;
    int points = 0;
};
struct ScoreWrite {
    SlotWrite write = SlotWrite::Failed;
    // The total on the row once the addition is in it, where the answer tells it.
    std::optional<int> total = {};
};
void UpdateTournamentScore(League league, std::string uniqueId, int tournamentId, ScoreAddition addition,
                           Reply<ScoreWrite> done, CloudRoad road = gameRoad());
// The claim of the rank reward, under a mark of the device's own: it is taken while the row is unclaimed or claimed
// under that same mark, so that a claim sent again after its answer was lost is taken again, while another device of
// the player's that claimed first leaves nothing to take (Gone).
void UpdateTournamentClaimStatus(League league, std::string uniqueId, int tournamentId, std::string claimMark,
                                 Reply<SlotWrite> done, CloudRoad road = gameRoad());
// The star league's alone: its row takes the player's name once it is known.
void UpdateStarTournamentUserName(std::string uniqueId, int tournamentId, std::string userName, Reply<SlotWrite> done,
                                  CloudRoad road = gameRoad());

// One row of a slot's leaderboard: a player, the player's total and the name to show.
struct TournamentPlayersDetails {
    std::string Unique_Id;
    int Score = 0;
    std::string Name;
};

// The rows of one slot, read through its index; rows of other slots and rows without an id are left out. When a page
// fails, the rows of the pages before it, and `complete` false.
struct SlotLeaderboard {
    std::vector<TournamentPlayersDetails> rows;
    bool complete = false;
};
// Rows of the leaderboard read in one page, and so in one frame.
inline constexpr int leaderboardPageRows = 200;
void GetTournamentUserList(League league, std::string startDate, int slotNo, Reply<SlotLeaderboard> done,
                           CloudRoad road = gameRoad());

// Counts a look at the leaderboard on the player's row. Sent and forgotten.
void UpdateTournamentButtonClick(League league, std::string uniqueId, int tournamentId, CloudRoad road = gameRoad());

}  // namespace puffmere
