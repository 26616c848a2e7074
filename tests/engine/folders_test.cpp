#include <cstdlib>

#include "engine/core/paths.h"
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

}  // namespace
}  // namespace puffmere
