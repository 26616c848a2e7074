// Plays every level's tutorial on its shipped board, and every attachable one on the board that suits it.
//
// TUTORIAL_SHOTS=folder saves a picture of each step; TUTORIAL_SEEDS=200 tries a board against more refills.
#include "board/events.h"
#include "board/game_play.h"
#include "board/input/board_input.h"
#include "board/input_gate.h"
#include "board/model/grid.h"
#include "board/objectives/moves.h"
#include "board/objectives/score.h"
#include "board/outcome.h"
#include "board/powers/powers.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/lists.h"
#include "core/window_stack.h"
#include "drive/finger.h"
#include "engine/render/text.h"
#include "tutorials/lessons.h"
#include "tutorials/scripts.h"

namespace puffmere {

void PrintTo(const Script& script, std::ostream* out) { *out << script.name; }

namespace {

constexpr std::array sizes{"640 960", "1280 720"};

class LevelTutorial : public testing::TestWithParam<Script> {
protected:
    void SetUp() override {
        bootGame();
        drive("pref HelpPowerComboNormal int 1\npref HelpPowerComboBoss int 1");
    }
    const Script& script() const { return GetParam(); }
};

void expectReadableBox(const HelpOverlay& overlay) {
    const Ref<helpBox> box = overlay.box();
    if (!box) return;
    const Object& holder = *box->object().parent();
    const Rect place = holder.localTransform().bounds(box->extent());
    EXPECT_GE(holder.scale.x, 0.65f);
    EXPECT_EQ(place.intersection(overlay.object().rect()), place);
    for (const Rect& subject : overlay.subjects()) EXPECT_FALSE(place.overlaps(subject));
    for (const Ref<Text>& text : box->object().all<Text>()) EXPECT_GE(text->shrinkage(), 0.7f) << text->text();
}

// A swipe that is swapped back, or a tap on a plain balloon, would answer the step all the same. A step that an
// operation answers is only called.
void followAndExpectEffect(const Step& step) {
    if (!step.operation.empty()) return followLesson();
    // A copy: following the lesson may end the tutorial, and free the script that holds the step.
    const Ask asked = step.ask;
    if (asked.kind == Ask::Kind::Tap) EXPECT_FALSE(grid().at(asked.cells.front())->holds(PieceKind::Plain));
    // Also on a timed level, which counts no moves.
    const engine::Tracked listener;
    int counted = 0;
    boardEvents().moveCounted.subscribe(&listener, [&] { ++counted; });
    followLesson();
    if (asked.kind == Ask::Kind::Swipe) EXPECT_TRUE(runUntil([&] { return counted > 0; }));
}

// A tutorial that hands over to another at its end is followed through that one too.
void playThrough(const Script& script, std::string_view shots = {}) {
    std::set<std::size_t> shown;
    for (int touches = 0; const Ref<Tutorial> tutorial = nextShownStep(touches); ++touches) {
        SCOPED_TRACE(fmt::format("stage {} on {}", tutorial->stage(), boardPicture()));
        expectReadableBox(tutorial->overlay());
        const bool ownStep = tutorial->script().name == script.name;
        if (ownStep && shown.insert(tutorial->stage()).second && !shots.empty())
            drive(fmt::format("shot {}-{}.png", shots, tutorial->stage()));
        followAndExpectEffect(tutorial->script().steps[tutorial->stage()]);
    }
    EXPECT_EQ(shown.size(), std::ranges::count_if(script.steps, [](const Step& step) { return !step.dormant; }))
        << boardPicture();
}

void expectGameGivenBack() {
    EXPECT_FALSE(Tutorial::running());
    EXPECT_EQ(Time::scale, Constants::GameSpeed);
    EXPECT_FALSE(controller().isHelpOnScreen);
    if (!GamePlay::instance) return;
    EXPECT_EQ(driver::settle(), driver::Rest::Board);
    EXPECT_FALSE(help().helpIsOn);
    EXPECT_FALSE(powers().selected());
    EXPECT_FALSE(gamePlay().object().findDeep("Shade/BlackBg"));
    expectSoundBoard();
}

TEST_P(LevelTutorial, IsPlayedThroughByFollowingTheHand) {
    const char* folder = std::getenv("TUTORIAL_SHOTS");
    for (int seed = 0; seed < seedCount(); ++seed) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        drive(fmt::format("resize {}", sizes[static_cast<std::size_t>(seed) % sizes.size()]));
        enterLesson(script(), seed);
        const bool takesShots = folder && seed < std::ssize(sizes);
        const std::string title = script().level ? fmt::format("{:04}", script().level) : std::string(script().name);
        playThrough(script(), takesShots ? fmt::format("{}/{}-{}", folder, seed, title) : "");
        expectGameGivenBack();
        EXPECT_FALSE(outcome().decided());
    }
    EXPECT_NE(bot::play({.waitsForResult = false}).standing, driver::Standing::Playing);
}

TEST_P(LevelTutorial, CanBeLeftAndSkippedAtEveryStep) {
    for (std::size_t stage = 0; stage < script().steps.size(); ++stage) {
        if (script().steps[stage].dormant) continue;
        SCOPED_TRACE(fmt::format("stage {}", stage));
        enterLesson(script());
        reachStep(stage);
        ASSERT_EQ(bool(Object::findActive("SkipButton")), script().skippable);
        if (script().skippable) {
            drive("tap SkipButton\nwait 1.5");
            expectGameGivenBack();
            EXPECT_EQ(bot::play({.moves = 1}).moves, 1);
            enterLesson(script());
            reachStep(stage);
        }
        gamePlay().object().destroy();
        runFrames(2);
        expectGameGivenBack();
    }
}

// A player who does everything but what the hand shows: turns the device, swipes a blocked balloon, taps a plain
// balloon beside the one that is asked for, aims a power elsewhere and presses back. None of it may answer the step,
// move a piece or open a popup, and the hand must still lead through to the end.
class TutorialMischief : public LevelTutorial {};

std::optional<std::pair<CellPos, CellPos>> blockedSwipe(const Step& step) {
    for (const CellPos cell : step.locked) {
        const BlockManager* from = grid().find(cell);
        if (!from) continue;
        for (const BlockManager* to : from->_AdjacentBlocks) {
            if (to && to->_Candy && from->_Candy) return std::pair{cell, to->pos()};
        }
    }
    return std::nullopt;
}

// A plain balloon that no step of the script names, for a tap or an aim that must not count.
std::optional<CellPos> strayCell(const Step& step) {
    for (BlockManager* cell : grid().cells()) {
        if (!cell->holds(PieceKind::Plain) || contains(step.ask.cells, cell->pos())) continue;
        if (contains(step.locked, cell->pos()) || contains(step.lit, cell->pos())) continue;
        return cell->pos();
    }
    return std::nullopt;
}

// The step by value: what the player does takes frames, in which a tutorial that wrongly ends frees its script.
void misbehave(const Step step) {
    using enum Ask::Kind;
    if (const auto swipe = blockedSwipe(step)) {
        const auto [from, to] = *swipe;
        driver::swipeOver(from, to);
        drive("wait 1");
    }
    if (step.ask.kind == Tap || step.ask.kind == Aim) {
        if (const auto stray = strayCell(step)) drive(fmt::format("tap-cell {} {}\nwait 1", stray->row, stray->column));
    }
    drive("back\nwait 1");
}

TEST_P(TutorialMischief, NeverStrandsThePlayer) {
    enterLesson(script());
    std::size_t turns = 0;
    for (int touches = 0; const Ref<Tutorial> tutorial = nextShownStep(touches); ++touches) {
        const std::size_t stage = tutorial->stage();
        const std::optional<GameRewardType> armed = powers().selected();
        const int movesBefore = moves().made();
        SCOPED_TRACE(fmt::format("stage {} on {}", stage, boardPicture()));

        drive(fmt::format("resize {}\nwait 1", sizes[++turns % sizes.size()]));
        misbehave(tutorial->script().steps[stage]);
        ASSERT_TRUE(Tutorial::running());
        EXPECT_TRUE(Tutorial::running()->shownStep());
        EXPECT_EQ(Tutorial::running()->stage(), stage);
        EXPECT_EQ(moves().made(), movesBefore);
        EXPECT_EQ(powers().selected(), armed);
        EXPECT_TRUE(windows().empty());
        ASSERT_TRUE(awaitLesson());
        followLesson();
    }
    expectGameGivenBack();
    EXPECT_NE(bot::play({.waitsForResult = false}).standing, driver::Standing::Playing);
}

std::vector<Script> taughtOnTheirLevels() {
    std::vector<Script> scripts = balloonScripts();
    std::ranges::move(powerScripts(), std::back_inserter(scripts));
    return scripts;
}

INSTANTIATE_TEST_SUITE_P(Taught, TutorialMischief, testing::ValuesIn(taughtOnTheirLevels()),
                         [](const auto& row) { return fmt::format("Level{}", row.param.level); });
INSTANTIATE_TEST_SUITE_P(Attached, TutorialMischief, testing::ValuesIn(attachedScripts()),
                         [](const auto& row) { return std::string(row.param.name); });

// The box finds room again in the other shape of window, and the hand still leads the way.
TEST_P(LevelTutorial, OutlastsATurnOfTheWindowAtEveryStep) {
    enterLesson(script());
    std::size_t turns = 0;
    for (int touches = 0; awaitLesson(); ++touches) {
        ASSERT_LT(touches, 30);
        const Tutorial& tutorial = *Tutorial::running();
        if (tutorial.shownStep()) {
            SCOPED_TRACE(fmt::format("stage {}", tutorial.stage()));
            drive(fmt::format("resize {}\nwait 0.5", sizes[++turns % sizes.size()]));
            if (Tutorial::running() && Tutorial::running()->shownStep()) expectReadableBox(tutorial.overlay());
        }
        if (awaitLesson()) followLesson();
    }
    expectGameGivenBack();
}

// A swipe that is not the one shown may lead the board away from the script: the level must still go on.
TEST_P(LevelTutorial, AWrongSwipeAtAnyStepLeavesAPlayableLevel) {
    for (std::size_t stage = 0; stage < script().steps.size(); ++stage) {
        if (script().steps[stage].ask.kind != Ask::Kind::Swipe || script().steps[stage].dormant) continue;
        SCOPED_TRACE(fmt::format("stage {}", stage));
        enterLesson(script());
        reachStep(stage);
        // A copy: `spare` holds it past the swipe below, which may end the tutorial and free its script.
        const Step step = *Tutorial::running()->shownStep();
        const auto spare = [&](CellPos cell) {
            return !contains(step.locked, cell) && !contains(step.ask.cells, cell) && !contains(step.lit, cell) &&
                   grid().find(cell) && grid().find(cell)->_Candy;
        };
        std::optional<std::pair<CellPos, CellPos>> wrong;
        for (int row = 0; row < grid().TotalRowCount && !wrong; ++row) {
            for (int column = 0; column + 1 < grid().TotalColumnCount && !wrong; ++column) {
                if (spare({row, column}) && spare({row, column + 1})) wrong = {{row, column}, {row, column + 1}};
            }
        }
        if (!wrong) continue;
        driver::swipeOver(wrong->first, wrong->second);
        for (int touches = 0; awaitLesson() && touches < 30; ++touches) followLesson();
        if (Tutorial::running()) bot::play({.waitsForResult = false});
        expectGameGivenBack();
    }
}

// The cells that a later step of the script asks the player to tap, where the step at `stage` does not.
std::vector<CellPos> tappedLater(const Script& script, std::size_t stage) {
    std::vector<CellPos> cells;
    for (std::size_t later = stage + 1; later < script.steps.size(); ++later) {
        const Ask& asked = script.steps[later].ask;
        if (script.steps[later].dormant || asked.kind != Ask::Kind::Tap) continue;
        const Ask& now = script.steps[stage].ask;
        if (!(now.kind == Ask::Kind::Tap && now.cells == asked.cells)) cells.push_back(asked.cells.front());
    }
    return cells;
}

// The piece that a later step speaks of is still there for it: a tap before that step neither fires nor turns it.
class TappedLater : public LevelTutorial {};

TEST_P(TappedLater, APieceThatALaterStepTeachesTakesNoTapBeforeIt) {
    enterLesson(script());
    for (int touches = 0; const Ref<Tutorial> tutorial = nextShownStep(touches); ++touches) {
        if (tutorial->script().name != script().name) break;
        const std::size_t stage = tutorial->stage();
        for (const CellPos cell : tappedLater(script(), stage)) {
            const Ref<Piece> piece = grid().at(cell)->_Candy;
            if (!piece) continue;
            SCOPED_TRACE(fmt::format("stage {}, a tap on {},{} of {}", stage, cell.row, cell.column, boardPicture()));
            const PieceKind kind = piece->kind;
            const Colour colour = piece->colour;
            const int movesBefore = moves().made();
            const int points = score().levelScore;
            driver::tapCell(cell);
            drive("wait 1");
            ASSERT_TRUE(Tutorial::running());
            EXPECT_EQ(Tutorial::running()->stage(), stage);
            EXPECT_TRUE(Tutorial::running()->shownStep());
            ASSERT_EQ(grid().at(cell)->_Candy.get(), piece.get());
            EXPECT_EQ(piece->kind, kind);
            EXPECT_EQ(piece->colour, colour);
            EXPECT_EQ(moves().made(), movesBefore);
            EXPECT_EQ(score().levelScore, points);
        }
        followLesson();
    }
    expectGameGivenBack();
}

std::vector<Script> withLaterTaps(std::vector<Script> scripts) {
    std::erase_if(scripts, [](const Script& script) {
        const auto stages = std::views::iota(std::size_t{0}, script.steps.size());
        return std::ranges::none_of(stages, [&](std::size_t stage) { return !tappedLater(script, stage).empty(); });
    });
    return scripts;
}

INSTANTIATE_TEST_SUITE_P(Shipped, TappedLater, testing::ValuesIn(withLaterTaps(levelScripts())),
                         [](const auto& row) { return fmt::format("Level{}", row.param.level); });
INSTANTIATE_TEST_SUITE_P(Attached, TappedLater, testing::ValuesIn(withLaterTaps(attachedScripts())),
                         [](const auto& row) { return std::string(row.param.name); });

// Cells that the shown step lights or asks for come first: the box keeps clear of them, so a touch there reaches
// the board.
std::vector<BlockManager*> inSightFirst(const Step& step) {
    std::vector<BlockManager*> cells = grid().cells();
    std::ranges::stable_partition(cells, [&](const BlockManager* cell) {
        return contains(step.ask.cells, cell->pos()) || contains(step.lit, cell->pos());
    });
    return cells;
}

// A piece whose tap the shown step refuses. Best one that it lets the player touch, and so drag: a lesson that let go
// of the touch only at its release would leave that piece selected.
std::optional<CellPos> refusedTap(const Tutorial& tutorial) {
    const std::vector<BlockManager*> cells = inSightFirst(*tutorial.shownStep());
    for (const bool touched : {true, false}) {
        for (const BlockManager* cell : cells) {
            if (!holdsSwipable(cell) || tutorial.mayTouch(cell) != touched) continue;
            if (!touched || !tutorial.mayTap(cell)) return cell->pos();
        }
    }
    return std::nullopt;
}

// A drag from a piece that may be touched onto a locked neighbour.
std::optional<std::pair<CellPos, CellPos>> refusedDrag(const Tutorial& tutorial) {
    const Step& step = *tutorial.shownStep();
    for (const BlockManager* from : inSightFirst(step)) {
        if (!holdsSwipable(from) || !tutorial.mayTouch(from)) continue;
        for (const BlockManager* to : from->_AdjacentBlocks) {
            if (to && to->_Candy && contains(step.locked, to->pos())) return std::pair{from->pos(), to->pos()};
        }
    }
    return std::nullopt;
}

bool refusesTaps(const Script& script) {
    for (std::size_t stage = 0; stage < script.steps.size(); ++stage) {
        const Step& step = script.steps[stage];
        if (!step.dormant && (step.board == BoardAccess::SwapsOnly || !tappedLater(script, stage).empty())) return true;
    }
    return false;
}

// What a refused touch must not do: select its piece, or any other, for a swap by clicks. A piece that an earlier
// tap selected may stay so, or be let go as a click elsewhere lets it go.
void expectNothingSelectedBy(const CellPos touched, const Json& before) {
    const Json after = drive("wait 0.5\nboard")["selected"];
    for (const Json& cell : after) {
        EXPECT_NE(cell, Json::array({touched.row, touched.column})) << after.dump();
        EXPECT_TRUE(std::ranges::count(before, cell) == 1) << after.dump() << " after " << before.dump();
    }
}

// The touches refused, none of which may answer the step or spend a move.
int refuseTouches(const Tutorial& tutorial) {
    const std::size_t stage = tutorial.stage();
    const int movesBefore = moves().made();
    const std::optional<CellPos> tapped = refusedTap(tutorial);
    const std::optional<std::pair<CellPos, CellPos>> dragged = refusedDrag(tutorial);
    if (tapped) {
        SCOPED_TRACE(fmt::format("a tap on {},{}", tapped->row, tapped->column));
        const Json before = drive("board")["selected"];
        driver::tapCell(*tapped);
        expectNothingSelectedBy(*tapped, before);
    }
    if (dragged) {
        SCOPED_TRACE(fmt::format("a drag from {},{}", dragged->first.row, dragged->first.column));
        const Json before = drive("board")["selected"];
        driver::swipeOver(dragged->first, dragged->second);
        expectNothingSelectedBy(dragged->first, before);
    }
    EXPECT_TRUE(Tutorial::running() && Tutorial::running()->stage() == stage && Tutorial::running()->shownStep());
    EXPECT_EQ(moves().made(), movesBefore);
    return int(tapped.has_value()) + int(dragged.has_value());
}

// Follows the lesson to its end, or to where it hands over to another, and counts the touches that it takes. With
// `refusing`, every shown step is first given the touches that it refuses; gives -1 if it has none.
int touchesToFollow(const Script& script, bool refusing) {
    enterLesson(script);
    int touches = 0;
    int refused = 0;
    for (; const Ref<Tutorial> tutorial = nextShownStep(touches); ++touches) {
        if (tutorial->script().name != script.name) break;
        SCOPED_TRACE(fmt::format("stage {} on {}", tutorial->stage(), boardPicture()));
        if (refusing) refused += refuseTouches(*tutorial);
        if (Tutorial::running()) followLesson();
    }
    return refusing && refused == 0 ? -1 : touches;
}

// A touch that a lesson refuses leaves nothing behind: no piece is selected by it for a swap by clicks, so the touch
// that the lesson then asks for acts at once, rather than only letting that piece go or swapping with it.
class RefusedTouch : public LevelTutorial {};

TEST_P(RefusedTouch, LeavesNoPieceSelected) {
    const int touches = touchesToFollow(script(), false);
    EXPECT_EQ(touchesToFollow(script(), true), touches);
    expectGameGivenBack();
}

std::vector<Script> withRefusedTaps(std::vector<Script> scripts) {
    std::erase_if(scripts, [](const Script& script) { return !refusesTaps(script); });
    return scripts;
}

INSTANTIATE_TEST_SUITE_P(Shipped, RefusedTouch, testing::ValuesIn(withRefusedTaps(levelScripts())),
                         [](const auto& row) { return fmt::format("Level{}", row.param.level); });
INSTANTIATE_TEST_SUITE_P(Attached, RefusedTouch, testing::ValuesIn(withRefusedTaps(attachedScripts())),
                         [](const auto& row) { return std::string(row.param.name); });

// A power takes a click as its aim, and a board closed to input none.
bool takesClicks() {
    const bool open = inputGate().canBeSwiped() && !controller().isGamePaused && !controller().isPowerInUse;
    return open && !powers().selected() && !powers().makeRainbowPower;
}

// A plain balloon in sight that the shown step lets the player click, which a click only selects. Not next to a cell
// that the step asks for, with which the asked touch would make a pair.
std::optional<CellPos> acceptedClick(const Tutorial& tutorial) {
    if (!takesClicks()) return std::nullopt;
    const Step& step = *tutorial.shownStep();
    for (const BlockManager* cell : inSightFirst(step)) {
        const bool byAsked = std::ranges::any_of(step.ask.cells, [&](const CellPos asked) {
            return std::abs(asked.row - cell->pos().row) + std::abs(asked.column - cell->pos().column) <= 1;
        });
        if (byAsked || !cell->holdsFreeBalloon() || !tutorial.mayTouch(cell) || !tutorial.mayTap(cell)) continue;
        if (driver::widgetAt(driver::screenPointOf(cell->pos())).empty()) return cell->pos();
    }
    return std::nullopt;
}

// What the player clicked during a step goes with its answer: the next step may lock that piece, and after the lesson
// a click beside it would swap the two. Each shown step that lets a balloon be clicked is given one first.
class ClickedInAStep : public LevelTutorial {};

TEST_P(ClickedInAStep, IsLetGoAsTheStepIsAnswered) {
    enterLesson(script());
    int clicked = 0;
    for (int touches = 0; const Ref<Tutorial> tutorial = nextShownStep(touches); ++touches) {
        const std::size_t stage = tutorial->stage();
        SCOPED_TRACE(fmt::format("{} stage {} on {}", tutorial->script().name, stage, boardPicture()));
        if (const std::optional<CellPos> cell = acceptedClick(*tutorial)) {
            driver::tapCell(*cell);
            ASSERT_EQ(drive("board")["selected"], Json::array({{cell->row, cell->column}}));
            ++clicked;
        }
        followLesson();
        const auto answered = [&] {
            return !tutorial || tutorial.get() != Tutorial::running().get() || tutorial->stage() != stage ||
                   !tutorial->shownStep();
        };
        if (runUntil(answered, 2)) EXPECT_EQ(drive("board")["selected"], Json::array());
    }
    if (clicked == 0) GTEST_SKIP() << "no step lets a balloon be clicked";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ClickedInAStep, testing::ValuesIn(levelScripts()),
                         [](const auto& row) { return fmt::format("Level{}", row.param.level); });
INSTANTIATE_TEST_SUITE_P(Attached, ClickedInAStep, testing::ValuesIn(attachedScripts()),
                         [](const auto& row) { return std::string(row.param.name); });

// A piece beside the one that the shown step asks the player to tap, which a click would select.
std::optional<CellPos> clickBesideAskedTap(const Tutorial& tutorial) {
    const Step& step = *tutorial.shownStep();
    if (step.ask.kind != Ask::Kind::Tap || !takesClicks()) return std::nullopt;
    for (const BlockManager* cell : grid().at(step.ask.cells.front())->_AdjacentBlocks) {
        if (!holdsSwipable(cell) || !tutorial.mayTouch(cell) || !tutorial.mayTap(cell)) continue;
        if (driver::widgetAt(driver::screenPointOf(cell->pos())).empty()) return cell->pos();
    }
    return std::nullopt;
}

// The tap that a step asks for is a tap, also after a click beside it: it must not make the second click of a swap.
class AskedTap : public LevelTutorial {};

TEST_P(AskedTap, AnswersAfterAClickBesideIt) {
    enterLesson(script());
    int clicked = 0;
    for (int touches = 0; const Ref<Tutorial> tutorial = nextShownStep(touches); ++touches) {
        const std::size_t stage = tutorial->stage();
        SCOPED_TRACE(fmt::format("{} stage {} on {}", tutorial->script().name, stage, boardPicture()));
        const std::optional<CellPos> beside = clickBesideAskedTap(*tutorial);
        if (!beside || tutorial->shownStep()->ask.taps != 1) {
            followLesson();
            continue;
        }
        driver::tapCell(*beside);
        ++clicked;
        const int movesBefore = moves().made();
        followLesson();
        ASSERT_TRUE(runUntil([&] { return !tutorial || tutorial->stage() != stage || !tutorial->shownStep(); }, 2));
        EXPECT_EQ(drive("board")["selected"], Json::array());
        EXPECT_TRUE(runUntil([&] { return moves().made() > movesBefore; })) << "the asked piece fires";
    }
    if (clicked == 0) GTEST_SKIP() << "no tap that a step asks for has a piece beside it that may be clicked";
}

std::vector<Script> withOneTaps(std::vector<Script> scripts) {
    std::erase_if(scripts, [](const Script& script) {
        return std::ranges::none_of(script.steps, [](const Step& step) {
            return !step.dormant && step.ask.kind == Ask::Kind::Tap && step.ask.taps == 1;
        });
    });
    return scripts;
}

INSTANTIATE_TEST_SUITE_P(Shipped, AskedTap, testing::ValuesIn(withOneTaps(levelScripts())),
                         [](const auto& row) { return fmt::format("Level{}", row.param.level); });
INSTANTIATE_TEST_SUITE_P(Attached, AskedTap, testing::ValuesIn(withOneTaps(attachedScripts())),
                         [](const auto& row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(Shipped, LevelTutorial, testing::ValuesIn(levelScripts()),
                         [](const auto& row) { return fmt::format("Level{}", row.param.level); });
INSTANTIATE_TEST_SUITE_P(Attached, LevelTutorial, testing::ValuesIn(attachedScripts()),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace puffmere
