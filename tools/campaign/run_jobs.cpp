#include "campaign/run_jobs.h"

namespace puffmere::levels {

// A job's next game depends on its last, so they go in rounds of one game each. With many jobs to a core, little time
// is lost at a round's end.
void runJobs(std::span<const LevelId> levels, unsigned cores, const JobHooks& hooks) {
    constexpr size_t jobsPerCore = 24;
    std::vector<std::unique_ptr<Job>> jobs;
    int games = 0;
    for (auto next = levels.begin(); next != levels.end() || !jobs.empty();) {
        while (next != levels.end() && jobs.size() < jobsPerCore * cores) jobs.push_back(hooks.start(*next++));
        bot::playAll(
            jobs.size(), [&](size_t index) { return jobs[index]->attempt(); }, cores,
            [&](size_t index, const bot::Verdict& verdict) {
                ++games;
                jobs[index]->take(verdict);
                if (jobs[index]->isOver()) hooks.ended(*jobs[index]);
            });
        std::erase_if(jobs, [](const std::unique_ptr<Job>& job) { return job->isOver(); });
        hooks.paused(games);
    }
}

}  // namespace puffmere::levels
