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

}  // namespace
}  // namespace puffmere
