// The tutorials that no level starts: the driver attaches them by name, each on the board made for it.
#include "board/flow/hud.h"
#include "board/game_play.h"
#include "board/matching/butterflies.h"
#include "board/model/grid.h"
#include "board/objectives/moves.h"
#include "board/powers/booster_choice.h"
#include "board/powers/boosters.h"
#include "board/powers/disco.h"
#include "board/setup/level_colours.h"
#include "core/constants.h"
#include "core/lists.h"
#include "engine/render/screen.h"
#include "engine/render/text.h"
#include "locale/locale_manager.h"
#include "tutorials/lessons.h"
#include "tutorials/runner/step_view.h"

namespace puffmere {
namespace {

class AttachedTutorial : public testing::Test {
protected:
    void SetUp() override {
        bootGame();
        drive("pref HelpPowerComboNormal int 1\npref HelpPowerComboBoss int 1");
    }
};

TEST_F(AttachedTutorial, TheDriverNamesWhatItCanAttachAndRefusesAnythingElse) {
    const Json listed = drive("attach");
    const auto names = listed["names"].get<std::vector<std::string>>();
    for (const Attachable* row : attachables()) {
        EXPECT_TRUE(contains(names, std::string(row->name))) << row->name;
        if (!row->board.empty()) EXPECT_TRUE(boardDocumentOf(*row)) << row->name << " has no board";
    }
    const Json refused = driver::run("attach HelpNothing");
    EXPECT_FALSE(refused["ok"]);
    EXPECT_NE(refused["error"].get<std::string>().find("HelpMatch3"), std::string::npos);
    EXPECT_FALSE(driver::run("attach HelpMatch3 here")["ok"]) << "no level runs";
}

TEST_F(AttachedTutorial, CanJoinALevelThatIsAlreadyUnderWay) {
    drive(fmt::format("progress {}\nattach HelpMatch4\nsettle\nattach HelpMove here", attachedLevel));
    ASSERT_TRUE(runUntil([] { return Tutorial::running() && Tutorial::running()->script().name == "HelpMove"; }));
    ASSERT_TRUE(awaitLesson());
    followLesson();
    EXPECT_TRUE(runUntil([] { return !Tutorial::running(); }));
}

// The hand stands a unit below the moves counter and rises half a unit and falls back, each in half a second, for as
// long as the card is up.
TEST_F(AttachedTutorial, TheMovesHandBobsBelowTheCounter) {
    drive(fmt::format("progress {}\nattach HelpMove\nsettle", attachedLevel));
    ASSERT_TRUE(awaitLesson());
    const Ref<Object> hand = Tutorial::running()->overlay().object().findDeep("Hand");
    ASSERT_TRUE(hand && hand->active());
    const Vec2 counter = Spot{&hud().MovesContainer()}.seenBy(*hand->parent()).centre();
    const float unit = designPixelsPerUnit;
    runFor(1.1f);  // past the first swing, which may start anywhere in its frame
    std::vector<Vec2> track;
    std::vector<double> times;
    for (int frame = 0; frame < 2 * Time::framesPerSecond; ++frame) {
        runFor(Time::step);
        track.push_back(hand->position);
        times.push_back(Time::now(Clock::Real));
    }
    const auto low = std::ranges::min_element(track, {}, &Vec2::y);
    const auto high = std::ranges::max_element(track, {}, &Vec2::y);
    EXPECT_NEAR(high->y - low->y, 0.5f * unit, 0.05f * unit);
    EXPECT_NEAR(counter.y - low->y, unit, 0.15f * unit) << "a unit below the counter, give or take the fingertip";
    for (const Vec2& at : track) EXPECT_NEAR(at.x, counter.x, 0.15f * unit) << "it moves only up and down";
    const double apart = std::abs(times[high - track.begin()] - times[low - track.begin()]);
    EXPECT_NEAR(apart, 0.5, 0.05) << "from the lowest to the highest in half a second";
    followLesson();
    EXPECT_TRUE(runUntil([] { return !Tutorial::running(); }));
    EXPECT_FALSE(hand);
}

// Where the level shows no moves counter, the moves tutorial still says its piece and waits for its OK, with nothing
// lit and no hand.
TEST_F(AttachedTutorial, TheMovesTutorialSpeaksWithoutACounterToPointAt) {
    drive(fmt::format("progress {}\nattach HelpMatch4\nsettle", attachedLevel));
    hud().MovesContainer().hide();
    drive("attach HelpMove here");
    ASSERT_TRUE(runUntil([] { return Tutorial::running() && Tutorial::running()->script().name == "HelpMove"; }));
    const Tutorial& tutorial = *Tutorial::running();
    ASSERT_TRUE(runUntil([&] { return bool(tutorial.shownStep()); }));
    ASSERT_TRUE(runUntil([&] { return bool(tutorial.awaitedButton()); }, 0.1f)) << "the OK stands whole at once";
    EXPECT_EQ(tutorial.awaitedButton()->scale, Vec2{1});
    ASSERT_TRUE(awaitLesson());
    EXPECT_TRUE(tutorial.overlay().box());
    EXPECT_TRUE(tutorial.overlay().subjects().empty());
    followLesson();
    EXPECT_TRUE(runUntil([] { return !Tutorial::running(); }));
    EXPECT_FALSE(help().helpIsOn);
}

// The extra-moves tutorial's text leaves a gap in its first line, in every language, and the piece's picture stands
// in it.
TEST_F(AttachedTutorial, TheExtraMovesPictureStandsInTheGapOfItsText) {
    for (const char* size : {"640 960", "1280 720"}) {
        drive(fmt::format("resize {}", size));
        for (const Language& language : locals) {
            SCOPED_TRACE(fmt::format("{} in {}", language.code, size));
            localeManager().ChangeLocale(language.locale);
            enterLesson(findAttachable("HelpMoveAdd")->script());
            ASSERT_TRUE(awaitLesson());
            const Ref<helpBox> box = Tutorial::running()->overlay().box();
            ASSERT_TRUE(box);
            const Object& text = box->object().child("HelpText");
            const Object& circle = box->object().child("circle");
            ASSERT_TRUE(circle.active());
            const Rect own = text.get<Text>().bounds();
            const Rect lines{own.min + Vec2(text.position), own.max + Vec2(text.position)};
            const Vec2 middle{circle.position};
            EXPECT_GT(middle.x, lines.min.x);
            EXPECT_LT(middle.x, lines.max.x);
            if (language.locale == Locales::EN)
                EXPECT_LT(middle.x, lines.centre().x) << "the gap lies left of the middle of its line";
            EXPECT_GT(middle.y, lines.min.y + lines.size().y * 2 / 3) << "in the first of three lines";
            EXPECT_LT(middle.y, lines.max.y);
            EXPECT_GT(circle.scale.x, 0.3f);
            followLesson();
            EXPECT_TRUE(runUntil([] { return !Tutorial::running(); }));
        }
    }
    localeManager().ChangeLocale(Locales::EN);
}

// The board of the moves counter has eight columns; the L wants a ninth.
TEST_F(AttachedTutorial, GivesUpAtOnceOnABoardThatLacksItsCells) {
    drive(fmt::format("progress {}\nattach HelpMove\nsettle", attachedLevel));
    followLesson();
    ASSERT_TRUE(runUntil([] { return !Tutorial::running(); }));
    drive("attach HelpMatchLT here");
    EXPECT_TRUE(runUntil([] { return !Tutorial::running(); }, 3));
    EXPECT_FALSE(help().helpIsOn);
    EXPECT_EQ(driver::settle(), driver::Rest::Board);
    EXPECT_EQ(bot::play({.moves = 1, .waitsForResult = false}).moves, 1);
}

// Everything that a tutorial touched is the player's again, and the boosters chosen for the level come after it.
void expectLevelGivenBack() {
    const int movesLeft = moves().left();
    EXPECT_TRUE(runUntil([] { return !boosters().shouldCallBoostPowers; }, 60)) << "the chosen boosters never came";
    EXPECT_TRUE(runUntil([=] { return moves().left() > movesLeft; }, 10)) << "the chosen extra moves never came";
    EXPECT_EQ(Time::scale, Constants::GameSpeed);
    EXPECT_EQ(driver::settle(), driver::Rest::Board);
    EXPECT_FALSE(help().helpIsOn);
    EXPECT_FALSE(help().guide) << "a guide would still pick which cells may be touched";
    EXPECT_EQ(bot::play({.moves = 1, .waitsForResult = false}).moves, 1);
}

struct Touches {
    int taps = 0;
    int swipes = 0;
    int presses = 0;
};

// Follows the hand to the end, and counts what it asked for.
Touches followToTheEnd(const std::function<void(const Tutorial&)>& atEachStep = {}) {
    Touches touches;
    for (int asked = 0; awaitLesson() && asked < 40; ++asked) {
        const Tutorial& tutorial = *Tutorial::running();
        if (tutorial.shownStep() && atEachStep) atEachStep(tutorial);
        const bot::Lesson lesson = bot::currentLesson().value();
        if (lesson.move) ++(lesson.move->to ? touches.swipes : touches.taps);
        if (lesson.button) ++touches.presses;
        bot::follow(lesson);
    }
    EXPECT_FALSE(Tutorial::running());
    return touches;
}

class EveryAttachedTutorial : public AttachedTutorial, public testing::WithParamInterface<Script> {};

TEST_P(EveryAttachedTutorial, EndsWithTheLevelWhole) {
    enterLesson(GetParam());
    chosenBoosters.powerDataToSend = {GameRewardType::Movesplus};
    followToTheEnd();
    expectLevelGivenBack();
}

INSTANTIATE_TEST_SUITE_P(Attached, EveryAttachedTutorial, testing::ValuesIn(attachedScripts()),
                         [](const auto& row) { return std::string(row.param.name); });

// Time stands still while the hand shows the swap, and runs again once it is made.
void expectFrozenWhileShown(const Tutorial& tutorial) {
    const Step& step = *tutorial.shownStep();
    EXPECT_EQ(Time::scale == 0, step.freezes) << "step " << tutorial.stage();
}

// Its words say that time stands still until the player moves: on its level the clock shows so.
TEST_F(AttachedTutorial, TheRainbowMatchStopsTimeForItsLastSteps) {
    enterLesson(findAttachable("HelpRainbowMatch")->script());
    EXPECT_TRUE(gamePlay().object().find("HelpOnFire")) << "what it shows keeps its old name";
    ASSERT_TRUE(moves().isTimed()) << "a level counted in moves has no clock to stand still";
    std::set<std::size_t> frozen;
    followToTheEnd([&](const Tutorial& tutorial) {
        expectFrozenWhileShown(tutorial);
        if (Time::scale != 0) return;
        frozen.insert(tutorial.stage());
        const int secondsLeft = moves().left();
        runFor(2);
        EXPECT_EQ(moves().left(), secondsLeft) << "the clock ran on at step " << tutorial.stage();
    });
    EXPECT_EQ(frozen.size(), 5u);
    EXPECT_EQ(Time::scale, Constants::GameSpeed);
    const int secondsLeft = moves().left();
    runFor(2);
    EXPECT_LT(moves().left(), secondsLeft) << "the clock runs again after the lesson";
}

TEST_F(AttachedTutorial, TheDragonStartsThePartyTwiceAndDancesWithTimeStandingStill) {
    enterLesson(findAttachable("HelpDragon")->script());
    std::set<std::size_t> frozen;
    bool partyBeforeTheLastPress = true;
    const Touches touches = followToTheEnd([&](const Tutorial& tutorial) {
        expectFrozenWhileShown(tutorial);
        if (Time::scale == 0) frozen.insert(tutorial.stage());
        if (tutorial.stage() == 3) EXPECT_TRUE(disco().onFireOn) << "the first press started no party";
        if (tutorial.stage() + 1 == tutorial.script().steps.size()) partyBeforeTheLastPress = disco().onFireOn;
    });
    EXPECT_EQ(frozen, (std::set<std::size_t>{3, 4}));
    EXPECT_FALSE(partyBeforeTheLastPress) << "the first party should be over before the bar is full again";
    EXPECT_TRUE(runUntil([] { return disco().onFireOn; }, 5)) << "the last press started no party";
    EXPECT_EQ(touches.presses, 2);
    EXPECT_EQ(Time::scale, Constants::GameSpeed);
}

// The steps that nothing in the game starts: an entry plays them, their own operations answer them, and the
// script goes on to its end from there.
struct Dormant {
    std::string_view script;
    std::string_view entry;
    std::set<std::size_t> shown;
};

class DormantSteps : public AttachedTutorial, public testing::WithParamInterface<Dormant> {};

TEST_P(DormantSteps, PlayFromTheirEntryToTheEnd) {
    const Dormant& row = GetParam();
    enterLesson(findAttachable(row.script)->script());
    chosenBoosters.powerDataToSend = {GameRewardType::Movesplus};
    ASSERT_TRUE(awaitLesson());
    Tutorial& tutorial = *Tutorial::running();
    EXPECT_FALSE(tutorial.call("nothingOfThatName"));
    std::set<std::size_t> dormantShown;
    ASSERT_TRUE(tutorial.call(row.entry));
    EXPECT_EQ(tutorial.stage(), *row.shown.begin()) << "the step that was shown gives way at once";
    followToTheEnd([&](const Tutorial& shown) {
        if (shown.shownStep()->dormant) dormantShown.insert(shown.stage());
    });
    EXPECT_EQ(dormantShown, row.shown);
    expectLevelGivenBack();
}

INSTANTIATE_TEST_SUITE_P(
    Attached, DormantSteps,
    testing::Values(Dormant{"HelpMatch4", "Start3", {2, 3}}, Dormant{"HelpMatch3", "Start2", {6, 7}},
                    Dormant{"HelpMatch3", "Start3", {3, 4}}, Dormant{"HelpJelly", "startStage1", {1}},
                    Dormant{"HelpMatchLT", "Start3", {2, 3}}, Dormant{"HelpSurprisePower", "finish3Start4", {3}},
                    Dormant{"HelpTeddy", "Start3", {2}}),
    [](const auto& row) { return fmt::format("{}_{}", row.param.script, row.param.entry); });

// The hand points at the toolbar with no OK and no end of its own: only `finish1Start2` goes on. The trigger and
// shuffle cards then end by OK, the hammer and rainbow cards by `finish2End`.
TEST_F(AttachedTutorial, APowerTutorialWaitsForItsCallersAtTheToolbar) {
    for (const std::string_view name :
         {"HelpPowerTrigger", "HelpPowerShuffle", "HelpPowerHammer", "HelpPowerRainbow"}) {
        SCOPED_TRACE(name);
        enterLesson(findAttachable(name)->script());
        ASSERT_TRUE(awaitLesson());
        Tutorial& tutorial = *Tutorial::running();
        // The rainbow power alone has no button in the toolbar.
        const Ref<Object> hand = tutorial.overlay().object().findDeep("Hand");
        EXPECT_EQ(hand && hand->active(), name != "HelpPowerRainbow");
        runFor(3);
        EXPECT_EQ(tutorial.stage(), 0u);
        EXPECT_FALSE(tutorial.awaitedButton()) << "the toolbar step has no OK";
        EXPECT_FALSE(tutorial.call("finish2End"));
        ASSERT_TRUE(tutorial.call("finish1Start2"));
        ASSERT_TRUE(awaitLesson());
        EXPECT_EQ(tutorial.stage(), 1u);
        const bool endsByCall = name == "HelpPowerHammer" || name == "HelpPowerRainbow";
        EXPECT_EQ(tutorial.awaitedCall(), endsByCall ? "finish2End" : "");
        EXPECT_EQ(bool(tutorial.awaitedButton()), !endsByCall);
        followToTheEnd();
    }
}

// The combinations card's OK is made a second after the card, whole, rather than growing in.
TEST_F(AttachedTutorial, TheStripeWrapCardsOkComesWholeASecondAfterTheCard) {
    enterLesson(findAttachable("HelpMatchStripeWrap")->script());
    reachStep(1);
    followLesson();
    ASSERT_TRUE(runUntil([] { return Tutorial::running()->stage() == 2 && Tutorial::running()->shownStep(); }));
    const Tutorial& tutorial = *Tutorial::running();
    runFor(0.8f);
    EXPECT_FALSE(tutorial.awaitedButton());
    ASSERT_TRUE(runUntil([&] { return bool(tutorial.awaitedButton()); }, 0.4f));
    EXPECT_EQ(tutorial.awaitedButton()->scale, Vec2{1});
}

// One tap on the butterfly leads on to its swap at once, and turns it as any tap would: one that shows no colour of its
// own takes the level's first.
TEST_F(AttachedTutorial, TheButterflysOneTapTurnsItAndLeadsOnAtOnce) {
    for (const std::string_view name : {"HelpMatchStripeWrap", "helpNewRainbowCombination"}) {
        SCOPED_TRACE(name);
        enterLesson(findAttachable(name)->script());
        ASSERT_TRUE(awaitLesson());
        ASSERT_EQ(Tutorial::running()->stage(), 0u);
        ASSERT_FALSE(showsOwnColour(*pieceAt(1, 3)));
        drive("tap-cell 1 3\nwait 0.2");
        EXPECT_TRUE(showsOwnColour(*pieceAt(1, 3)));
        EXPECT_EQ(pieceAt(1, 3)->colour, levelColours().ColorComb().front());
        EXPECT_EQ(Tutorial::running()->stage(), 1u);
        EXPECT_TRUE(Tutorial::running()->shownStep()) << "the swap is shown as the tap lands, without a pause";
    }
}

// The rainbow's card comes two seconds after the swap, and then a second after the board has come to rest.
TEST_F(AttachedTutorial, TheRainbowCardWaitsTwoSecondsThenASecondAfterTheRest) {
    enterLesson(findAttachable("HelpMatchSpecialWrap")->script());
    ASSERT_TRUE(awaitLesson());
    followLesson();
    const double swapped = Time::now();
    const std::optional<double> restSince = restBeforeNextStep(1);
    ASSERT_TRUE(restSince);
    EXPECT_NEAR(Time::now() - std::max(swapped + 2, *restSince), 1, 0.05);
}

// The rainbow card's button reads "Ok" in every language, as the card always has.
TEST_F(AttachedTutorial, TheRainbowCardsOkReadsTheSameInEveryLanguage) {
    drive("language DE");
    enterLesson(findAttachable("HelpMatchSpecialWrap")->script());
    reachStep(1);
    ASSERT_TRUE(runUntil([] { return bool(Tutorial::running()->awaitedButton()); }, 2));
    EXPECT_EQ(Tutorial::running()->awaitedButton()->get<Text>("Label").text(), "Ok");
    drive("language FR\nwait 0.2");
    EXPECT_EQ(Tutorial::running()->awaitedButton()->get<Text>("Label").text(), "Ok");
}

// The first dance comes 4.2 s after the press that started the party, though the party is still moving the board.
TEST_F(AttachedTutorial, TheFirstDanceDoesNotWaitForTheBoard) {
    enterLesson(findAttachable("HelpDragon")->script());
    reachStep(2);
    followLesson();
    ASSERT_TRUE(runUntil([] { return Tutorial::running()->stage() == 3; }, 3));
    const double pressed = Time::now();
    ASSERT_TRUE(runUntil([] { return bool(Tutorial::running()->shownStep()); }, 10));
    EXPECT_NEAR(Time::now() - pressed, 4.2, 0.2);
}

// Whatever the refill brings, the bomb balloon that the L makes waits at (3,8) for its tap.
TEST_F(AttachedTutorial, TheLAndTBombWaitsForItsTapOnEveryRefill) {
    for (int seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        drive(seed % 2 ? "resize 1280 720" : "resize 640 960");
        enterLesson(findAttachable("HelpMatchLT")->script(), seed);
        reachStep(1);
        EXPECT_FALSE(grid().at({3, 8})->holds(PieceKind::Plain)) << boardPicture();
    }
}

TEST_F(AttachedTutorial, FiveTapsAndTwoSwipesFinishTheTeddy) {
    enterLesson(findAttachable("HelpTeddy")->script());
    const Touches touches = followToTheEnd();
    EXPECT_EQ(touches.taps, 5);
    EXPECT_EQ(touches.swipes, 2);
    EXPECT_EQ(touches.presses, 0);
}

}  // namespace
}  // namespace puffmere
