#include "support/test.h"

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"

namespace puffmere {

namespace {

class FreshWorld : public testing::Environment {
    void SetUp() override {
        setLogLevel(LogLevel::Warning);
        setDataFolder(folder_.path());
        setFileSyncing(false);
        seedRandom(1);
        Time::setWall(testEpoch);
    }
    void TearDown() override {
        Application::shutDown();
        EXPECT_EQ(errorCount(), 0) << "the last counted error: " << lastError();
    }

    TemporaryFolder folder_;
};

}  // namespace
}  // namespace puffmere

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::AddGlobalTestEnvironment(new puffmere::FreshWorld);
    return RUN_ALL_TESTS();
}
