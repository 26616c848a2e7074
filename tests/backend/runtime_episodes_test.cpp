/*
 * Checks that an episode description parsed from XML text loses only the entries that cannot be
 * read.
 */
#include "backend/update_manager.h"

#include <pugixml.hpp>

#include "core/xml_parser.h"
#include "support/test.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

TEST(RuntimeEpisodes, DownloadedEpisodesAreReadPastWhatIsGarbled) {
    const auto episode = RuntimeEpisodeDetails::from(*XMLParser::parseText(R"(<Episode>
        <TotalLevels value="15"/><EpisodeNumber value="290"/><ReviewLevels value="12,soon,15"/>
        <LoadingTip><Tip id="x" levels="1"/><Tip id="4" levels="4336,4340"/></LoadingTip></Episode>)"));
    ASSERT_TRUE(episode);
    EXPECT_THAT(episode->ReviewLevels, ElementsAre(12, 15));
    // The tip whose id is x is dropped whole, its readable level included; the tip with id 4
    // stays.
    ASSERT_EQ(episode->HintDetails.size(), 1u);
    EXPECT_THAT(episode->HintDetails[0].LevelDetails, ElementsAre(4336, 4340));
    // An element without children gives no episode.
    EXPECT_FALSE(RuntimeEpisodeDetails::from(*XMLParser::parseText("<Episode/>")));
}
}  // namespace
}  // namespace puffmere
