/*
 * Turns cloud rows and stored text into checked values, and decides about repeats from plain
 * numbers. A failed check gives an empty optional instead of a half-filled tournament, so callers
 * need to test only the result. Rows and stored text share the same helpers for kinds, dates and
 * rewards, so both are held to the same rules.
 */
#include "tournaments/level/level_tournament.h"

#include <fmt/format.h>

#include "core/date_time.h"
#include "prelude/parse.h"

namespace puffmere {
namespace {

// Three fields for the kind, the level count and the slot, and three for each time, because its
// own two colons split it as well.
constexpr size_t detailFields = 9;

// Does not check the range: from + count must not exceed the number of parts.
std::string join(const std::vector<std::string>& parts, size_t from, size_t count, char separator) {
    std::string joined;
    for (size_t at = from; at < from + count; ++at) {
        if (at > from) joined += separator;
        joined += parts[at];
    }
    return joined;
}

bool readsAsDate(std::string_view text) { return parseDateTime(text).has_value(); }

// A list that reads but holds nothing is refused like one that does not read.
std::optional<RewardList> rewardsOf(std::string_view text) {
    std::optional<RewardList> rewards = GetRewardsList(text);
    if (!rewards || rewards->empty()) return std::nullopt;
    return rewards;
}

}  // namespace

int levelsOf(TournamentTypes type) {
    switch (type) {
        case TournamentTypes::Level_5: return 5;
        case TournamentTypes::Level_10: return 10;
        default: return 0;
    }
}

std::optional<TournamentTypes> levelTournamentType(std::string_view name) {
    for (const TournamentTypes type : {TournamentTypes::Level_5, TournamentTypes::Level_10})
        if (name == tournamentName(type)) return type;
    return std::nullopt;
}

// "2_3" gives band 2, slot 3; "2", "2_3_1" and "0_3" give none.
std::optional<SlotIds> parseLevelSlot(std::string_view levelSlot) {
    const std::vector<std::string> parts = split(levelSlot, '_');
    if (parts.size() != 2) return std::nullopt;
    const std::optional<int> slot = parseInt(parts[0]), part = parseInt(parts[1]);
    if (!slot || !part || *slot < 1 || *part < 1) return std::nullopt;
    return SlotIds{*slot, *part};
}

// The rewards are left out, and decodeDetails takes them as a separate text. Each time must
// contain exactly two colons, or the text will not split into nine fields again.
std::string encodeDetails(const LevelTournament& tournament) {
    return fmt::format("{}:{}:{}:{}:{}", tournamentName(tournament.tournamentType), tournament.totalLevels,
                       tournament.levelSlot, tournament.startTime, tournament.endTime);
}

std::optional<LevelTournament> decodeDetails(std::string_view details, std::string_view rewards) {
    const std::vector<std::string> fields = split(details, ':');
    if (fields.size() != detailFields) return std::nullopt;
    LevelTournament tournament;
    const std::optional<TournamentTypes> type = levelTournamentType(fields[0]);
    // The level count must agree with the kind, so "Level_5:10" is refused. A count that does not
    // read is an empty optional, which differs from any number and is refused too.
    if (!type || parseInt(fields[1]) != levelsOf(*type) || !parseLevelSlot(fields[2])) return std::nullopt;
    tournament.tournamentType = *type;
    tournament.totalLevels = levelsOf(*type);
    tournament.levelSlot = fields[2];
    // Puts the colons back: "2021-05-01 10", "00" and "00" become "2021-05-01 10:00:00".
    tournament.startTime = join(fields, 3, 3, ':');
    tournament.endTime = join(fields, 6, 3, ':');
    if (!readsAsDate(tournament.startTime) || !readsAsDate(tournament.endTime)) return std::nullopt;
    std::optional<RewardList> granted = rewardsOf(rewards);
    if (!granted) return std::nullopt;
    tournament.rewards = std::move(*granted);
    return tournament;
}

// The draw matters only for "Random"; a row that names its kind ignores it.
std::optional<TournamentTypes> rowType(const LevelTournamentDetails& row, int draw) {
    if (row.EventType == "Random") return draw == 0 ? TournamentTypes::Level_5 : TournamentTypes::Level_10;
    return levelTournamentType(row.EventType);
}

bool isValidRow(const LevelTournamentDetails& row) {
    // "Random" is tested by itself because levelTournamentType knows only the two real kinds.
    return (row.EventType == "Random" || levelTournamentType(row.EventType)) && readsAsDate(row.StartDate) &&
           readsAsDate(row.EndDate) && rewardsOf(row.Rewards);
}

namespace level_tournament {

std::optional<int> debugOverride(std::string_view text, int limit) {
    const std::optional<int> number = parseInt(text);
    if (!number || *number < 1 || *number > limit) return std::nullopt;
    return number;
}

// Both limits are strict: exactly 16200 seconds left is too little, and after 2 repeats a third is
// allowed but not a fourth.
bool mayRepeat(double secondsLeft, int repeatsTaken) { return secondsLeft > repeatNeeds && repeatsTaken < maxRepeats; }

// The rest is looked at before the end: with 60 to wait and 100 remaining the answer is still
// Wait. Once the wait is over, 901 remaining gives Start and 900 gives End.
RepeatStep repeatStep(double remaining, double wait) {
    if (wait <= 0 && remaining > repeatStartNeeds) return RepeatStep::Start;
    if (wait > 0) return RepeatStep::Wait;
    return RepeatStep::End;
}

}  // namespace level_tournament

}  // namespace puffmere
