#include <cstdlib>

#include "engine/core/paths.h"
#include "platform/embedded_cloud.h"
#include "support/folders.h"
#include "support/test.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

// A test that starts the whole process over halfway, as a new session would, goes on writing where it began: never
// into the player's own folder.
TEST(Folders, StartingTheProcessOverKeepsTheChosenDataFolder) {
    const fs::path chosen = dataFolder();
    Application::reset();
    EXPECT_EQ(dataFolder(), chosen);
}

// Whatever falls back to the user's folders, in this program or in a game that a test starts, finds scratch ones.
TEST(Folders, TheTestsHaveAHomeOfTheirOwn) {
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_THAT(home, testing::HasSubstr("/puffmere-")) << "a temporary folder of the test program's own";
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const char* folder = std::getenv(variable);
        ASSERT_NE(folder, nullptr) << variable;
        EXPECT_THAT(folder, testing::StartsWith(home)) << variable;
    }
}

// A test that points the game at folders of its own leaves the next test in the process the ones that it found, and
// no cloud open in a folder that is about to go.
TEST(Folders, ATestsOwnFoldersArePutBackBeforeTheyGo) {
    const fs::path content = contentFolder(), data = dataFolder(), cloud = cloudFolder();
    const TemporaryFolder own;
    {
        const RestoredFolders restored;
        fs::create_directory_symlink(content / "data", own.path() / "data");
        setContentFolder(own.path());
        setDataFolder(own.path() / "data-folder");
        EXPECT_EQ(cloudFolder(), own.path() / "data-folder-cloud");
        EmbeddedCloud::instance().tables();
        ASSERT_TRUE(fs::exists(own.path() / "data-folder-cloud/tables.sqlite"));
    }
    EXPECT_EQ(contentFolder(), content);
    EXPECT_EQ(dataFolder(), data);
    EXPECT_EQ(cloudFolder(), cloud);
    // The next request opens the cloud beside the data folder that was put back.
    EmbeddedCloud::instance().tables();
    EXPECT_TRUE(fs::exists(cloud / "tables.sqlite"));
}

}  // namespace
}  // namespace puffmere
