// The earlier tutorials of powers, gifts, the dragon and the teddy, attached by name on the boards made for them.
#include "board/events.h"
#include "board/flow/hud.h"
#include "board/game_play.h"
#include "board/model/grid.h"
#include "board/powers/disco.h"
#include "board/powers/dragon_bar.h"
#include "board/powers/power_bar.h"
#include "board/powers/power_button.h"
#include "board/powers/power_lessons.h"
#include "board/powers/powers.h"
#include "board/setup/level_colours.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/lists.h"
#include "core/window_stack.h"
#include "drive/finger.h"
#include "engine/render/screen.h"
#include "engine/render/text.h"
#include "locale/locale_manager.h"
#include "tutorials/lessons.h"
#include "tutorials/scripts.h"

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
// tutorial there and then turns that balloon into a butterfly. Without the tutorial it takes any balloon at once.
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
    drive("tap-cell 2 6\nwait 0.5");
    EXPECT_TRUE(powers().makeRainbowPower) << "a butterfly took the rainbow";
    drive("tap-cell 5 2");
    EXPECT_EQ(driver::settle(), driver::Rest::Board);
    EXPECT_TRUE(grid().at({5, 2})->holds(PieceKind::Butterfly)) << boardPicture();
    EXPECT_FALSE(powers().makeRainbowPower);
}

// The driver does what a level's routines would for the operations that nothing in the game calls.
TEST_F(EarlierTutorial, ThePowerTutorialsPlayToTheirEndThroughTheDriver) {
    drive(fmt::format("progress {}\nattach HelpPowerRainbow\nsettle", attachedLevel));
    EXPECT_EQ(drive("lesson")["awaits"], "finish1Start2");
    EXPECT_FALSE(driver::run("lesson call finish2End")["ok"]) << "the card is not up yet";
    drive("lesson call finish1Start2\nsettle\nlesson rainbow\nwait 1\ntap-cell 2 6\nsettle");
    const Json board = drive("board");
    EXPECT_TRUE(board["tutorial"].is_null());
    EXPECT_EQ(board["cells"][2][6]["kind"], int(PieceKind::Butterfly));

    drive(fmt::format("progress {}\nattach HelpPowerHammer\nsettle\nlesson call finish1Start2\nsettle", attachedLevel));
    EXPECT_EQ(drive("lesson")["awaits"], "finish2End");
    drive("lesson call finish2End\nsettle");
    EXPECT_TRUE(drive("board")["tutorial"].is_null());
    EXPECT_FALSE(driver::run("lesson")["ok"]);
}

TEST_F(EarlierTutorial, TheFinalePopupRemembersThatItWasClosed) {
    attach("HelpLevelFinale");
    EXPECT_FALSE(help().levelFinaleHelpDone);
    while (awaitLesson()) followLesson();
    EXPECT_TRUE(help().levelFinaleHelpDone);
    EXPECT_FALSE(help().helpIsOn);
}

// OK on the stick walls hands over to the swap power's tutorial, and the board takes no swipe until that shows its
// first step.
TEST_F(EarlierTutorial, TheStickPopupKeepsTheBoardUntilTheSwapPowerTutorialShows) {
    attach("HelpVideo5");
    int swaps = 0;
    boardEvents().playerSwapped.subscribe(&gamePlay(), [&](BlockManager*, BlockManager*) { ++swaps; });
    followLesson();
    ASSERT_TRUE(
        runUntil([] { return Tutorial::running() && Tutorial::running()->script().name == "HelpPowerSwap"; }, 1));
    EXPECT_TRUE(help().helpIsOn);
    driver::swipeOver({6, 0}, {6, 1});
    runFor(0.3f);
    EXPECT_EQ(swaps, 0);
    ASSERT_TRUE(awaitLesson());
    EXPECT_EQ(Tutorial::running()->script().name, "HelpPowerSwap");
    EXPECT_EQ(swaps, 0);
    // The same swipe, once the board is the player's.
    Tutorial::running()->finishThisHelp();
    EXPECT_EQ(driver::settle(), driver::Rest::Board);
    driver::swipeOver({6, 0}, {6, 1});
    EXPECT_TRUE(runUntil([&] { return swaps == 1; }, 1));
}

// The gift card's OK keeps swelling and shrinking once it has come, and still takes the press.
TEST_F(EarlierTutorial, TheGiftCardsOkPulsesUntilPressed) {
    enterLesson(findAttachable("HelpSurprisePower")->script());
    reachStep(2);
    const Ref<Tutorial> tutorial = Tutorial::running();
    ASSERT_TRUE(runUntil([&] { return bool(tutorial->awaitedButton()); }, 3));
    runFor(0.5f);
    float smallest = 2, largest = 0;
    for (int frame = 0; frame < 150; ++frame) {
        runFrames(1);
        smallest = std::min(smallest, tutorial->awaitedButton()->scale.x);
        largest = std::max(largest, tutorial->awaitedButton()->scale.x);
    }
    EXPECT_NEAR(smallest, 1, 0.02f);
    EXPECT_NEAR(largest, 1.1f, 0.02f);
    followLesson();
    EXPECT_TRUE(runUntil([] { return !Tutorial::running(); }, 2));
    EXPECT_FALSE(help().helpIsOn);
}

