// A level played by touch from its intro to the screen that follows it.
#include "board/flow/finale.h"
#include "board/flow/flow_boards.h"
#include "board/flow/result_roles.h"
#include "board/game_play.h"
#include "board/input/touches.h"
#include "board/input_gate.h"
#include "board/matching/move_finder.h"
#include "board/online_play.h"
#include "core/level_track.h"
#include "core/social_side.h"
#include "save/player_sources.h"
#include "support/game.h"

namespace puffmere {
namespace {

// Takes the place of the screen for a won level and keeps the results handed to it, so a test can
// count them after the level is gone.
class WinTaker : public Component, public ResultScreen<LevelCompleteData> {
public:
    static inline std::vector<LevelCompleteData> wins;
    // The list is static and outlives the component; without this, a win from an earlier case
    // would break the check for exactly one.
    static inline const StartsOver startsOver{[] { wins.clear(); }, Reach::Process};

private:
    void SetDataToXml(const LevelCompleteData& result) override { wins.push_back(result); }
};
REGISTER_COMPONENT(WinTaker);

// Plays random possible moves on a seven by seven board until the outcome has been asked for. Its
// ASSERTs leave just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void playUntilWon() {
    defineTemplate("Prefabs/Screens/LevelComplete", "<Object><WinTaker/></Object>");
    std::string picture = ". . . . . . .";
    for (int row = 1; row < 7; ++row) picture += "/. . . . . . .";
    openBoard(picture, ordersText("0,1", "4,4") + tag("NoOfMoves", "40"));

    for (int turn = 0; turn < 60 && !outcome().askedOnce; ++turn) {
        const MoveList possible = FindNextMovable();
        if (!possible.empty()) {
            const MatchMaker& move = decorRng().pick(possible);
            const BlockManager* from = move.CurrentBlock;
            // A move with no second cell gives a drag of no length, from the cell to itself.
            const BlockManager* to = move.SwapingBlock ? move.SwapingBlock : from;
            dragFrom(from->_RowID, from->_ColumnID, screenPosition(to->_Block) - screenPosition(from->_Block));
        }
        runFor(1);
        ASSERT_TRUE(runUntil([] { return inputGate().canBeSwiped() || outcome().askedOnce; }, 60));
        runFor(0.6f);
    }
    ASSERT_TRUE(outcome().askedOnce);
}

// The parameter: how many seconds after the offer to skip the player takes it; never, if negative.
class WholeLevel : public testing::TestWithParam<int> {};

TEST_P(WholeLevel, IsWonExactlyOnceWheneverTheFinaleIsSkipped) {
    // Adding 2 keeps the seed positive before the cast to unsigned: the parameter -1 gives seed 1.
    const int seed = GetParam() + 2;
    seedRandom(static_cast<std::uint64_t>(seed));
    ASSERT_NO_FATAL_FAILURE(playUntilWon());
    ASSERT_TRUE(runUntil([] { return isShown("TapToSkip"); }));
    // Read before the tap. A skipped finale must pay exactly this score, and one that is played
    // out must end on another.
    const int estimate = finale().levelScoreIfSkip;
    const bool skips = GetParam() >= 0;
    if (skips) drive(fmt::format("wait {}\ntap TapTarget", GetParam()));

    ASSERT_TRUE(runUntil([] { return !GamePlay::instance; }, skips ? 8 : 180));
    // Leaves time for a second result to arrive, which the count below would catch.
    runFor(3);
    ASSERT_EQ(WinTaker::wins.size(), 1u);
    EXPECT_EQ(WinTaker::wins[0].score == estimate, skips);
    EXPECT_EQ(WinTaker::wins[0].ratings, 3);
    EXPECT_FALSE(isShown("TapToSkip"));
}

INSTANTIATE_TEST_SUITE_P(Skips, WholeLevel, testing::Values(-1, 0, 2, 4, 5, 6));

// While it lives, what the online half fills in for the folders below it is as it stands before anything fills it.
class WithoutTheOnlineHalf {
public:
    // The members have copied the filled state before this body clears it. Of the player sources
    // one field goes back to its default; the others stay as they are.
    WithoutTheOnlineHalf() {
        onlinePlay() = {};
        tournamentTrack() = {};
        socialSide() = {};
        playerSources().shortUniqueId = PlayerSources{}.shortUniqueId;
    }
    ~WithoutTheOnlineHalf() {
        onlinePlay() = play_;
        tournamentTrack() = track_;
        socialSide() = social_;
        playerSources() = sources_;
    }
    // A copy would write the saved state back a second time, when it is destroyed.
    WithoutTheOnlineHalf(const WithoutTheOnlineHalf&) = delete;
    WithoutTheOnlineHalf& operator=(const WithoutTheOnlineHalf&) = delete;

private:
    OnlinePlay play_ = onlinePlay();
    TournamentTrack track_ = tournamentTrack();
    SocialSide social_ = socialSide();
    PlayerSources sources_ = playerSources();
};

TEST(WholeLevel, IsPlayedToItsResultWithNothingOfTheOnlineHalfFilledIn) {
    // Must stand before the level opens, so that the whole of play and the result run without the
    // online half.
    const WithoutTheOnlineHalf offline;
    seedRandom(2);
    ASSERT_NO_FATAL_FAILURE(playUntilWon());
    ASSERT_TRUE(runUntil([] { return !GamePlay::instance; }, 180));
    runFor(3);
    ASSERT_EQ(WinTaker::wins.size(), 1u);
    EXPECT_EQ(WinTaker::wins[0].ratings, 3);
}

}  // namespace
}  // namespace puffmere
