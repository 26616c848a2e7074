#include "engine/core/thread_lag.h"

#include "support/test.h"

namespace puffmere {
namespace {

using std::chrono::microseconds;

// The lags that a run is given are milliseconds, as the test program and every driver read them.
TEST(ThreadLag, IsTheMillisecondsThatItsTextGivesAndNothingElse) {
    const std::pair<const char*, std::optional<microseconds>> cases[] = {
        {"15", microseconds(15000)}, {"0.5", microseconds(500)}, {"0", microseconds(0)},
        {"", std::nullopt},          {"abc", std::nullopt},      {"-5", std::nullopt},
        {"15ms", std::nullopt},      {"inf", std::nullopt},      {"nan", std::nullopt},
    };
    for (const auto& [text, lag] : cases) EXPECT_EQ(engine::lagOf(text), lag) << '"' << text << '"';
}

// What the lagged runs rest on: each job of the game's threads waits at least the lag before it begins.
TEST(ThreadLag, HoldsEachJobForItsMilliseconds) {
    const ThreadsLagged slow(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    engine::lagBeforeJob();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace puffmere
