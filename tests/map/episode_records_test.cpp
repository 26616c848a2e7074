#include "map/episode_records.h"

#include <pugixml.hpp>

#include "app/core/xml_parser.h"
#include "events/gift/gift_event.h"
#include "support/test.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

TableRow eventRow(std::string id, int minutesLeft, std::string excluded = "") {
    return {{"Id", id},
            {"EndDate", isoDateTimeText(testEpoch + minutesLeft * secondsPerMinute)},
            {"GoogleExcludeVersions", excluded}};
}

TEST(EpisodeRecords, AGiftEventStartsOnlyAloneWithTimeLeftAndForAnAdmittedVersion) {
    const struct {
        const char* what;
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

TEST(EpisodeRecords, DownloadedEpisodesAreReadPastWhatIsGarbled) {
    EXPECT_EQ(EpisodeUpdateData::from({{"TotalLevels", "4350"}}).runtimeEpisodes(), 1);
    EXPECT_EQ(EpisodeUpdateData::from({}).runtimeEpisodes(), 0);

    const auto episode = RuntimeEpisodeDetails::from(*XMLParser::parseText(R"(<Episode>
        <TotalLevels value="15"/><EpisodeNumber value="290"/><ReviewLevels value="12,soon,15"/>
        <LoadingTip><Tip id="x" levels="1"/><Tip id="4" levels="4336,4340"/></LoadingTip></Episode>)"));
    ASSERT_TRUE(episode);
    EXPECT_THAT(episode->ReviewLevels, ElementsAre(12, 15));
    ASSERT_EQ(episode->HintDetails.size(), 1u);
    EXPECT_THAT(episode->HintDetails[0].LevelDetails, ElementsAre(4336, 4340));
    EXPECT_FALSE(RuntimeEpisodeDetails::from(*XMLParser::parseText("<Episode/>")));
}

}  // namespace
}  // namespace puffmere
