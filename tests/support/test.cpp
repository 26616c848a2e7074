#include "support/test.h"

#include "engine/core/paths.h"
#include "engine/core/thread_lag.h"
#include "engine/storage/safe_file.h"

namespace puffmere {

ThreadsLagged::ThreadsLagged(std::chrono::microseconds lag) : before_(engine::threadLag()) {
    engine::setThreadLag(lag);
}
ThreadsLagged::~ThreadsLagged() { engine::setThreadLag(before_); }

namespace {

namespace fs = std::filesystem;

// The user's folders that the program and everything it starts are given, and which no test writes into unasked: the
// data folder and the cloud beside it fall back to the first, the settings that a library keeps to the second; the
// temporary folders of every test go into the third, which each test leaves as empty as it found it. Caches are for
// everyone.
struct Home {
    TemporaryFolder folder;
    fs::path data = folder.path() / ".local/share", settings = folder.path() / ".config",
             temporary = folder.path() / "tmp";
};

// What a test left in the user's folders, which are then emptied for the next test.
std::vector<std::string> takeWhatWasWritten(const Home& home) {
    std::vector<std::string> written;
    for (const fs::path& folder : {home.data, home.settings, home.temporary}) {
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
    FreshWorld(const Home& home, std::chrono::microseconds threadLag) : home_(home), threadLag_(threadLag) {}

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
            << " wrote into the user's own folders, where a test sets a folder of its own, or left a temporary folder";
        // Every test of a lagged run is lagged.
        EXPECT_EQ(engine::threadLag(), threadLag_)
            << test.test_suite_name() << "." << test.name() << " left the lag of the game's threads changed";
        engine::setThreadLag(threadLag_);
    }

    const Home& home_;
    const std::chrono::microseconds threadLag_;
    std::optional<TemporaryFolder> folder_;
};

// The program and everything it starts get a home of their own, so that no test, and no game that a test starts, can
// find the player's saves, cloud, settings or caches.
void leaveTheUsersFolders(const Home& home) {
    for (const auto& [variable, folder] :
         {std::pair{"HOME", ""}, std::pair{"XDG_DATA_HOME", ".local/share"}, std::pair{"XDG_CONFIG_HOME", ".config"},
          std::pair{"XDG_CACHE_HOME", ".cache"}, std::pair{"TMPDIR", "tmp"}}) {
        const auto path = home.folder.path() / folder;
        fs::create_directories(path);
        setenv(variable, path.c_str(), 1);
    }
}

// PUFFMERE_FRAME_LAG makes each frame that a test runs wait that many milliseconds before it begins, as on a busy
// machine; PUFFMERE_THREAD_LAG does the same for each job of the game's threads. The drivers and games that a test
// starts take both from the environment too.
void lagTheFrames(std::chrono::microseconds lag) {
    if (lag.count() > 0) Application::waitBeforeUnpacedFrames([lag] { std::this_thread::sleep_for(lag); });
}

}  // namespace
}  // namespace puffmere

int main(int argc, char** argv) {
    const engine::EnvironmentLags lags = engine::lagsFromEnvironment();
    if (lags.refused) {
        std::fprintf(stderr, "%s\n", lags.refused->c_str());
        return 2;
    }
    const puffmere::Home home;
    puffmere::leaveTheUsersFolders(home);
    puffmere::lagTheFrames(lags.frames);
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new puffmere::FreshWorld(home, lags.threads));
    return RUN_ALL_TESTS();
}
