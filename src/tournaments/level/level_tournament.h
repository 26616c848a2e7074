// The level tournament's records and rules, apart from any clock, store or screen: the cloud's row, the running
// tournament, the text in which it is stored, and the times that decide when it starts, repeats and ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "events/reward.h"
#include "save/tournament_types.h"

namespace puffmere {

// One row of "pf_level_tournament".
struct LevelTournamentDetails {
    static constexpr std::string_view table = "pf_level_tournament";

    int Id = 0;
    int TotalUsers = 0;
    // Read, never enforced.
    int UserLimit = 0;
    // "Level_5", "Level_10" or "Random".
    std::string EventType;
    // UTC, "2021-05-01 10:00:00".
    std::string StartDate;
    std::string EndDate;
    // "Coin_50,Bombstripe_2": granted when the run is complete.
    std::string Rewards;
    std::string GoogleExcludeVersions;
    std::string IosExcludeVersions;
    std::string AmazonExcludeVersions;
    std::string SamsungExcludeVersions;
};

// The running tournament.
struct LevelTournament {
    TournamentTypes tournamentType = TournamentTypes::None;
    int totalLevels = 0;
    // The band's number, "_" and the slot's id: "2_3".
    std::string levelSlot;
    std::string startTime;
    std::string endTime;
    RewardList rewards;

    bool empty() const { return tournamentType == TournamentTypes::None; }
};

enum class LevelTournamentState {
    None,
    Running,
    // A run was completed and the next one may begin when its rest is over.
    WaitingForRepeat,
};

// 5 or 10; 0 for a kind that is no level tournament.
int levelsOf(TournamentTypes type);
// Only the two kinds of level tournament.
std::optional<TournamentTypes> levelTournamentType(std::string_view name);

struct SlotIds {
    int slot = 0;  // the band
    int part = 0;  // the slot within it
};
// Both numbers 1 or more.
std::optional<SlotIds> parseLevelSlot(std::string_view levelSlot);

// The stored details text, "Level_10:10:2_3:2021-05-01 10:00:00:2021-05-08 10:00:00", and back with the stored
// rewards. None when anything in either is missing or garbled.
std::string encodeDetails(const LevelTournament& tournament);
std::optional<LevelTournament> decodeDetails(std::string_view details, std::string_view rewards);

// The row's kind, with "Random" drawn: 0 gives five levels, 1 ten.
std::optional<TournamentTypes> rowType(const LevelTournamentDetails& row, int draw);
// A row that can start: a known kind, dates that read, and at least one reward, each of a count of 1 or more.
bool isValidRow(const LevelTournamentDetails& row);

namespace level_tournament {

// What the testers' panel accepts for a band or a slot: a whole number from 1 to the table's highest.
std::optional<int> debugOverride(std::string_view text, int limit);

inline constexpr int minLevel = 30;
// A completed run may be followed by another while more than this is left of the event...
inline constexpr double repeatNeeds = 16200;
inline constexpr int maxRepeats = 3;
// ...after this rest, or at once after a video.
inline constexpr double repeatRest = 8940;
// A repeat does not begin with this little left.
inline constexpr double repeatStartNeeds = 900;
// Decided when a run is complete.
bool mayRepeat(double secondsLeft, int repeatsTaken);

enum class RepeatStep { Start, Wait, End };
// When a waiting repeat is looked at: `remaining` of the event, `wait` until the repeat may begin.
RepeatStep repeatStep(double remaining, double wait);

}  // namespace level_tournament

}  // namespace puffmere
