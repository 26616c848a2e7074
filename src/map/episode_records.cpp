/*
 * Turns rows of a cloud table into gift event records and decides whether an event may be offered.
 * `chooseGiftEvent` reads the first row through `from`, then turns the offer down if another event
 * is present, the version is excluded or too little time is left. What remains goes out together
 * with the hours still to run.
 */
#include "map/episode_records.h"

#include "app/core/constants.h"
#include "app/core/parse.h"
#include "app/core/profile.h"
#include "events/gift/gift_event.h"

namespace puffmere {
namespace {

constexpr double leastHoursLeft = 2;

// An attribute that the row lacks reads as empty text.
std::string textOf(const TableRow& row, std::string_view attribute) {
    const auto found = row.find(attribute);
    return found == row.end() ? "" : found->second;
}

}  // namespace

EpisodeLevelEventDetails EpisodeLevelEventDetails::from(const TableRow& row) {
    const auto text = [&](std::string_view attribute) { return textOf(row, attribute); };
    // A default record supplies the fallbacks for the numbers, such as 48 for Duration and 1 for
    // UserLimit.
    const EpisodeLevelEventDetails usual;
    return {
        .Id = TryParseInt(text("Id"), usual.Id),
        .UserLimit = TryParseInt(text("UserLimit"), usual.UserLimit),
        .TotalUsers = TryParseInt(text("TotalUsers"), usual.TotalUsers),
        .StartDate = text("StartDate"),
        .EndDate = text("EndDate"),
        .Level_CapLimit = {text("Level_CapLimit_1"), text("Level_CapLimit_2"), text("Level_CapLimit_3")},
        .Rewards = text("Rewards"),
        .Duration = TryParseFloat(text("Duration"), usual.Duration),
        .GoogleExcludeVersions = text("GoogleExcludeVersions"),
        .IosExcludeVersions = text("IosExcludeVersions"),
        .AmazonExcludeVersions = text("AmazonExcludeVersions"),
        .SamsungExcludeVersions = text("SamsungExcludeVersions"),
    };
}

// Counts other than 2 and 3, zero included, go to the first counter.
std::string_view EpisodeLevelEventDetails::completionCounter(int completedGifts) {
    if (completedGifts == 3) return "Gifts_3_Completed";
    return completedGifts == 2 ? "Gifts_2_Completed" : "Gifts_1_Completed";
}

std::optional<GiftEventOffer> chooseGiftEvent(std::span<const TableRow> rows, UnixTime now, std::string_view version,
                                              bool isTester) {
    if (rows.empty()) return std::nullopt;
    const auto event = EpisodeLevelEventDetails::from(rows.front());
    // Rows are compared by id alone: several rows with the same id pass as one event, and the
    // first supplies its details.
    const auto isAnother = [&](const TableRow& row) { return EpisodeLevelEventDetails::from(row).Id != event.Id; };
    if (std::ranges::any_of(rows, isAnother) || event.GoogleExcludeVersions.find(version) != std::string::npos)
        return std::nullopt;

    // An end date that cannot be read counts as the earliest time, so the event appears long over.
    // The cast keeps fractions: 5400 seconds left make 1.5 hours, too few for a player but enough
    // for a tester.
    const double hours =
        static_cast<double>(parseDateTime(event.EndDate).value_or(earliestTime) - now) / secondsPerHour;
    if (hours < (isTester ? 0 : leastHoursLeft)) return std::nullopt;
    return GiftEventOffer{event.Level_CapLimit, event.Rewards, event.EndDate, event.Id, hours};
}

}  // namespace puffmere
