// The earlier tutorials of powers, gifts, the dragon and the teddy, attached by name on the boards made for them.
#include "app/core/profile.h"
#include "board/game_play.h"
#include "board/model/grid.h"
#include "board/powers/power_lessons.h"
#include "board/powers/powers.h"
#include "tutorials/lessons.h"

namespace puffmere {
namespace {

class EarlierTutorial : public testing::Test {
protected:
    void SetUp() override {
        bootGame();
        drive("pref HelpPowerComboNormal int 1\npref HelpPowerComboBoss int 1");
    }

    static Tutorial& attach(std::string_view name) {
        enterLesson(findAttachable(name)->script());
        EXPECT_TRUE(awaitLesson());
        return *Tutorial::running();
    }
};

// Nothing in the game arms the rainbow power; armed by hand, it waits for the tutorial's cell alone, ends the
// tutorial there and then turns that balloon into a butterfly. Without the tutorial it takes any cell at once.
TEST_F(EarlierTutorial, TheArmedRainbowEndsItsTutorialOnlyOnItsCell) {
    Tutorial& tutorial = attach("HelpPowerRainbow");
    ASSERT_TRUE(tutorial.call("finish1Start2"));
    ASSERT_TRUE(awaitLesson());
    powers().makeRainbowPower = true;
    drive("tap-cell 2 5\nwait 0.5\ntap-cell 0 1\nwait 0.5\nswipe 0 1 1 1\nwait 0.5");
    ASSERT_TRUE(Tutorial::running()) << "a tap beside its cell ended it";
    EXPECT_TRUE(powers().makeRainbowPower) << "the power went elsewhere";
    EXPECT_FALSE(grid().at({0, 1})->holds(PieceKind::Butterfly));

    drive("tap-cell 2 6");
    ASSERT_TRUE(runUntil([] { return !Tutorial::running(); }, 1));
    EXPECT_FALSE(powers().makeRainbowPower);
    EXPECT_FALSE(powerLessons().rainbowCell);
    EXPECT_EQ(driver::settle(), driver::Rest::Board);
    EXPECT_TRUE(grid().at({2, 6})->holds(PieceKind::Butterfly)) << boardPicture();

    powers().makeRainbowPower = true;
    drive("tap-cell 5 2");
    EXPECT_EQ(driver::settle(), driver::Rest::Board);
    EXPECT_TRUE(grid().at({5, 2})->holds(PieceKind::Butterfly)) << boardPicture();
    EXPECT_FALSE(powers().makeRainbowPower);
}

// The blast of every special belongs to the level: when it wins the level, the tutorial ends at once, and the board
// still settles and the level goes on to its result.
TEST_F(EarlierTutorial, TheTriggersBlastWinsALevelThroughToItsResult) {
    const Attachable& row = *findAttachable("HelpPowerTrigger");
    std::string board = *boardDocumentOf(row);
    const std::string_view orders = "<Counts>300,300</Counts>";
    board.replace(board.find(orders), orders.size(), "<Counts>1,1</Counts>");
    drive(fmt::format("progress {}", attachedLevel));
    attachWhenNextLevelStarts(row);
    driver::enterLevel(attachedLevel, driver::LevelFile{"Won.xml", board});
    ASSERT_TRUE(runUntil([] { return bool(Tutorial::running()); }));
    ASSERT_TRUE(awaitLesson());
    ASSERT_TRUE(Tutorial::running()->call("finish1Start2"));
    EXPECT_TRUE(runUntil([] { return !Tutorial::running(); }, 20)) << "the won level kept its tutorial";
    const driver::Rest rest = driver::settle();
    EXPECT_TRUE(rest == driver::Rest::Screen || rest == driver::Rest::Popup) << driver::nameOf(rest);
    EXPECT_EQ(drive("board")["outcome"], "won");
}

}  // namespace
}  // namespace puffmere
