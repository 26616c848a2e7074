// How measured games become a level's terms, and what a calibration does about a level that is off.
#include "campaign/jobs.h"
#include "campaign/terms.h"
#include "engine/core/paths.h"
#include "pack/host.h"
#include "support/test.h"

namespace puffmere::levels {
namespace {

// The seeds run from 1 in list order, an empty optional is a game whose need is not known, and the
// equal score of 20000 leaves the moves as the only difference between the games.
std::vector<Sample> needing(std::initializer_list<std::optional<int>> needs) {
    std::vector<Sample> samples;
    for (const std::optional<int> needed : needs) samples.push_back({samples.size() + 1, needed, 20000});
    return samples;
}

TEST(Terms, TheAllowanceIsWhatThatShareOfGamesNeeded) {
    // Sorted, the needs are 14, 16, 18, 20, 22, 24, 26, 28, 30 and one unknown. Half of ten games
    // is the fifth, 22; 90 percent is the ninth, 30; all ten would include the unknown one, so
    // there is no allowance.
    const std::vector<Sample> samples = needing({30, 14, std::nullopt, 22, 18, 26, 16, 20, 24, 28});
    EXPECT_EQ(allowanceFor(samples, 50, false), 22);
    EXPECT_EQ(allowanceFor(samples, 90, false), 30);
    EXPECT_EQ(allowanceFor(samples, 100, false), std::nullopt);
    EXPECT_EQ(allowanceFor(needing({3, 4, 5, 6}), 50, false), 12) << "never a handful of moves";
}

TEST(Terms, OnlyTheQuickestWinsReachTheThirdStar) {
    const auto stars = starsFor(needing({14, 16, 18, 19, 20, 21, 22, 40}), 22, false);
    EXPECT_LT(stars[0], 20000);
    EXPECT_THAT(stars[2], testing::AllOf(testing::Gt(20000 + 50000), testing::Lt(20000 + 180000)));
}

// A campaign of one generated and one hand-made level, whose games are not played but made up.
class Calibrating : public testing::Test {
protected:
    Calibrating() {
        pack::writeFile(folder_.path() / "shapes.txt",
                        "box\n" + fmt::format("{}", fmt::join(std::vector<std::string>(9, "#########\n"), "")));
        pack::writeFile(folder_.path() / "campaign.tsv",
                        "205 jelly box 1 5 30 1 2 3 0 0 0\n206 jelly box 1 5 30 1 2 3 0 0 0\n");
        pack::writeFile(handMade_, "<L><!-- mine --><Mode>Moves</Mode><NoOfMoves>7</NoOfMoves><Star>1,2,3</Star></L>");
        campaign_.emplace(folder_.path());
    }

    // The verdict is made from the job's current attempt, so a job that changes its document
    // between games is answered by the changed one.
    std::unique_ptr<Job> calibrated(int level, const std::function<bot::Verdict(const Job&)>& game) {
        std::unique_ptr<Job> job = calibrate(*campaign_, campaign_->row({Edition::Regular, level}));
        while (!job->isOver()) job->take(std::array{game(*job)});
        return job;
    }

    // Using up the allowance exactly still wins: 21 moves of 21 leave 0, while an allowance of 20
    // leaves -1 and loses.
    static bot::Verdict winIn(int moves, const Job& job) {
        const int left = termsOf(job.attempt().document->text).allowance - moves;
        return {.won = left >= 0, .left = left, .stars = 1};
    }

    // Declared before the two members below, which depend on its path, and so destroyed after
    // them.
    TemporaryFolder folder_;
    std::filesystem::path handMade_ = folder_.path() / "Level-206.xml";
    std::optional<Campaign> campaign_;
};

TEST_F(Calibrating, EasesALevelThatTakesTooLong) {
    // At pressure 5 this takes 45 moves, at 4 only 36. As all games of one pressure need the same,
    // the allowance must come out at exactly that number.
    const auto job = calibrated(205, [](const Job& job) { return winIn(9 * job.row.design.pressure, job); });
    EXPECT_EQ(job->failure, "");
    EXPECT_LT(job->row.design.pressure, 5);
    EXPECT_EQ(job->row.terms.allowance, 9 * job->row.design.pressure);
    EXPECT_NE(job->row.winningSeed, 0u);
}

TEST_F(Calibrating, WritesOnlyTheTermsBackIntoAHandMadeLevel) {
    campaign_->update(calibrated(206, [](const Job& job) { return winIn(21, job); })->row);
    EXPECT_THAT(pack::readFile(handMade_),
                testing::StartsWith("<L><!-- mine --><Mode>Moves</Mode><NoOfMoves>21</NoOfMoves><Star>1000,"));
}

TEST_F(Calibrating, NeverStepsAroundAFault) {
    // Only seed 3 faults; the job must end there instead of measuring other seeds.
    const auto job = calibrated(205, [](const Job& job) {
        return job.attempt().seed == 3 ? bot::Verdict{.fault = "it hangs"} : winIn(20, job);
    });
    EXPECT_EQ(job->failure, "level 205 (jelly), seed 3: it hangs");
}

}  // namespace
}  // namespace puffmere::levels