// The hand points at a toolbar button through a hole in the dimmer: the button itself keeps its place and its layer,
// during the tutorial and after it, so later dimmers cover it as they cover the rest.
TEST_F(EarlierTutorial, APowerTutorialLeavesItsToolbarButtonWhereItWas) {
    for (const auto& [name, power] : {std::pair{"HelpPowerShuffle", GameRewardType::Pluspower},
                                      std::pair{"HelpPowerHammer", GameRewardType::Wrap}}) {
        SCOPED_TRACE(name);
        Tutorial& tutorial = attach(name);
        const Object& button = powerBar().button(power).object();
        const auto placed = [&] { return std::tuple{button.layer, button.position, button.worldPosition()}; };
        const auto before = placed();
        ASSERT_TRUE(tutorial.call("finish1Start2"));
        ASSERT_TRUE(awaitLesson());
        EXPECT_EQ(placed(), before);
        while (awaitLesson()) followLesson();
        EXPECT_EQ(placed(), before);
    }
}

// The blast of every special belongs to the level: when it wins the level, the tutorial ends at once, and the board
// still settles and the level goes on to its result.
TEST_F(EarlierTutorial, TheTriggersBlastWinsALevelThroughToItsResult) {
    const Attachable& row = *findAttachable("HelpPowerTrigger");
    std::string board = *boardDocumentOf(row);
    const std::string_view health = "<bossHealth>300</bossHealth>";
    board.replace(board.find(health), health.size(), "<bossHealth>5</bossHealth>");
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

// The trigger's card and the shop's trigger power are titled by the trigger's name, which the free gift's plus bomb
// does not share.
TEST_F(EarlierTutorial, TheTriggersCardIsTitledByItsOwnName) {
    for (const char* language : {"EN", "DE", "JA"}) {
        SCOPED_TRACE(language);
        drive(fmt::format("language {}", language));
        Tutorial& tutorial = attach("HelpPowerTrigger");
        ASSERT_TRUE(tutorial.call("finish1Start2"));
        ASSERT_TRUE(awaitLesson());
        const Ref<Object> title = tutorial.overlay().box()->object().find("Title");
        ASSERT_TRUE(title && title->active());
        const std::string shown = title->get<Text>().text();
        EXPECT_EQ(shown, GetLocaleString("helpPowerTriggerTitle"));
        EXPECT_NE(shown, GetLocaleString("txtBoostPowerPlusBomb"));
        EXPECT_FALSE(GetLocaleString("txtBoostPowerPlusBomb").empty());
        tutorial.finishThisHelp();
    }
}

// The last popup is up three seconds before a press on the dragon button counts; then the press ends the tutorial
// and starts the party.
TEST_F(EarlierTutorial, TheDragonsLastPopupTakesThePressOnlyAfterThreeSeconds) {
    enterLesson(findAttachable("HelpDragon")->script());
    reachStep(4);
    followLesson();
    const Ref<Tutorial> tutorial = Tutorial::running();
    ASSERT_TRUE(runUntil([&] { return tutorial->letsPlay() && !disco().onFireOn; }, 30));
    dragonBar().barFillCall(true);
    ASSERT_TRUE(runUntil([&] { return tutorial->shownStep() != nullptr; }, 5));
    ASSERT_EQ(tutorial->stage(), 5u);
    const double shown = Time::now();
    EXPECT_FALSE(tutorial->awaitedButton());
    driver::touch(driver::centreOf(hud().dragon()));
    runFor(0.5f);
    EXPECT_TRUE(tutorial->shownStep()) << "an early press answered the popup";
    EXPECT_FALSE(disco().onFireOn);
    ASSERT_TRUE(runUntil([&] { return bool(tutorial->awaitedButton()); }, 4));
    EXPECT_NEAR(Time::now() - shown, 3, 0.05);
    followLesson();
    EXPECT_TRUE(runUntil([] { return !Tutorial::running(); }, 1));
    EXPECT_TRUE(runUntil([] { return disco().onFireOn; }, 5));
}

// Until its hand points at the dragon button, the dragon tutorial keeps the pause, power and dragon buttons from the
// player: none of them opens anything.
TEST_F(EarlierTutorial, TheDragonTutorialKeepsTheButtonsUntilItPointsAtOne) {
    enterLesson(findAttachable("HelpDragon")->script());
    for (const std::size_t stage : {0u, 1u}) {
        SCOPED_TRACE(stage);
        reachStep(stage);
        for (Object* button :
             {&hud().pauseButton(), &hud().dragon(), &powerBar().button(GameRewardType::Swap).object()})
            driver::touch(driver::centreOf(*button));
        runFor(0.5f);
        EXPECT_FALSE(controller().isGamePaused);
        EXPECT_TRUE(windows().empty());
        EXPECT_FALSE(powers().selected());
        ASSERT_TRUE(Tutorial::running()->shownStep());
        EXPECT_EQ(Tutorial::running()->stage(), stage);
    }
}

// A disco ball fills a quarter of the bar from the dragon tutorial on, but a third where the level's own disco
// tutorial has begun.
TEST_F(EarlierTutorial, TheDragonTutorialFillsByQuartersUnlessTheDiscoTutorialRan) {
    attach("HelpDragon");
    EXPECT_EQ(powerLessons().ballFill, 0.25f);

    enterShippedLevel(9);
    ASSERT_EQ(Tutorial::running()->script().name, "helpNewDiscoMode");
    Tutorial::running()->finishThisHelp();
    drive("attach HelpDragon here");
    EXPECT_EQ(powerLessons().ballFill, discoLessonFill);
}

// The colour of a plain balloon in the cell, if it holds one.
std::optional<Colour> plainColour(CellPos cell) {
    const BlockManager* block = grid().find(cell);
    if (!block || !block->holds(PieceKind::Plain)) return std::nullopt;
    return block->_Candy->colour;
}

// Whether three of a colour would stand in a line through the cell, were `colourAt` the board.
bool linesUp(CellPos cell, const std::function<std::optional<Colour>(CellPos)>& colourAt) {
    const std::optional<Colour> colour = colourAt(cell);
    if (!colour) return false;
    for (const CellPos step : {CellPos{0, 1}, CellPos{1, 0}}) {
        int run = 1;
        for (int sign : {-1, 1}) {
            for (CellPos at{cell.row + sign * step.row, cell.column + sign * step.column}; colourAt(at) == colour;
                 at = {at.row + sign * step.row, at.column + sign * step.column})
                ++run;
        }
        if (run >= 3) return true;
    }
    return false;
}

// Pairs of neighbours that the step leaves free and whose swap lines nothing up, so that the board swaps them back.
std::vector<std::pair<CellPos, CellPos>> swapsThatMatchNothing(const Step& step) {
    std::vector<std::pair<CellPos, CellPos>> swaps;
    const auto free = [&](CellPos cell) {
        return plainColour(cell) && !contains(step.locked, cell) && !contains(step.ask.cells, cell) &&
               !contains(step.lit, cell);
    };
    for (int row = 0; row < grid().TotalRowCount; ++row) {
        for (int column = 0; column + 1 < grid().TotalColumnCount; ++column) {
            const CellPos from{row, column};
            const CellPos to{row, column + 1};
            if (!free(from) || !free(to)) continue;
            const auto swapped = [&](CellPos cell) {
                return plainColour(cell == from ? to : cell == to ? from : cell);
            };
            if (!linesUp(from, swapped) && !linesUp(to, swapped)) swaps.emplace_back(from, to);
        }
    }
    return swaps;
}

// The first of them that no box or button covers. What covered the others is told if none is left.
std::optional<std::pair<CellPos, CellPos>> swipeOneThatMatchesNothing(const Step& step) {
    std::vector<std::string> covered;
    for (const auto& [from, to] : swapsThatMatchNothing(step)) {
        try {
            driver::swipe(from, to);
            return std::pair{from, to};
        } catch (const std::exception& refused) {
            covered.emplace_back(refused.what());
        }
    }
    ADD_FAILURE() << "no swap that matches nothing is free: " << fmt::format("{}", fmt::join(covered, "; "));
    return std::nullopt;
}

struct SwipeStep {
    std::string_view tutorial;
    std::size_t stage;
};

class SwapBack : public EarlierTutorial, public testing::WithParamInterface<SwipeStep> {};

Script scriptNamed(std::string_view name) {
    if (const Attachable* row = findAttachable(name)) return row->script();
    const auto found = std::ranges::find(levelScripts(), name, &Script::name);
    if (found == levelScripts().end()) throw std::invalid_argument(fmt::format("no tutorial is named {}", name));
    return *found;
}

// A swap of the player's that matches nothing answers the swipe step as any other swap does, and comes back; its swap
// back answers nothing, so the tutorial goes on by one step for it, not two, and gives the clock back unless the next
// step stops it itself.
TEST_P(SwapBack, AnswersItsSwipeStepOnce) {
    const SwipeStep& row = GetParam();
    const Script script = scriptNamed(row.tutorial);
    enterLesson(script);
    reachStep(row.stage);
    const std::string before = boardPicture();
    const auto wrong = swipeOneThatMatchesNothing(*Tutorial::running()->shownStep());
    ASSERT_TRUE(wrong) << before;
    driver::settle();

    std::size_t next = row.stage + 1;
    while (next < script.steps.size() && script.steps[next].dormant) ++next;
    if (next == script.steps.size()) {
        EXPECT_TRUE(runUntil([] { return !Tutorial::running(); }, 2));
        EXPECT_FALSE(help().helpIsOn);
    } else {
        ASSERT_TRUE(Tutorial::running());
        EXPECT_EQ(Tutorial::running()->stage(), next)
            << before << " swapped at " << wrong->first.row << "," << wrong->first.column;
        const bool frozen = Tutorial::running()->shownStep() && Tutorial::running()->shownStep()->freezes;
        EXPECT_EQ(Time::scale, frozen ? 0.f : Constants::GameSpeed);
    }
    while (awaitLesson()) followLesson();
    EXPECT_EQ(Time::scale, Constants::GameSpeed);
    EXPECT_EQ(driver::settle(), driver::Rest::Board);
}

INSTANTIATE_TEST_SUITE_P(Earlier, SwapBack,
                         testing::Values(SwipeStep{"HelpMatch5", 0}, SwipeStep{"HelpMatch5", 2},
                                         SwipeStep{"HelpMatchLT", 0}, SwipeStep{"HelpSurprisePower", 0},
                                         SwipeStep{"HelpSurprisePower", 1}, SwipeStep{"HelpDragon", 0},
                                         SwipeStep{"HelpDragon", 3}, SwipeStep{"HelpDragon", 4},
                                         SwipeStep{"HelpTeddy", 3}, SwipeStep{"HelpTeddy", 4}),
                         [](const auto& row) { return fmt::format("{}_{}", row.param.tutorial, row.param.stage); });
INSTANTIATE_TEST_SUITE_P(Shipped, SwapBack,
                         testing::Values(SwipeStep{"HelpMatchToy", 0}, SwipeStep{"HelpMatchToy", 1},
                                         SwipeStep{"HelpBigBomb", 0}),
                         [](const auto& row) { return fmt::format("{}_{}", row.param.tutorial, row.param.stage); });

// The second dance waits a second from the first one's swap, then for the board, then a second more: a swap that
// matches nothing and comes back leaves the board at rest within the first second.
TEST_F(EarlierTutorial, TheSecondDanceWaitsASecondThenForTheBoardThenASecond) {
    enterLesson(findAttachable("HelpDragon")->script());
    reachStep(3);
    ASSERT_TRUE(swipeOneThatMatchesNothing(*Tutorial::running()->shownStep()));
    const double swapped = Time::now();
    const std::optional<double> restSince = restBeforeNextStep(4);
    ASSERT_TRUE(restSince);
    EXPECT_LT(*restSince, swapped + 1) << "the board came to rest too late to tell the waits apart";
    EXPECT_NEAR(Time::now() - std::max(swapped + 1, *restSince), 1, 0.05);
}

class StrayOk : public EarlierTutorial, public testing::WithParamInterface<SwipeStep> {};

// An OK button that the tutorial did not make for its present step, such as one that another overlay left, moves
// nothing on and leaves every lifted cell as it is.
TEST_P(StrayOk, IsNotTheTutorialsOwn) {
    const SwipeStep& row = GetParam();
    enterLesson(findAttachable(row.tutorial)->script());
    reachStep(row.stage);
    const Ref<Tutorial> tutorial = Tutorial::running();
    Object& stray = instantiate("Prefabs/GamePlay/btnPurple", tutorial->overlay().object());
    stray.name = "StrayOk";
    stray.anchorMin = stray.anchorMax = Vec2(0.5f);
    stray.position = Vec3(0, 0, stray.position.z);
    stray.scale = Vec2(1);
    runFor(1);
    drive("tap StrayOk\nwait 1.5");
    ASSERT_TRUE(Tutorial::running());
    EXPECT_EQ(Tutorial::running()->stage(), row.stage);
    EXPECT_TRUE(Tutorial::running()->shownStep());
    stray.destroy();
    while (awaitLesson()) followLesson();
    EXPECT_FALSE(help().helpIsOn);
    EXPECT_EQ(driver::settle(), driver::Rest::Board);
}

INSTANTIATE_TEST_SUITE_P(Earlier, StrayOk,
                         testing::Values(SwipeStep{"HelpMatchLT", 0}, SwipeStep{"HelpSurprisePower", 1},
                                         SwipeStep{"HelpPowerTrigger", 0}, SwipeStep{"HelpPowerShuffle", 0},
                                         SwipeStep{"HelpTeddy", 0}, SwipeStep{"HelpTeddy", 3}),
                         [](const auto& row) { return fmt::format("{}_{}", row.param.tutorial, row.param.stage); });

struct TapStep {
    std::string_view tutorial;
    std::size_t stage;
    bool answersFirst;  // the step has gone when the tapped piece begins to act
};

class TapOrder : public EarlierTutorial, public testing::WithParamInterface<TapStep> {};

// The tap that sets off a special moves the tutorial on before the special goes off; the taps that turn a butterfly
// or a teddy act first, and then count.
TEST_P(TapOrder, AnswersBeforeOrAfterTheTapActs) {
    const TapStep& row = GetParam();
    enterLesson(findAttachable(row.tutorial)->script());
    reachStep(row.stage);
    std::optional<bool> stepWasUp;
    boardEvents().cellTapping.subscribe(&gamePlay(), [&](BlockManager*) {
        if (Tutorial::running() && Tutorial::running()->stage() == row.stage)
            stepWasUp = bool(Tutorial::running()->shownStep());
    });
    while (Tutorial::running() && Tutorial::running()->stage() == row.stage && awaitLesson()) followLesson();
    ASSERT_TRUE(stepWasUp);
    EXPECT_EQ(*stepWasUp, !row.answersFirst);
}

INSTANTIATE_TEST_SUITE_P(Earlier, TapOrder,
                         testing::Values(TapStep{"HelpMatchLT", 1, true}, TapStep{"HelpDragon", 1, true},
                                         TapStep{"HelpMatch5", 1, false}, TapStep{"HelpTeddy", 0, false},
                                         TapStep{"HelpTeddy", 1, false}),
                         [](const auto& row) { return fmt::format("{}_{}", row.param.tutorial, row.param.stage); });

// Level 436's spider hops into the bottom left corner and throws its web there, around itself: a square that would
// hang below the last row takes the two rows above the edge. The cell that it left gets a fresh balloon, unwebbed,
// and the card lights the web with the spider.
TEST_F(EarlierTutorial, TheSpidersWebIsThrownAtItsLandingCorner) {
    enterShippedLevel(436);
    ASSERT_TRUE(awaitLesson());
    followLesson();
    ASSERT_TRUE(runUntil([] { return Tutorial::running() && Tutorial::running()->shownStep(); }, 15));
    ASSERT_EQ(grid().TotalRowCount, 8) << "the board has rows below the corner now";
    const auto webbed = [](CellPos cell) { return grid().at(cell)->_BlockType == CellCode::Web; };
    EXPECT_TRUE(grid().at({7, 0})->holds(PieceKind::Bug)) << boardPicture();
    for (const CellPos cell : {CellPos{6, 0}, CellPos{6, 1}, CellPos{7, 1}}) {
        EXPECT_TRUE(webbed(cell)) << cell.row << "," << cell.column << "\n" << boardPicture();
    }
    for (const CellPos cell : {CellPos{7, 0}, CellPos{6, 4}, CellPos{6, 5}, CellPos{7, 4}, CellPos{7, 5}}) {
        EXPECT_FALSE(webbed(cell)) << cell.row << "," << cell.column << "\n" << boardPicture();
    }
    EXPECT_TRUE(grid().at({6, 4})->holds(PieceKind::Plain));
    EXPECT_FALSE(help().teachingSpider);
    const Step& card = *Tutorial::running()->shownStep();
    ASSERT_EQ(card.litAreas.size(), 1u);
    EXPECT_EQ(card.litAreas.front().topLeft, (CellPos{6, 0}));
    EXPECT_EQ(card.litAreas.front().bottomRight, (CellPos{7, 1}));
}

// The counter that the board's rules of old read for the tutorial, as the driver answers it.
Json stageField(std::string_view name) { return drive("lesson")["fields"][std::string(name)]; }

// The butterfly's two taps are the game's own: each turns it to the level's next colour. Its counter goes 1, 2, 3
// and 4 as the swipe and the two taps come.
TEST_F(EarlierTutorial, TheFiveInALineButterflyTakesTheLevelsColoursAsItsCounterMovesOn) {
    enterLesson(findAttachable("HelpMatch5")->script());
    ASSERT_TRUE(awaitLesson());
    EXPECT_EQ(stageField("helpMatch5Stage"), 1);
    followLesson();
    EXPECT_EQ(stageField("helpMatch5Stage"), 2);
    reachStep(1);
    EXPECT_EQ(stageField("helpMatch5Stage"), 2);
    const std::vector<Colour> colours = levelColours().ColorComb();
    const auto colourAt = [] { return grid().at({4, 3})->_Candy->colour; };
    ASSERT_TRUE(grid().at({4, 3})->holds(PieceKind::Butterfly)) << boardPicture();

    drive("tap-cell 4 3\nwait 0.5");
    EXPECT_EQ(stageField("helpMatch5Stage"), 3);
    const Colour first = colourAt();
    EXPECT_TRUE(contains(colours, first)) << int(first);
    drive("tap-cell 4 3\nwait 0.5");
    EXPECT_EQ(stageField("helpMatch5Stage"), 4);
    const Colour second = colourAt();
    const auto after = std::ranges::find(colours, first);
    ASSERT_NE(after, colours.end());
    EXPECT_EQ(second, std::next(after) == colours.end() ? colours.front() : *std::next(after))
        << "the level's colours: "
        << fmt::format("{}", fmt::join(colours | std::views::transform([](Colour c) { return int(c); }), " "));
    ASSERT_TRUE(awaitLesson());
    EXPECT_EQ(Tutorial::running()->stage(), 2u);
    EXPECT_EQ(stageField("helpMatch5Stage"), 4);
}

// The butterfly's card shows at four fifths of its size, with the picture nearer the middle than on other cards, and
// says what the two taps make of the butterfly: orange, the second of the level's colours, as the swap's step does.
TEST_F(EarlierTutorial, TheButterflyCardIsSmallerAndNamesTheColourThatTwoTapsGive) {
    enterLesson(findAttachable("HelpMatch5")->script());
    reachStep(1);
    ASSERT_TRUE(runUntil([] { return bool(bot::currentLesson()->move); }, 3));
    const helpBox& card = *Tutorial::running()->overlay().box();
    EXPECT_FLOAT_EQ(card.object().parent()->scale.x, 0.8f);
    EXPECT_FLOAT_EQ(card.object().child("circle").position.x, -1.72f * designPixelsPerUnit);

    drive("tap-cell 4 3\nwait 0.5\ntap-cell 4 3\nwait 0.5");
    EXPECT_EQ(grid().at({4, 3})->_Candy->colour, Colour::Orange);
    EXPECT_THAT(GetLocaleString("help53Orange"), testing::HasSubstr("turn it orange"));
    EXPECT_THAT(GetLocaleString("help54Orange"), testing::HasSubstr("every orange and every green"));
    EXPECT_EQ(grid().at({4, 4})->_Candy->colour, Colour::Green);
}

// The butterfly lesson's boxes stand where its steps put them, in either shape of the window: the first below the
// line of five, as near it as the dragging hand lets it, the card and the swap's box above the butterfly, the card at
// four fifths of its size in both.
TEST_F(EarlierTutorial, TheButterflyLessonsBoxesStandWhereItsStepsPutThem) {
    struct Row {
        std::size_t stage;
        bool landscape;
        Vec2 place;  // in world units from the middle of the screen
        float scale;
    };
    // The first box is 600 pixels wide: in a window 640 across it goes left only as far as the edge lets it.
    const float nearestTheEdge = -(320 - 300 - 10) / designPixelsPerUnit;
    const Row rows[] = {{0, false, {nearestTheEdge, -2.5f}, 1}, {1, false, {0, 2}, 0.8f}, {2, false, {0, 2.15f}, 1},
                        {0, true, {-0.35f, -2.5f}, 1},          {1, true, {0, 2}, 0.8f},  {2, true, {0, 2.15f}, 1}};
    for (const Row& row : rows) {
        drive(row.landscape ? "resize 1088 720" : "resize 640 960");
        if (row.stage == 0) enterLesson(findAttachable("HelpMatch5")->script());
        reachStep(row.stage);
        runFor(0.5f);
        HelpOverlay& overlay = Tutorial::running()->overlay();
        const std::string where = fmt::format("step {} {}", row.stage + 1, row.landscape ? "landscape" : "portrait");
        const Rect box = Spot{overlay.box()->object()}.seenBy(overlay.object());
        const Vec2 centre = box.centre() / designPixelsPerUnit;
        EXPECT_NEAR(centre.x, row.place.x, 0.01f) << where;
        if (row.stage == 0) {
            // The hand's drag reaches lower than the box's top would stand.
            EXPECT_LE(centre.y, row.place.y) << where;
            EXPECT_FALSE(box.overlaps(overlay.subjects().front())) << where;
        } else {
            EXPECT_NEAR(centre.y, row.place.y, 0.01f) << where;
        }
        EXPECT_FLOAT_EQ(overlay.box()->object().parent()->scale.x, row.scale) << where;
    }
}

struct LastAnswer {
    std::string_view tutorial;
    float after;  // from the touch until nothing of it is seen
};

void PrintTo(const LastAnswer& row, std::ostream* out) { *out << row.tutorial; }

class LastAnswerTiming : public EarlierTutorial, public testing::WithParamInterface<LastAnswer> {};

// Whatever it shows, it shows until its last answer, and not a frame longer: a swipe takes it away as it starts, and
// an OK half a second after its press, while its punch shows.
TEST_P(LastAnswerTiming, TakesAllThatItShowsAwayWithTheAnswer) {
    const LastAnswer& row = GetParam();
    const Attachable* attachable = findAttachable(row.tutorial);
    const Script script =
        attachable ? attachable->script() : *std::ranges::find(levelScripts(), row.tutorial, &Script::name);
    enterLesson(script);
    std::size_t last = script.steps.size() - 1;
    while (script.steps[last].dormant) --last;
    reachStep(last);
    const Ref<Object> overlay = Tutorial::running()->overlay().object();
    const auto shows = [&] {
        if (!overlay || !overlay->active()) return false;
        if (overlay->child("Shade").opacity > 0) return true;
        return std::ranges::any_of(overlay->all<helpBox>(),
                                   [](const Ref<helpBox>& box) { return box->object().active(); });
    };
    ASSERT_TRUE(runUntil([&] { return bool(bot::currentLesson()->button) || bot::currentLesson()->move; }, 8));
    ASSERT_TRUE(shows());
    // The touch is over, and the finger lifted, when this returns.
    followLesson();
    const double touched = Time::now(Clock::Real);
    ASSERT_TRUE(runUntil([&] { return !shows(); }, 2));
    EXPECT_NEAR(Time::now(Clock::Real) - touched, row.after, 1.5 / 60) << "seen until then";
    EXPECT_TRUE(
        runUntil([] { return !Tutorial::running() || Tutorial::running()->script().name != GetParam().tutorial; }, 1));
}

INSTANTIATE_TEST_SUITE_P(Earlier, LastAnswerTiming,
                         testing::Values(LastAnswer{"HelpMatch5", 0}, LastAnswer{"HelpVideo4", 0},
                                         LastAnswer{"HelpVideo5", 0}, LastAnswer{"HelpMatch3", 0.5f},
                                         LastAnswer{"HelpMatch4", 0.5f}, LastAnswer{"HelpRainbowMatch", 0.5f},
                                         LastAnswer{"helpNewRainbow", 0}, LastAnswer{"HelpBoxBear", 0},
                                         LastAnswer{"helpPowerBreaker", 0}),
                         [](const auto& row) { return std::string(row.param.tutorial); });

// The rainbow match's counter goes 1, 2, 3, 3, 4, 5 along its steps. Its pauses show their OK whole in the frame they
// come, and a tap in that very frame is taken; the press gives the clock back at once, and the next step comes half a
// second later.
TEST_F(EarlierTutorial, TheRainbowMatchsPausesTakeTheirOkAtOnceAndTheClockComesBackWithThePress) {
    enterLesson(findAttachable("HelpRainbowMatch")->script());
    std::vector<int> stages;
    for (std::size_t step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(
            runUntil([&] { return Tutorial::running()->stage() == step && Tutorial::running()->shownStep(); }, 15));
        stages.push_back(stageField("helpRainbowMatchStage").get<int>());
        const Step& shown = *Tutorial::running()->shownStep();
        if (shown.ask.kind != Ask::Kind::Nothing || step == 5) {
            ASSERT_TRUE(awaitLesson());
            followLesson();
            continue;
        }
        const Ref<Object> ok = Tutorial::running()->awaitedButton();
        ASSERT_TRUE(ok) << "not there in the frame of its step";
        EXPECT_FLOAT_EQ(ok->scale.x, 1);
        EXPECT_EQ(Time::scale, 0);
        ok->name = "PauseOk";
        drive("tap PauseOk");
        runFrames(1);
        EXPECT_EQ(Time::scale, Constants::GameSpeed) << "the press gave the clock back";
        const double pressed = Time::now(Clock::Real);
        ASSERT_TRUE(runUntil([&] { return Tutorial::running()->stage() > step; }, 1)) << "the tap went astray";
        EXPECT_NEAR(Time::now(Clock::Real) - pressed, 0.5, 1.5 / 60);
    }
    EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 3, 4, 5}));
    EXPECT_TRUE(runUntil([] { return !Tutorial::running(); }, 1));
    EXPECT_EQ(Time::scale, Constants::GameSpeed);
}

