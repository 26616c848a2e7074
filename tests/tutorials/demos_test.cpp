// The demonstration popups. Those of levels 14 and 19 are also rows of the level scripts' test.
#include "board/events.h"
#include "board/game_play.h"
#include "board/input_gate.h"
#include "board/objectives/moves.h"
#include "core/preference_keys.h"
#include "drive/finger.h"
#include "engine/render/text.h"
#include "tutorials/lessons.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

// Swapping row 0, column 1 with the cell below it turns the top row from 1 2 1 3 into 1 1 1 3, so
// that swipe makes a line and counts as a move.
constexpr std::string_view board = "1 2 1 3 / 2 1 3 4 / 4 3 2 1";

// Builds the level afresh, raises tutorialDue by hand and looks at once at what runs; a tutorial
// of any other name also gives false.
bool showsDemo(int level, bool withBoss, bool seenBefore = false) {
    const std::string boss = tag("Objectives", "False,False,False,False,False,False,True,False") +
                             tag("bossAttackInterval", "5") + tag("bossHealth", "500") + tag("ColorForBossHit", "1");
    buildLevel(boardText(board, withBoss ? boss : ""), level);
    // Set before the event, so that each call starts from its own value, whatever an earlier one
    // left behind.
    prefs::shownBossAttack.set(seenBefore);
    boardEvents().tutorialDue.raise();
    return Tutorial::running() && Tutorial::running()->script().name == "HelpVideoDart";
}

TEST(DartDemo, IsShownOnceOnALateBossLevelWithoutATutorial) {
    for (const int level : {362, 946, 1008, 1069}) EXPECT_FALSE(showsDemo(level, true)) << level;
    EXPECT_FALSE(showsDemo(363, false));
    EXPECT_TRUE(showsDemo(363, true));
    // showsDemo cleared this before it raised the event, so the 1 was written as the popup came
    // up.
    EXPECT_EQ(prefs::shownBossAttack.get(), 1);
    EXPECT_FALSE(showsDemo(364, true, true));
}

struct Timing {
    Script (*script)();
    // Seconds from the start at which the OK must still be missing; 0.6 later it must be there.
    // For HelpVideoDart it comes between 4 and 4.6.
    float untilOk;
    float passTime;
};

void PrintTo(const Timing& popup, std::ostream* out) { *out << popup.script().name; }

class DemoPopup : public testing::TestWithParam<Timing> {};

TEST_P(DemoPopup, HoldsTheBoardUntilOkAndLeavesNothingBehind) {
    openBoard(board);
    const std::string before = boardPicture();
    const std::size_t objectsBefore = gamePlay().object().all<Component>().size();
    const Ref<Tutorial> tutorial = Tutorial::play(GetParam().script());

    runFor(GetParam().untilOk);
    EXPECT_FALSE(tutorial->awaitedButton());
    runFor(0.6f);
    ASSERT_TRUE(tutorial->awaitedButton());
    for (const Ref<Text>& text : tutorial->overlay().box()->object().all<Text>()) EXPECT_GE(text->shrinkage(), 0.7f);

    // Each pass starts afresh.
    const Object& props = *tutorial->overlay().object().findDeep("Props");
    // The props are counted at two moments one pass apart, for HelpVideoDart at 5.8 and 9.8
    // seconds, so a pass that left its props behind would raise the second count.
    runFor(1.2f);
    const int propCount = props.childCount();
    runFor(GetParam().passTime);
    EXPECT_EQ(props.childCount(), propCount);

    // The end of a move reopens the gate.
    inputGate().EnableGameInput();
    // With the gate open, only the popup itself can keep this swipe from the board.
    driver::swipeOver({0, 1}, {1, 1});
    runFor(2);
    EXPECT_EQ(boardPicture(), before);

    followLesson();
    runFor(1);
    EXPECT_FALSE(Tutorial::running());
    EXPECT_FALSE(help().helpIsOn);
    EXPECT_EQ(gamePlay().object().all<Component>().size(), objectsBefore);
    // The swipe that did nothing under the popup now has to count as the first move.
    driver::swipe({0, 1}, {1, 1});
    EXPECT_TRUE(runUntil([] { return moves().made() == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Unnumbered, DemoPopup,
                         testing::Values(Timing{HelpVideoDart, 4, 4}, Timing{HelpVideoPosBug, 9.2f, 6.8f},
                                         Timing{HelpVideoNegBug, 8.3f, 6.8f}),
                         [](const auto& row) { return std::string(row.param.script().name); });

struct BugDemo {
    Script (*script)();
    float scale;  // the largest it shows at
};

void PrintTo(const BugDemo& popup, std::ostream* out) { *out << popup.script().name; }

class BugDemoPopup : public testing::TestWithParam<BugDemo> {};

// The bug popups show at their own size, and their OK takes all that they show away in its frame.
TEST_P(BugDemoPopup, GoesWholeWithItsOk) {
    openBoard(board);
    const Ref<Tutorial> tutorial = Tutorial::play(GetParam().script());
    // The limit leaves room for the slower of the two, whose OK comes by 9.8 seconds.
    ASSERT_TRUE(runUntil([&] { return tutorial && tutorial->awaitedButton(); }, 12));
    runFor(0.5f);
    // Held apart from the tutorial, so that it can still be asked about after the OK has ended the
    // lesson.
    const Ref<Object> overlay = tutorial->overlay().object();
    EXPECT_FLOAT_EQ(tutorial->overlay().box()->object().parent()->scale.x, GetParam().scale);

    followLesson();
    // No time is run after the OK, so a shade still fading would fail here. An overlay that is
    // destroyed or inactive counts as gone.
    const bool shows =
        overlay && overlay->active() &&
        (overlay->child("Shade").opacity > 0 ||
         std::ranges::any_of(overlay->all<helpBox>(), [](const Ref<helpBox>& box) { return box->object().active(); }));
    EXPECT_FALSE(shows);
    EXPECT_FALSE(help().helpIsOn);
}

INSTANTIATE_TEST_SUITE_P(Unnumbered, BugDemoPopup,
                         testing::Values(BugDemo{HelpVideoPosBug, 1}, BugDemo{HelpVideoNegBug, 0.8f}),
                         [](const auto& row) { return std::string(row.param.script().name); });

}  // namespace
}  // namespace puffmere
