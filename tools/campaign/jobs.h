// What the bot can do for one level, game after game: measure it, find a winning seed, replay that, or survey it.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "bot/attempts.h"
#include "levels/campaign.h"

namespace puffmere::levels {

class Job {
public:
    Job(const Campaign& campaign, const Row& row) : row(row), campaign_(campaign) {}
    virtual ~Job() = default;

    // The next games, for as long as the job is not over.
    bot::Attempt attempt() const;
    void take(std::span<const bot::Verdict> verdicts);
    bool isOver() const { return isOver_; }

    Row row;              // as it should now stand in the table, unless there is a failure
    std::string failure;  // what went wrong, with the seed
    std::string faultyDocument;

protected:
    virtual void judge(const bot::Verdict& verdict) = 0;
    void finish(std::string problem = {});
    // A whole game on the level's own terms, through to its result.
    void playNext(std::uint64_t seed);

    const Campaign& campaign_;
    std::string document_;
    std::uint64_t seed_ = 0;
    int games_ = 1;
    bot::Orders orders_;

private:
    void take(const bot::Verdict& verdict);

    bool isOver_ = false;
};

// Plays the recorded seed, which must win.
std::unique_ptr<Job> replay(const Campaign& campaign, const Row& row);
// The same, and then other seeds until one wins.
std::unique_ptr<Job> reseed(const Campaign& campaign, const Row& row);
// Fits a generated level's pressure to a pleasant length, sets any level's terms, and records a winning seed.
std::unique_ptr<Job> calibrate(const Campaign& campaign, const Row& row);

struct Survey {
    int games = 0;
    std::array<int, 4> winsByStars{};
};
// Plays seeds that no calibration has seen, and adds what happens to `survey`.
std::unique_ptr<Job> survey(const Campaign& campaign, const Row& row, int games, Survey& survey);

// The level as which the bot plays a document that belongs to none: it has no tutorial and no banner of its own.
inline constexpr int standInLevel = 200;

}  // namespace puffmere::levels
