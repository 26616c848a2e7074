// A win saves the veteran's megabytes of progress and a burst of preferences, which no frame may wait for: the writer
// writes them, the preferences once for the frame, and a restart finds the win all the same.
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "support/drive.h"

namespace puffmere {
namespace {

TEST(WinSave, NoFrameOfAWinWaitsForTheDiskAndTheNextLaunchHasTheWin) {
    setFileSyncing(true);
    drive("progress 30\nseed 1\ntutorials off\nlevel 30");
    const Tracked watcher;
    int before = 0, most = 0;
    Application::frameBegan.subscribe(&watcher, [&] { before = diskWrites().atOnce; });
    Application::frameEnded.subscribe(&watcher, [&] { most = std::max(most, diskWrites().atOnce - before); });
    const int away = diskWrites().away;
    ASSERT_EQ(drive("autoplay")["outcome"], "won");
    Application::frameBegan.unsubscribe(&watcher);
    Application::frameEnded.unsubscribe(&watcher);

    EXPECT_EQ(most, 0) << "a frame waited for the disk";
    EXPECT_GE(diskWrites().away - away, 4) << "the progress, the preferences and their copies, by the writer";
    const TemporaryFolder restarted;
    std::filesystem::copy(dataFolder(), restarted.path(), std::filesystem::copy_options::recursive);
    EXPECT_EQ(driveProgram(restarted.path(), "state").back()["unlocked"], 31);
}

}  // namespace
}  // namespace puffmere
