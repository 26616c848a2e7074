#include "board/model/shuffle.h"

#include "board/input_gate.h"
#include "board/objectives/moves.h"
#include "board/outcome.h"
#include "support/board_fixture.h"

namespace puffmere {
namespace {

TEST(Shuffle, LosesTheLevelWhenNoColourHasThreeBalloons) {
    buildBoard("1 2 3 / 3 1 2 / 1| 11 4");
    const std::string before = boardPicture();
    inputGate().EnableGameInput();
    boardShuffle().start(boardShuffle().ShuffleBoard(false));
    EXPECT_TRUE(boardShuffle().showsBanner());
    ASSERT_TRUE(runUntil([] { return outcome().gameOver; }));
    EXPECT_EQ(outcome().levelFailedCase, LevelFailedCase::NoShuffle);
    EXPECT_TRUE(outcome().levelResultCalled);
    EXPECT_EQ(boardPicture(), before);
}

}  // namespace
}  // namespace puffmere
