// A level whose document cannot be played, entered from the map the way a player enters it.
#include "board/game_play.h"
#include "board/setup/document_choice.h"
#include "level/level_text.h"
#include "locale/locale_text.h"
#include "map/map_fixture.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// Each would leave the level won or stuck before the player could make a move.
class RefusedLevel : public MapTest, public testing::WithParamInterface<std::string> {};

TEST_P(RefusedLevel, GivesTheUnavailableMessageAndLeavesTheMapUsable) {
    openMapWithBoosterScreen(8);
    substituteLevelDocument(7, "Level-7.xml", GetParam());
    tapButton("Level-7");
    tapButton("btn-play");
    ASSERT_TRUE(runUntil([] { return windows().PeekWindowName() == "p_CommonPopup" && !GamePlay::instance; }, 10));
    EXPECT_EQ(screens().names().back(), "EpisodeScreen");
    EXPECT_EQ(textOf("txt-main-msg"), LocaleText::GetLocaleString("txt_level_unavailable"));
    tapButton("btn-ok");
    EXPECT_TRUE(windows().empty());

    clearLevelSubstitute();
    tapButton("Level-6");
    EXPECT_THAT(windows().names(), ElementsAre("Loading_indicator_boost"));
}

const std::string noColour = coloursText("9", {"0"});
const std::string tenRows = "46/46/46/46/46/46/46/46/46/46";
// Balloons of two colours cascade and score by themselves on a board that could never come to rest.
std::string twoColoursOnNineByNine() {
    std::string rows;
    for (int row = 0; row < 9; ++row) rows += std::string(row ? "/" : "") + "46,46,46,46,46,46,46,46,46";
    return levelText(tag("TargetScore", "1000") + coloursText("0", {"40,0,60,0,0,0,0"}), rows);
}
INSTANTIATE_TEST_SUITE_P(Documents, RefusedLevel,
                         testing::Values(levelText(noColour), levelText(ordersText("1,2", "5,-3")),
                                         levelText("", tenRows), twoColoursOnNineByNine()));

}  // namespace
}  // namespace puffmere
