#include "support/test.h"

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"

namespace puffmere {

namespace {

// Each test starts from a fresh game, as a new process would: CTest may run every test in a process of its own or the
// whole suite in one, and the two must agree.
class FreshWorld : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& /*test*/) override {
        folder_.emplace();
        setLogLevel(LogLevel::Warning);
        setDataFolder(folder_->path());
        setFileSyncing(false);
        seedRandom(1);
        Time::setWall(testEpoch);
        takeErrors();
    }
    void OnTestEnd(const testing::TestInfo& test) override {
        Application::reset();
        EXPECT_EQ(errorCount(), 0) << test.test_suite_name() << "." << test.name()
                                   << " counted an error; the last: " << lastError();
        folder_.reset();
    }

    std::optional<TemporaryFolder> folder_;
};

// The program and everything it starts get a home of their own, so that no test, and no game that a test starts, can
// find the player's saves, cloud, settings or caches.
void leaveTheUsersFolders(const TemporaryFolder& home) {
    for (const auto& [variable, folder] :
         {std::pair{"HOME", ""}, std::pair{"XDG_DATA_HOME", ".local/share"}, std::pair{"XDG_CONFIG_HOME", ".config"},
          std::pair{"XDG_CACHE_HOME", ".cache"}}) {
        const auto path = home.path() / folder;
        std::filesystem::create_directories(path);
        setenv(variable, path.c_str(), 1);
    }
}

}  // namespace
}  // namespace puffmere

int main(int argc, char** argv) {
    const engine::TemporaryFolder home;
    puffmere::leaveTheUsersFolders(home);
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new puffmere::FreshWorld);
    return RUN_ALL_TESTS();
}
