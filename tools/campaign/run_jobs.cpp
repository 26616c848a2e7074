#include "campaign/run_jobs.h"

namespace puffmere::levels {

// A job's next attempt depends on its last, so they go in rounds of one each. With many jobs to a core, little time
// is lost at a round's end.
void runJobs(std::span<const LevelId> levels, unsigned cores, const JobHooks& hooks) {
    constexpr size_t jobsPerCore = 32;
    std::vector<std::unique_ptr<Job>> jobs;
    int games = 0;
    for (auto next = levels.begin(); next != levels.end() || !jobs.empty();) {
        while (next != levels.end() && jobs.size() < jobsPerCore * cores) jobs.push_back(hooks.start(*next++));
        std::vector<std::vector<bot::Verdict>> verdicts(jobs.size());
        bot::playAll(
            jobs.size(), [&](size_t index) { return jobs[index]->attempt(); }, cores,
            [&](size_t index, const bot::Verdict& verdict) { verdicts[index].push_back(verdict); });
        for (size_t index = 0; index < jobs.size(); ++index) {
            games += static_cast<int>(verdicts[index].size());
            jobs[index]->take(verdicts[index]);
            if (jobs[index]->isOver()) hooks.ended(*jobs[index]);
        }
        std::erase_if(jobs, [](const std::unique_ptr<Job>& job) { return job->isOver(); });
        hooks.paused(games);
    }
}

}  // namespace puffmere::levels
