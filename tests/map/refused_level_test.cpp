// A level whose document cannot be played, entered from the map the way a player enters it.
#include "app/core/lives.h"
#include "app/core/preference_keys.h"
#include "app/core/screen_stack.h"
#include "board/game_play.h"
#include "events/daily/daily_reward_manager.h"
#include "level/document_choice.h"
#include "level/level_text.h"
#include "locale/locale_text.h"
#include "support/drive.h"
#include "support/game.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

void openMap(int level) {
    prefs::FirstLevelOnLaunch.set(2);
    IntPref("GameLaunchedFirstTime").set(1);
    bootGame();
    drive(fmt::format("progress {}", level));
    dailyReward().DailyRewardCollected();
    tapButton("btn-play");
}

// Each would leave the level won or stuck before the player could make a move.
class RefusedLevel : public testing::TestWithParam<std::string> {};

TEST_P(RefusedLevel, GivesTheUnavailableMessageAndLeavesTheMapUsable) {
    openMap(8);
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

const std::string twoColours = tag("ColorToDisplay", tag("ColorNo", "3,1") + tag("ColorProb", "60,40"));
const std::string tenRows = "46/46/46/46/46/46/46/46/46/46";
INSTANTIATE_TEST_SUITE_P(Documents, RefusedLevel,
                         testing::Values(levelText(twoColours), levelText(ordersText("1,2", "5,-3")),
                                         levelText("", tenRows)));

}  // namespace
}  // namespace puffmere
