// The bot against every mechanic. A failure names the command line of puffmere-bot that repeats it.
#include "bot/trials.h"

#include "support/test.h"

namespace puffmere::bot {
namespace {

// The name and the seed together are enough to build the same attempt again, which is why a
// failure prints both.
struct Trial {
    std::string name;
    std::uint64_t seed;
};

// Plays the trials and expects an empty fault from each. The verdicts are counted as well, since a
// trial that never reported would otherwise pass unnoticed.
void expectNoFault(const std::vector<Trial>& trials) {
    const auto trialAt = [&](std::size_t index) { return trial(trials[index].name, trials[index].seed); };
    std::size_t reported = 0;
    playAll(trials.size(), trialAt, 1, [&](std::size_t index, const Verdict& verdict) {
        ++reported;
        EXPECT_EQ(verdict.fault, "") << "puffmere-bot " << trialAt(index).document->name << " --seed "
                                     << trials[index].seed;
    });
    EXPECT_EQ(reported, trials.size());
}

// Each share is a test of its own, so that they run side by side.
constexpr std::size_t shares = 6;
using Trials = testing::TestWithParam<std::size_t>;

// Each share takes every sixth name from its own number on, so share 2 plays the names at 2, 8, 14
// and so forth, and no name falls to two shares.
TEST_P(Trials, EachMechanicAlone) {
    const std::vector<std::string> names = trialNames();
    std::vector<Trial> trials;
    for (std::size_t index = GetParam(); index < names.size(); index += shares) {
        // With n names the first seeds are 0 to n-1 and the second n to 2n-1, so no two trials
        // here have the same seed.
        for (const std::uint64_t seed : {index, index + names.size()}) trials.push_back({names[index], seed});
    }
    expectNoFault(trials);
}

// The seeds 0 to 119 are split into 20 a share. The long mixture goes to seeds divisible by 4,
// which fall to the even shares alone: share 0 has 0, 12, 24, share 2 has 8, 20, 32.
TEST_P(Trials, Mixtures) {
    constexpr std::uint64_t mixtures = 120;
    std::vector<Trial> trials;
    for (std::uint64_t seed = GetParam(); seed < mixtures; seed += shares)
        trials.push_back({seed % 4 == 0 ? "mixture+powers+disco+scribbles+interruptions" : "mixture", seed});
    expectNoFault(trials);
}

INSTANTIATE_TEST_SUITE_P(Bot, Trials, testing::Range<std::size_t>(0, shares));

// Attempts 0 and 2 have the same seed, but only the first checks its board, so the check must not
// alter the game. Seed 2 must give another game, or equal results would prove nothing.
TEST(Attempts, AVerdictDependsOnlyOnItsAttempt) {
    const std::vector<std::uint64_t> seeds{1, 2, 1};
    const auto attemptAt = [&](std::size_t index) {
        Attempt attempt = trial("colour", 1);
        attempt.seed = seeds[index];
        attempt.orders.checksBoard = index == 0;
        return attempt;
    };
    // Sized beforehand, so that each verdict is written to the place of its own index, whatever
    // order they come in.
    std::vector<std::tuple<int, int, double>> games(seeds.size());
    playAll(seeds.size(), attemptAt, 2, [&](std::size_t index, const Verdict& verdict) {
        games[index] = {verdict.moves, verdict.score, verdict.seconds};
    });
    EXPECT_EQ(games[0], games[2]);
    EXPECT_NE(games[0], games[1]);
}

}  // namespace
}  // namespace puffmere::bot
