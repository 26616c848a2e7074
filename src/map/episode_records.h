// The records that let the map grow and that run gift events on it: two cloud tables and a downloaded episode's
// document. The requests themselves are the backend's.
#pragma once

#include "app/core/date_time.h"
#include "app/core/prelude.h"

namespace pugi {
class xml_document;
}

namespace puffmere {

struct GiftEventOffer;

// A row of a cloud table: its attributes by name, numbers as their text.
using TableRow = std::map<std::string, std::string, std::less<>>;

// How many levels a build may play, shipped and downloadable together.
struct EpisodeUpdateData {
    static constexpr std::string_view table = "pf_episodeupdate";

    std::string AppVersion;  // hash key
    std::string Platform;    // range key
    int TotalLevels = 0;

    static EpisodeUpdateData from(const TableRow& row);
    // The whole episodes that it announces beyond those that the game has.
    int runtimeEpisodes() const;
    // The row is only asked for once the player is in the last episode.
    static bool isWanted();
};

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

struct RuntimeEpisodeDetails {
    struct LoadingTip {
        int TipId = 0;
        std::vector<int> LevelDetails;
    };

    int TotalLevels = 0;
    std::string EpisodeName;
    std::vector<LoadingTip> HintDetails;
    int EpisodeNumber = 0;
    std::vector<int> ReviewLevels;

    // Nothing without the two numbers. Entries of a list that are no numbers are passed over.
    static std::optional<RuntimeEpisodeDetails> from(const pugi::xml_document& document);
};

}  // namespace puffmere
