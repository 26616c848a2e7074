// What every test includes. Each test has a fresh game, an empty data folder, seed 1 and a fixed wall clock of its own,
// and fails if the engine counted an error; one that provokes errors collects them with takeErrors().
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "prelude/prelude.h"

namespace puffmere {

// 2026-03-10 12:00:00 UTC, where the wall clock of every test starts.
inline constexpr std::int64_t testEpoch = 1773144000;

inline void runFrames(int count) {
    for (int frame = 0; frame < count; ++frame) Application::step();
}
inline void runFor(float realSeconds) { Application::run(realSeconds); }

// Whether an active object of that name or path is there.
inline bool isShown(std::string_view nameOrPath) { return static_cast<bool>(Object::findActive(nameOrPath)); }

// Runs frames until the condition holds, and says whether it did so in time.
[[nodiscard]] inline bool runUntil(const std::function<bool()>& condition, float realSeconds = 30) {
    return Application::runUntil(condition, realSeconds);
}

// Each job of the game's threads lagged by that much for as long as this lives, and then as before: the next test
// runs as lagged as the run is.
class ThreadsLagged {
public:
    explicit ThreadsLagged(std::chrono::microseconds lag);
    ~ThreadsLagged();
    ThreadsLagged(const ThreadsLagged&) = delete;
    ThreadsLagged& operator=(const ThreadsLagged&) = delete;

private:
    std::chrono::microseconds before_;
};

}  // namespace puffmere