struct StageTrail {
    std::string_view tutorial;
    std::string_view field;
    std::vector<int> values;  // as they follow one another while the player does what each step asks
};

void PrintTo(const StageTrail& row, std::ostream* out) { *out << row.tutorial; }

class StageCounters : public EarlierTutorial, public testing::WithParamInterface<StageTrail> {};

// The driver answers each tutorial's own counter by its name, moving on as the board's rules of old would have it.
TEST_P(StageCounters, MoveOnAsTheirTutorialGoes) {
    const StageTrail& row = GetParam();
    const Attachable* attachable = findAttachable(row.tutorial);
    const auto shipped = std::ranges::find(levelScripts(), row.tutorial, &Script::name);
    enterLesson(attachable ? attachable->script() : *shipped);
    std::vector<int> seen;
    const auto sample = [&] {
        const Ref<Tutorial> running = Tutorial::running();
        if (!running || running->script().name != row.tutorial) return;
        const Json value = stageField(row.field);
        ASSERT_TRUE(value.is_number()) << drive("lesson").dump();
        if (seen.empty() || seen.back() != value.get<int>()) seen.push_back(value.get<int>());
    };
    for (int touches = 0; touches < 30 && awaitLesson() && Tutorial::running()->script().name == row.tutorial;
         ++touches) {
        sample();
        followLesson();
        sample();
    }
    EXPECT_EQ(seen, row.values);
}

