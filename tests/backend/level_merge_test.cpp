#include "backend/level_merge.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// A substitute that shows where it was used.
LevelResult substitute(int level) { return {level, 1000 + level, 1}; }

struct MergeCase {
    const char* name;
    std::vector<LevelResult> device;
    std::vector<LevelResult> cloud;
    int lastUnlocked;
    std::vector<LevelResult> adopt;
    std::vector<int> upload;
    int lastUnlockedAfter;
};

class LevelMerge : public testing::TestWithParam<MergeCase> {};

TEST_P(LevelMerge, FollowsTheBetterSideLevelByLevel) {
    const MergeCase& c = GetParam();
    const LevelMergePlan plan = mergeLevels({c.device, c.cloud, c.lastUnlocked, 4335}, substitute);
    EXPECT_THAT(plan.adopt, ElementsAreArray(c.adopt));
    EXPECT_THAT(plan.upload, ElementsAreArray(c.upload));
    EXPECT_EQ(plan.lastUnlockedLevel, c.lastUnlockedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelMerge,
    testing::Values(
        // An old player's first sync: scored levels go up, passed ones without a score get one, made up and kept
        // on the device, and the level being played stays as it is.
        MergeCase{"EmptyCloud",
                  {{1, 100, 1}, {2, 0, 0}, {3, 300, 2}, {4, 0, 0}, {5, 0, 0}},
                  {},
                  5,
                  {{2, 1002, 1, true}, {4, 1004, 1, true}},
                  {1, 3},
                  5},
        // An account that stands further on than its rows: the device has the levels below its place won, and only
        // the place itself goes up, empty.
        MergeCase{"AnAccountAheadOfItsRows",
                  {},
                  {},
                  4,
                  {{1, 1001, 1, true}, {2, 1002, 1, true}, {3, 1003, 1, true}, {4, 0, 0}},
                  {4},
                  4},
        // A made-up result is the device's alone, and whatever the cloud holds of the player's own takes its place.
        MergeCase{"MadeUpResultsNeverGoUp",
                  {{1, 5000, 3, true}, {2, 6000, 3, true}, {3, 0, 0}},
                  {{1, 700, 1}},
                  3,
                  {{1, 700, 1}},
                  {},
                  3},
        // A reinstall after the profile raised the level: every cloud result comes back, the current one is
        // announced.
        MergeCase{"ReinstallWithTheCloudAhead",
                  {{1, 0, 0}},
                  {{1, 500, 2}, {2, 600, 3}, {3, 700, 1}, {4, 0, 0}},
                  4,
                  {{1, 500, 2}, {2, 600, 3}, {3, 700, 1}, {4, 0, 0}},
                  {4},
                  4},
        // Without the raise only the level just above comes back in one sync.
        MergeCase{"TheLevelJustAboveComesBack",
                  {{1, 500, 2}, {2, 0, 0}},
                  {{1, 500, 2}, {2, 600, 3}, {3, 700, 1}, {4, 800, 1}},
                  2,
                  {{2, 600, 3}, {3, 700, 1}},
                  {},
                  3},
        MergeCase{"EqualScoresChangeNothing", {{1, 500, 2}, {2, 0, 0}}, {{1, 500, 2}, {2, 0, 0}}, 2, {}, {}, 2},
        // A replay that earned more stars at the same score, or stars that a changed threshold gave: they go up, and
        // the other device takes them.
        MergeCase{"MoreStarsAtAnEqualScoreGoUp", {{1, 500, 3}, {2, 0, 0}}, {{1, 500, 2}}, 2, {}, {1}, 2},
        MergeCase{"MoreStarsAtAnEqualScoreComeDown", {{1, 500, 2}, {2, 0, 0}}, {{1, 500, 3}}, 2, {{1, 500, 3}}, {}, 2},
        // The score and the stars keep their best each on its own: a side behind in one and ahead in the other both
        // takes and sends.
        MergeCase{"EachSideKeepsItsBetterHalf",
                  {{1, 900, 1}, {2, 400, 3}, {3, 0, 0}},
                  {{1, 500, 3}, {2, 800, 1}},
                  3,
                  {{1, 500, 3}, {2, 800, 1}},
                  {1, 2},
                  3},
        // Stars in a row without a score are no result.
        MergeCase{"StarsWithoutAScore", {{1, 500, 2}, {2, 0, 0}}, {{1, 0, 3}}, 2, {}, {1}, 2},
        // A gap in the cloud is a level the cloud lacks, not a shifted comparison.
        MergeCase{"AGapInTheCloud",
                  {{1, 500, 2}, {2, 900, 3}, {3, 400, 1}, {4, 0, 0}},
                  {{1, 500, 2}, {3, 400, 1}},
                  4,
                  {},
                  {2},
                  4},
        // A cloud 0 never replaces a real device score with an invented one.
        MergeCase{"ACloudZeroUnderARealScore", {{1, 500, 2}, {2, 0, 0}}, {{1, 0, 0}}, 2, {}, {1}, 2},
        // Stray rows for level 0 or beyond the game are not levels.
        MergeCase{"StrayCloudRows", {{1, 500, 2}, {2, 0, 0}}, {{0, 999, 3}, {1, 500, 2}, {5000, 999, 3}}, 2, {}, {}, 2},
        // The first of two cloud rows for one level counts.
        MergeCase{"DuplicateCloudRows", {{1, 100, 1}}, {{1, 300, 2}, {1, 50, 1}}, 1, {{1, 300, 2}}, {}, 2},
        // A won last level opens the next one.
        MergeCase{"AWonLastLevelOpensTheNext", {{1, 500, 2}, {2, 600, 2}}, {{1, 500, 2}}, 2, {}, {2}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelMerge, AnAbsurdLevelIsBoundedByTheLevelsThatExist) {
    const std::vector<LevelResult> device{{1, 500, 2}};
    int substitutes = 0;
    const LevelMergePlan plan = mergeLevels({device, {}, 1'000'000, 20}, [&](int level) {
        ++substitutes;
        return substitute(level);
    });
    EXPECT_EQ(substitutes, 19);
    EXPECT_EQ(plan.adopt.back().LevelNo, 20);
    EXPECT_EQ(plan.lastUnlockedLevel, 20);
    EXPECT_FALSE(plan.unlocksNext);
}

// The game's last level is merged as any other: the better result of either side wins there too.
TEST(LevelMerge, TheLastLevelOfTheGameTakesPart) {
    constexpr int total = 4335;
    std::vector<LevelResult> behind, ahead;
    for (int level = 1; level <= total; ++level) {
        behind.push_back({level, 500, 2});
        ahead.push_back({level, 500, 2});
    }
    ahead.back() = {total, 900, 3};

    const LevelMergePlan fromTheCloud = mergeLevels({behind, ahead, total, total}, substitute);
    EXPECT_THAT(fromTheCloud.adopt, ElementsAre(LevelResult{total, 900, 3}));
    EXPECT_THAT(fromTheCloud.upload, IsEmpty());
    EXPECT_EQ(fromTheCloud.lastUnlockedLevel, total);
    EXPECT_FALSE(fromTheCloud.unlocksNext);

    const LevelMergePlan fromTheDevice = mergeLevels({ahead, behind, total, total}, substitute);
    EXPECT_THAT(fromTheDevice.adopt, IsEmpty());
    EXPECT_THAT(fromTheDevice.upload, ElementsAre(total));
    EXPECT_EQ(fromTheDevice.lastUnlockedLevel, total);
}

TEST(LevelMerge, NeverMakesALevelZero) {
    const LevelMergePlan plan = mergeLevels({{}, {}, 0, 4335}, substitute);
    EXPECT_THAT(plan.adopt, IsEmpty());
    EXPECT_THAT(plan.upload, IsEmpty());
    EXPECT_EQ(plan.lastUnlockedLevel, 1);
}

}  // namespace
}  // namespace puffmere
