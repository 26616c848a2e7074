// Plays every level's tutorial on its shipped board.
//
// TUTORIAL_SHOTS=folder saves a picture of each step; TUTORIAL_SEEDS=200 tries a board against more refills.
#include "app/core/constants.h"
#include "app/core/game_controller.h"
#include "board/events.h"
#include "board/game_play.h"
#include "board/objectives/moves.h"
#include "board/outcome.h"
#include "board/powers/powers.h"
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

// A swipe that is swapped back, or a tap on a plain balloon, would answer the step all the same.
void followAndExpectEffect(const Step& step) {
    const Ask& asked = step.ask;
    if (asked.kind == Ask::Kind::Tap) EXPECT_FALSE(grid().at(asked.cells.front())->holds(PieceKind::Plain));
    const int movesBefore = moves().made();
    followLesson();
    if (asked.kind == Ask::Kind::Swipe) EXPECT_TRUE(runUntil([=] { return moves().made() > movesBefore; }));
}

void playThrough(const Script& script, std::string_view shots = {}) {
    std::set<std::size_t> shown;
    for (int touches = 0; awaitLesson(); ++touches) {
        ASSERT_LT(touches, 30);
        const Tutorial& tutorial = *Tutorial::running();
        if (!tutorial.shownStep()) {
            followLesson();
            continue;
        }
        SCOPED_TRACE(fmt::format("stage {} on {}", tutorial.stage(), boardPicture()));
        expectReadableBox(tutorial.overlay());
        if (shown.insert(tutorial.stage()).second && !shots.empty())
            drive(fmt::format("shot {}-{}.png", shots, tutorial.stage()));
        followAndExpectEffect(script.steps[tutorial.stage()]);
    }
    EXPECT_EQ(shown.size(), script.steps.size()) << boardPicture();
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
        enterShippedLevel(script().level, seed);
        const bool takesShots = folder && seed < std::ssize(sizes);
        playThrough(script(), takesShots ? fmt::format("{}/{}-{:04}", folder, seed, script().level) : "");
        expectGameGivenBack();
        EXPECT_FALSE(outcome().decided());
    }
    EXPECT_NE(bot::play({.waitsForResult = false}).standing, driver::Standing::Playing);
}

TEST_P(LevelTutorial, CanBeLeftAndSkippedAtEveryStep) {
    for (std::size_t stage = 0; stage < script().steps.size(); ++stage) {
        SCOPED_TRACE(fmt::format("stage {}", stage));
        enterShippedLevel(script().level);
        reachStep(stage);
        ASSERT_EQ(bool(Object::findActive("SkipButton")), script().skippable);
        if (script().skippable) {
            drive("tap SkipButton\nwait 1");
            expectGameGivenBack();
            EXPECT_EQ(bot::play({.moves = 1}).moves, 1);
            enterShippedLevel(script().level);
            reachStep(stage);
        }
        gamePlay().object().destroy();
        runFrames(2);
        expectGameGivenBack();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelTutorial, testing::ValuesIn(levelScripts()),
                         [](const auto& row) { return fmt::format("Level{}", row.param.level); });

}  // namespace
}  // namespace puffmere
