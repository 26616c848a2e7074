// Runs a job for each of many levels, on several cores.
#pragma once

#include <functional>
#include <span>

#include "campaign/jobs.h"

namespace puffmere::levels {

struct JobHooks {
    std::function<std::unique_ptr<Job>(LevelId)> start;
    std::function<void(const Job&)> ended;
    // Every few seconds, and at the end: the games played so far.
    std::function<void(int games)> paused = [](int) {};
};

// For a process in which the game never boots.
void runJobs(std::span<const LevelId> levels, unsigned cores, const JobHooks& hooks);

}  // namespace puffmere::levels
