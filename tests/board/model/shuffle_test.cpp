/*
 * Runs the shuffle on boards built from text and checks both endings: a new deal that has a move,
 * or a banner and a lost level when no colour has enough balloons. Time must run before the deal
 * or the loss can be read, while the banner is up as soon as start returns.
 */
#include "board/model/shuffle.h"

#include "board/input_gate.h"
#include "board/matching/runs.h"
#include "board/objectives/moves.h"
#include "board/outcome.h"
#include "board/work_lists.h"
#include "locale/locale_manager.h"
#include "locale/locale_text.h"
#include "support/board_fixture.h"

namespace puffmere {
namespace {

// Tries the swaps on the real board and takes each back before it returns. Neighbouring pairs come
// up from both sides, so looking for a match at cell alone is enough.
bool someSwapMatches() {
    for (BlockManager* cell : grid().cellsWhere(&BlockManager::holdsFreeBalloon)) {
        for (BlockManager* other : cell->_AdjacentBlocks) {
            if (!other->holdsFreeBalloon()) continue;
            std::swap(cell->_Candy, other->_Candy);
            const bool found = !GetAllMatchedAdjacentCandys(cell).empty();
            std::swap(cell->_Candy, other->_Candy);
            if (found) return true;
        }
    }
    return false;
}

TEST(Shuffle, DealsAMoveToABoardThatHasNoneAndCostsNothing) {
    buildBoard("1 2 3 4 5 / 3 4 5 1 2 / 5 1 88 3 4 / 2 3 4 5:41 1 / 4 5 1 2 3");
    const Ref<Piece> locker = pieceAt(2, 2);
    const Ref<Piece> wired = pieceAt(3, 3);
    // Opened beforehand, so that the closed gate below is the shuffle's doing.
    inputGate().EnableGameInput();
    boardShuffle().start(boardShuffle().ShuffleBoard(false));
    ASSERT_TRUE(runUntil([] { return !work().affectedBlockTemp.empty(); }));
    EXPECT_FALSE(inputGate().canBeSwiped());
    EXPECT_EQ(pieceAt(2, 2), locker);
    EXPECT_EQ(pieceAt(3, 3), wired);
    EXPECT_TRUE(someSwapMatches()) << boardPicture();

    settle();
    EXPECT_FALSE(outcome().gameOver);
    EXPECT_FALSE(boardShuffle().showsBanner());
    EXPECT_EQ(moves().made(), 0);
}

TEST(Shuffle, LosesTheLevelWhenNoColourHasThreeBalloons) {
    // Colour 1 appears three times, but one of them is striped and does not count, which leaves
    // two plain ones.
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

TEST(Shuffle, TheBannerTakesTwoLinesBeyondEnglish) {
    // The locale is global and outlives the test, so it is put back at the end.
    const Locales before = localeManager().currentLocale();
    for (const auto& [locale, shown] :
         {std::pair(Locales::EN, "No possible moves!"), std::pair(Locales::DE, "Kein Zug\nmöglich!")}) {
        localeManager().ChangeLocale(locale);
        buildBoard("1 2 3 / 3 1 2 / 1| 11 4");
        inputGate().EnableGameInput();
        boardShuffle().start(boardShuffle().ShuffleBoard(false));
        ASSERT_TRUE(boardShuffle().showsBanner());
        EXPECT_EQ(boardShuffle().banner()->child("text").get<LocaleText>().text(), shown);
    }
    localeManager().ChangeLocale(before);
}

}  // namespace
}  // namespace puffmere
