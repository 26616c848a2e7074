/*
 * Feeds small tables of event rows to chooseGiftEvent at a fixed time and version, and compares
 * the id of the event it offers, with 0 standing for no offer.
 */
#include "map/episode_records.h"

#include "events/gift/gift_event.h"
#include "support/test.h"

namespace puffmere {
namespace {

TableRow eventRow(std::string id, int minutesLeft, std::string excluded = "") {
    return {{"Id", id},
            {"EndDate", isoDateTimeText(testEpoch + minutesLeft * secondsPerMinute)},
            {"GoogleExcludeVersions", excluded}};
}

TEST(EpisodeRecords, AGiftEventStartsOnlyAloneWithTimeLeftAndForAnAdmittedVersion) {
    const struct {
        const char* what;
        // Identical rows count as one event, while two different ids cancel each other. The time
        // limit lies at 120 minutes: 120 starts, 119 starts only for a tester. An id that can't be
        // read becomes 1, but an unreadable end stops even a tester.
        std::vector<TableRow> rows;
        bool isTester;
        int startedId;
    } cases[] = {
        {"one", {eventRow("7", 120)}, false, 7},
        {"the same twice", {eventRow("7", 600), eventRow("7", 600)}, false, 7},
        {"a garbled id", {eventRow("x", 600)}, false, 1},
        {"none", {}, false, 0},
        {"two", {eventRow("7", 600), eventRow("8", 600)}, false, 0},
        {"excluded", {eventRow("7", 600, "1.1.0,1.2.0")}, false, 0},
        {"nearly over", {eventRow("7", 119)}, false, 0},
        {"nearly over, for a tester", {eventRow("7", 119)}, true, 7},
        {"a garbled end", {TableRow{{"Id", "7"}, {"EndDate", "soon"}}}, true, 0},
    };
    for (const auto& [what, rows, isTester, startedId] : cases) {
        const auto offer = chooseGiftEvent(rows, testEpoch, "1.2.0", isTester);
        EXPECT_EQ(offer ? offer->GiftEventId : 0, startedId) << what;
    }
}

}  // namespace
}  // namespace puffmere
