// A new player's first minutes, on the game's own levels and by touch alone.
#include "engine/core/paths.h"
#include "support/drive.h"

namespace puffmere {
namespace {

TEST(FirstLaunch, LeadsThroughTwoLevelsAndSurvivesARestart) {
    const std::string winAndGoOn = "settle\nautoplay\nsettle\ntap btn-next\nwait 14\n";
    const std::string play = "tap btn-play\nwait 3\n";
    const TemporaryFolder data;

    const Json before = driveProgram(data.path(), "wait 4\ntap btn-agree\nwait 3\n" + play + winAndGoOn + play +
                                                      winAndGoOn + play + "state")
                            .back();
    EXPECT_EQ(before["screens"], Json({"MainScreen", "EpisodeScreen", "GamePlay"}));
    EXPECT_EQ(before["unlocked"], 3);
    EXPECT_EQ(before["lives"], 4);

    const Json after = driveProgram(data.path(), "wait 4\nstate").back();
    EXPECT_TRUE(after["popups"].empty());
    for (const char* kept : {"unlocked", "lives", "coins", "powers"}) EXPECT_EQ(after[kept], before[kept]) << kept;
}

}  // namespace
}  // namespace puffmere
