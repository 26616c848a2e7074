#include "support/test.h"

#include "engine/core/paths.h"
#include "engine/core/thread_lag.h"
#include "engine/storage/safe_file.h"

namespace puffmere {

namespace {

namespace fs = std::filesystem;

// The user's folders that the program and everything it starts are given, and which no test writes into unasked: the
// data folder and the cloud beside it fall back to the first, the settings that a library keeps to the second. Caches
// are for everyone.
struct Home {
    TemporaryFolder folder;
    fs::path data = folder.path() / ".local/share", settings = folder.path() / ".config";
};

// What a test left in the user's folders, which are then emptied for the next test.
std::vector<std::string> takeWhatWasWritten(const Home& home) {
    std::vector<std::string> written;
    for (const fs::path& folder : {home.data, home.settings}) {
        std::error_code unreadable;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, unreadable)) {
            written.push_back(entry.path().string());
            fs::remove_all(entry.path(), unreadable);
        }
    }
    return written;
}

// Each test starts from a fresh game, as a new process would: CTest may run every test in a process of its own or the
// whole suite in one, and the two must agree.
class FreshWorld : public testing::EmptyTestEventListener {
public:
    explicit FreshWorld(const Home& home) : home_(home) {}

private:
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
        EXPECT_THAT(takeWhatWasWritten(home_), testing::IsEmpty())
            << test.test_suite_name() << "." << test.name()
            << " wrote into the user's own folders, where a test sets a folder of its own";
    }

    const Home& home_;
    std::optional<TemporaryFolder> folder_;
};

// The program and everything it starts get a home of their own, so that no test, and no game that a test starts, can
// find the player's saves, cloud, settings or caches.
void leaveTheUsersFolders(const Home& home) {
    for (const auto& [variable, folder] :
         {std::pair{"HOME", ""}, std::pair{"XDG_DATA_HOME", ".local/share"}, std::pair{"XDG_CONFIG_HOME", ".config"},
          std::pair{"XDG_CACHE_HOME", ".cache"}}) {
        const auto path = home.folder.path() / folder;
        fs::create_directories(path);
        setenv(variable, path.c_str(), 1);
    }
}

// PUFFMERE_FRAME_LAG makes each frame that a test runs wait that many milliseconds before it begins, as on a busy
// machine; PUFFMERE_THREAD_LAG does the same for each job of the game's threads. The drivers and games that a test
// starts take both from the environment too.
void lagTheFrames() {
    if (const auto lag = engine::lagFromEnvironment("PUFFMERE_FRAME_LAG"); lag && lag->count() > 0)
        Application::waitBeforeUnpacedFrames([lag = *lag] { std::this_thread::sleep_for(lag); });
}

}  // namespace
}  // namespace puffmere

int main(int argc, char** argv) {
    const puffmere::Home home;
    puffmere::leaveTheUsersFolders(home);
    puffmere::lagTheFrames();
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new puffmere::FreshWorld(home));
    return RUN_ALL_TESTS();
}
