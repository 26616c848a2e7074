// A win saves the veteran's megabytes of progress and a burst of preferences, which no frame may wait for: the writer
// writes them, the preferences once for the frame, and a restart finds the win all the same.
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "support/drive.h"

namespace puffmere {
namespace {

// The most files that one frame wrote itself, waiting for the disk, while `play` ran.
int mostWrittenInAFrame(const std::function<void()>& play) {
    const Tracked watcher;
    int before = 0, most = 0;
    Application::frameBegan.subscribe(&watcher, [&] { before = diskWrites().atOnce; });
    Application::frameEnded.subscribe(&watcher, [&] { most = std::max(most, diskWrites().atOnce - before); });
    play();
    Application::frameBegan.unsubscribe(&watcher);
    Application::frameEnded.unsubscribe(&watcher);
    return most;
}

std::filesystem::path copyOfTheDataFolder(const TemporaryFolder& into) {
    std::filesystem::copy(dataFolder(), into.path(), std::filesystem::copy_options::recursive);
    return into.path();
}

TEST(WinSave, NoFrameOfAWinWaitsForTheDiskAndTheNextLaunchHasTheWin) {
    setFileSyncing(true);
    drive("progress 30\nseed 1\ntutorials off\nlevel 30");
    const int away = diskWrites().away;
    const auto win = [] { ASSERT_EQ(drive("autoplay")["outcome"], "won"); };
    EXPECT_EQ(mostWrittenInAFrame(win), 0) << "a frame waited for the disk";
    EXPECT_GE(diskWrites().away - away, 4) << "the progress, the preferences and their copies, by the writer";
    const TemporaryFolder restarted;
    EXPECT_EQ(driveProgram(copyOfTheDataFolder(restarted), "state").back()["unlocked"], 31);
}

// A newcomer's first win also enters the player in the device's store of friends' progress, and every win raises the
// player's level and score there; those are saved by the writer too.
TEST(WinSave, ANewcomersFirstWinsWaitForNoDiskAndTheStoreOfFriendsProgressKeepsThem) {
    setFileSyncing(true);
    const auto win = [] { ASSERT_EQ(drive("autoplay")["outcome"], "won"); };
    for (const int level : {1, 2}) {
        drive(fmt::format("seed 1\nlevel {}", level));
        EXPECT_EQ(mostWrittenInAFrame(win), 0) << "a frame of level " << level << "'s win waited for the disk";
    }
    const TemporaryFolder restarted;
    const std::string store =
        driveProgram(copyOfTheDataFolder(restarted), "saved ServerDeatils.dat").back()["text"].get<std::string>();
    EXPECT_THAT(store, testing::HasSubstr("userLastLevel=\"3\""));
    EXPECT_THAT(store, testing::HasSubstr("LevelNo=\"2\""));
}

// A newcomer's first launch goes from the title's Play straight into level 1, past the booster screen, so the win is
// the first thing of the run that records the player's progress for friends: the store must be ready by then, also
// when the player taps through the finale and its result opens at once.
TEST(WinSave, ANewcomerStraightFromTheTitleWinsLevelOneSkippingItsFinaleWithoutWaitingForTheDisk) {
    setFileSyncing(true);
    drive("seed 1\ntap btn-agree\nwait 2\ntap btn-play\nsettle");
    ASSERT_EQ(drive("state")["screens"].back(), "GamePlay");
    const auto win = [] {
        ASSERT_EQ(drive("autoplay decided")["outcome"], "won");
        ASSERT_TRUE(runUntil([] { return isShown("TapToSkip"); }));
        drive("tap TapTarget\nsettle\nwait 1");
    };
    EXPECT_EQ(mostWrittenInAFrame(win), 0) << "a frame of the win waited for the disk";
    ASSERT_EQ(drive("state")["screens"].back(), "LevelComplete");
    const TemporaryFolder restarted;
    const std::string store =
        driveProgram(copyOfTheDataFolder(restarted), "saved ServerDeatils.dat").back()["text"].get<std::string>();
    EXPECT_THAT(store, testing::HasSubstr("LevelNo=\"1\""));
}

// Back on the map after the win that reaches level 4, a newcomer is given 20 coins as the popup opens: those and the
// mark that they were given are saved by the writer, together.
TEST(WinSave, TheFreeCoinsThatTheMapGivesAfterAWinWaitForNoDiskAndAreGivenOnce) {
    setFileSyncing(true);
    drive("seed 1\nlevel 3");
    ASSERT_EQ(drive("autoplay")["outcome"], "won");
    const int coins = drive("state")["coins"];
    const auto backToTheMap = [] { drive("back\nsettle"); };
    EXPECT_EQ(mostWrittenInAFrame(backToTheMap), 0) << "a frame waited for the disk";
    const Json shown = drive("state");
    ASSERT_THAT(shown["popups"].dump(), testing::HasSubstr("FreeGiftRewardPopup"));
    EXPECT_EQ(shown["coins"], coins + 20);
    const TemporaryFolder restarted;
    const std::vector<Json> relaunched = driveProgram(copyOfTheDataFolder(restarted), "episode normal\nstate");
    EXPECT_THAT(relaunched.front()["closed"].dump(), testing::Not(testing::HasSubstr("FreeGiftRewardPopup")))
        << "given again";
    EXPECT_EQ(relaunched.back()["coins"], coins + 20);
}

}  // namespace
}  // namespace puffmere
