// The records that run gift events on the map. The requests themselves are the backend's.
#pragma once

#include "app/core/date_time.h"
#include "app/core/prelude.h"

namespace puffmere {

struct GiftEventOffer;

// A row of a cloud table: its attributes by name, numbers as their text.
using TableRow = std::map<std::string, std::string, std::less<>>;

struct EpisodeLevelEventDetails {
    static constexpr std::string_view table = "pf_gift_tournament_details";
    // With ":val" the current time, as isoDateTimeText writes it.
    static constexpr std::string_view runningFilter = "StartDate <= :val AND EndDate > :val";
    // With "#a" the counter and ":val" 1: counters are only ever added to, by the server.
    static constexpr std::string_view countExpression = "ADD #a :val";

    int Id = 1;  // hash key
    int UserLimit = 1;
    int TotalUsers = 1;
    std::string StartDate;
    std::string EndDate;
    std::array<std::string, 3> Level_CapLimit;
    std::string Rewards;
    float Duration = 48;
    std::string GoogleExcludeVersions;
    std::string IosExcludeVersions;
    std::string AmazonExcludeVersions;
    std::string SamsungExcludeVersions;

    static EpisodeLevelEventDetails from(const TableRow& row);
    // The counter of the players who ended the event with that many boxes.
    static std::string_view completionCounter(int completedGifts);
};

// The event to start from a scan's rows: none unless there is exactly one, which admits this version and has two hours
// left (any time, for a tester).
std::optional<GiftEventOffer> chooseGiftEvent(std::span<const TableRow> rows, UnixTime now, std::string_view version,
                                              bool isTester);

}  // namespace puffmere