INSTANTIATE_TEST_SUITE_P(
    Earlier, StageCounters,
    testing::Values(
        StageTrail{"HelpMatch4", "helpMatch4Stage", {1, 2, 0}}, StageTrail{"HelpMatch3", "helpMatch3Stage", {1, 2}},
        StageTrail{"HelpMatchSpecialWrap", "helpMatchSpecialWrap", {1, 2, 0}},
        StageTrail{"HelpMatchStripeWrap", "helpMatchStripeWrap", {0, 1, 2, 0}},
        StageTrail{"helpNewRainbowCombination", "helpNewRainbowCombStage", {0, 1}},
        StageTrail{"HelpMatchLT", "helpMatchLTStage", {1, 2, 3, 0}},
        StageTrail{"HelpSurprisePower", "helpSurprisePowerStage", {1, 2, 3, 0}},
        StageTrail{"HelpObjectBreak", "helpObjectBreakStage", {1}},
        StageTrail{"HelpTeddy", "helpTeddyStage", {1, 2, 3, 4, 5, 6, 7, 0}},
        StageTrail{"HelpDragon", "helpDragonStage", {1, 2, 3, 4, 5, 6, 7}},
        StageTrail{"HelpPowerRainbow", "helpPowerRainbowStage", {1, 2}},
        StageTrail{"HelpSpider", "helpSpiderStage", {1, 2, 0}},
        StageTrail{"helpNewStripe", "helpNewStripeStage", {1, 2, 0}},
        StageTrail{"helpNewBomb", "helpNewBombStage", {1, 2, 0}},
        StageTrail{"helpNewCombinations", "helpNewCombinationsStage", {1}},
        StageTrail{"helpNewRainbow", "helpNewRainbowStage", {1, 2, 3, 4}},
        StageTrail{"helpNewGift", "helpNewGiftStage", {2, 3, 0}}, StageTrail{"HelpApple", "helpApple", {4, 0}},
        StageTrail{"HelpMatchToy", "helpMatchToyStage", {1, 2, 3, 0}},
        StageTrail{"HelpBigBomb", "helpBigBombStage", {1, 2}},
        StageTrail{"HelpMatchPlusPower", "helpMatchPlusPowerStage", {1, 2, 3, 4}},
        StageTrail{"HelpBoxBear", "helpBoxBearStage", {1, 2, 3}},
        StageTrail{"HelpButterfly", "helpButterflyStage", {1, 2, 3}},
        StageTrail{"HelpBubbleFish", "helpBubbleFishStage", {1, 2, 0}},
        StageTrail{"HelpBoss", "helpBossStage", {1, 2, 3, 4}},
        StageTrail{"HelpBossAttack", "helpBossAttackStage", {1, 2, 3, 4}}, StageTrail{"HelpDart", "helpDartStage", {1}},
        StageTrail{"HelpBoss2", "helpBoss2Stage", {1, 2, 3}}, StageTrail{"HelpRobot", "helpRobotStage", {1, 2, 3}},
        StageTrail{"HelpColorGenerator", "helpColorGeneratorStage", {1}},
        StageTrail{"HelpSpreadJam", "helpSpreadJamStage", {1}},
        StageTrail{"helpPowerBreaker", "helpPowerBreakerStage", {1, 2, 0}},
        StageTrail{"help5LayerObject", "help5LayerStage", {1, 0}},
        StageTrail{"HelpSixLayer", "helpSixLayerStage", {1, 2}}, StageTrail{"HelpRocket", "helpRocketStage", {1, 2, 0}},
        StageTrail{"HelpParachute", "helpParachuteStage", {1, 2}}, StageTrail{"HelpTNT", "helpTNTStage", {1, 2}},
        StageTrail{"HelpTeleporter", "helpTeleporterStage", {1, 2}},
        StageTrail{"helpBeetle", "helpBeetleStage", {1, 2}}, StageTrail{"helpBeeInJar", "helpBeeInJarStage", {1, 2}},
        StageTrail{"helpShellGenerater", "helpShellG_cnt", {1, 2}},
        StageTrail{"HelpLockerObj", "helpLockerStage", {1, 2}}, StageTrail{"HelpRockCandy", "helpRockStage", {1}},
        StageTrail{"HelpPositiveArea", "helpPositiveAreaStage", {1}},
        StageTrail{"helpMysteryObj", "helpMysteryObjStage", {1}},
        StageTrail{"helpPowerCharger", "helpPowerChargerStage", {1}},
        StageTrail{"HelpPowerSwap", "helpPowerSwapStage", {1, 2, 3, 4, 0}},
        StageTrail{"helpNewDiscoMode", "helpNewDiscoStage", {1, 3, 4}},
        StageTrail{"HelpPowerOnFire", "helpPowerOnFireStage", {1, 2, 0}},
        StageTrail{"HelpPowerOpenGift", "helpPowerOpenGiftStage", {2}},
        StageTrail{"HelpPowerPlus", "helpPowerPlusStage", {2}}, StageTrail{"HelpPowerWrap", "helpPowerWrapStage", {2}},
        StageTrail{"HelpColorBlast", "helpColorBlastStage", {1}},
        StageTrail{"HelpBug", "helpBugStage", {1, 2, 3, 4, 5, 6}},
        StageTrail{"HelpDevil", "helpDevilStage", {2, 3, 4}}),
    [](const auto& row) { return std::string(row.param.tutorial); });

}  // namespace
}  // namespace puffmere
