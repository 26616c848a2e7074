// The earlier tutorials of the toolbar's powers and of the dragon bar.
#include "board/flow/finale.h"
#include "board/flow/hud.h"
#include "board/game_play.h"
#include "board/powers/disco.h"
#include "board/powers/dragon_bar.h"
#include "board/powers/power_bar.h"
#include "board/powers/power_button.h"
#include "board/powers/power_lessons.h"
#include "board/powers/trigger.h"
#include "tutorials/attachable/attachable.h"
#include "tutorials/runner/tutorial.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

// The hand that comes from the left, where it would hide what lies right of its cell.
constexpr HandStyle mirrored{.fromLeft = true};

// One power: the hand first points at a button of the toolbar until `finish1Start2` is called, which nothing in
// the game does; then a card tells what the power does. The trigger and shuffle cards end by OK, the hammer and
// rainbow ones by `finish2End`, with the hand tapping the cell where the power would go.
struct PowerLesson {
    std::string_view name;
    std::optional<GameRewardType> button;  // none where the toolbar has no button for it
    std::vector<CellPos> lit;
    std::string_view pointText;
    BoxPlace pointPlace;
    Speech card;
    float pointPause = 0;            // from the start to the hand
    bool keepsSpotlight = false;     // the dim layer and lit cells stay on after `finish1Start2`
    Interlude beforeCard = nullptr;  // between `finish1Start2` and the card
    std::optional<float> cardPause;  // then, from the board's coming to rest; none: in the same frame
    std::optional<CellPos> target;   // where the power would be aimed: the card then ends by `finish2End`
    bool rainbowEnds = false;        // as does the armed rainbow power, tapped onto that cell
    std::string_view stageField;     // the level's counter for it, where a rule of the board reads one
};

// The blast belongs to the level, which goes on to its finale if the blast has won it: the tutorial ends as soon as
// the level is won, and the board must still settle.
Routine blastEverySpecial() {
    co_await TriggerAllPower(true);
    finale().beginIfWon();
}

// A second with the spotlight still on, then every special on the board goes off.
Routine fireEverySpecial(Ref<Tutorial> tutorial) {
    co_await seconds(1);
    tutorial->overlay().clear();
    co_await gamePlay().start(blastEverySpecial());
}

Routine waitForTheShuffle(Ref<Tutorial>) { co_await seconds(1.5f); }

// A power's own picture in the card's round frame.
Picture powerPicture(std::string_view sprite) {
    return [sprite](Object& circle) {
        instantiate("Prefabs/GamePlay/powerImg", circle, {{"sprite", std::string(sprite)}});
    };
}

// A card that stands at the middle of the screen's width, in either shape of the window.
Speech powerCard(std::string_view text, std::string_view title, std::string_view sprite, float y) {
    return {.text = text,
            .title = title,
            .picture = powerPicture(sprite),
            .translatesTitle = true,
            .place = BoxPlace{{0, y}, {0, y}}};
}

// Where the words that point at most buttons stand.
constexpr BoxPlace besideTheToolbar{{-1.5f, -2}, {-1.5f, -2}};

const std::vector<PowerLesson>& powerLessonRows() {
    using enum GameRewardType;
    static const std::vector<PowerLesson> rows{
        {.name = "HelpPowerTrigger",
         .button = Dartpower,
         .lit = {{3, 3}, {0, 2}, {0, 6}, {3, 8}},
         .pointText = "helpPowerTrigger2",
         .pointPlace = {{-0.3f, -3}, {-0.3f, -3}},
         .card = powerCard("helpPowerTrigger1", "helpPowerTriggerTitle", "trigger-power", 1.5f),
         .pointPause = 1,
         .keepsSpotlight = true,
         .beforeCard = fireEverySpecial,
         .cardPause = 0},
        {.name = "HelpPowerShuffle",
         .button = Pluspower,
         .pointText = "helpPowerSwap1",
         .pointPlace = besideTheToolbar,
         .card = powerCard("helpPowerShuffle1", "helpPowerShuffleTitle", "shuffle-power(tornedo)", 1.5f),
         .beforeCard = waitForTheShuffle,
         .cardPause = 1},
        {.name = "HelpPowerHammer",
         .button = Wrap,
         .pointText = "helpPowerSwap1",
         .pointPlace = besideTheToolbar,
         .card = powerCard("helpPowerHammer1", "helpPowerHammerTitle", "hammer-power(broom)", 3.5f),
         .target = CellPos{2, 6}},
        {.name = "HelpPowerRainbow",
         .pointText = "helpPowerSwap1",
         .pointPlace = {{0.5f, -2}, {0.5f, -2}},
         // Below the cell that it points at.
         .card = {.text = "helpPowerRainbow1",
                  .title = "helpPowerRainbowTitle",
                  .picture = powerPicture("raimbow-power"),
                  .translatesTitle = true,
                  .place = BoxPlace{.portrait = {0, -2.7f},
                                    .landscape = {0, -2.7f},
                                    .portraitFrom = CellPos{2, 6},
                                    .landscapeFrom = CellPos{2, 6}}},
         .target = CellPos{2, 6},
         .rainbowEnds = true,
         .stageField = "helpPowerRainbowStage"},
    };
    return rows;
}

Script powerLesson(const PowerLesson& row) {
    Step point{.pause = row.pointPause,
               .lit = row.lit,
               .speech = {.text = row.pointText, .place = row.pointPlace},
               .board = BoardAccess::Closed,
               .keepsSpotlight = row.keepsSpotlight,
               .operation = "finish1Start2"};
    // The button may be missing from this level's toolbar: the step then only speaks.
    const bool hasButton = row.button && (!GamePlay::instance || powerBar().button(*row.button).object().active());
    if (hasButton) {
        point.ask = ask::point([power = *row.button]() -> Object& { return powerBar().button(power).object(); });
    } else if (row.button) {
        logInfo("{} points at no button: this level's toolbar has none for it", row.name);
    }
    Step card{.before = row.beforeCard,
              .pause = row.cardPause.value_or(0),
              .speech = row.card,
              .board = BoardAccess::Closed,
              .waitsForBoard = bool(row.cardPause)};
    // The card leaves the board to the player, but for the three cells beside the one that it points at.
    Hook onStart;
    if (row.target) {
        card.ask = ask::tap(*row.target);
        card.hand = mirrored;
        card.operation = "finish2End";
        card.locked = {{1, 6}, {2, 5}, {2, 7}};
        card.board = BoardAccess::Open;
    } else {
        card.okAfter = 1;
    }
    if (row.rainbowEnds) {
        card.onAsk = [cell = *row.target](Tutorial& tutorial) {
            powerLessons().rainbowCell = cell;
            tutorial.untilAnswered([] { powerLessons().rainbowCell.reset(); });
        };
        onStart = [](Tutorial& tutorial) {
            tutorial.listen(powerLessons().rainbowPlaced, [&tutorial] { tutorial.call("finish2End"); });
        };
    }
    if (!row.stageField.empty()) {
        point.stages = {{row.stageField, 1}};
        card.stages = {{row.stageField, 2}};
    }
    std::vector<StageValue> finalStages;
    if (!row.stageField.empty()) finalStages = {{row.stageField, 0}};
    return {.name = row.name,
            .onStart = std::move(onStart),
            .steps = {point, card},
            .ending = {.restartsHint = false},
            .finalStages = std::move(finalStages),
            .fades = false};
}

const PowerLesson& lessonNamed(std::string_view name) {
    return *std::ranges::find(powerLessonRows(), name, &PowerLesson::name);
}

Script HelpPowerTrigger() { return powerLesson(lessonNamed("HelpPowerTrigger")); }
Script HelpPowerShuffle() { return powerLesson(lessonNamed("HelpPowerShuffle")); }
Script HelpPowerHammer() { return powerLesson(lessonNamed("HelpPowerHammer")); }
Script HelpPowerRainbow() { return powerLesson(lessonNamed("HelpPowerRainbow")); }

// Each disco ball fills a quarter of the bar from this tutorial on, and a third where the level's disco tutorial has
// begun.
constexpr float quarterFill = 0.25f;

constexpr std::string_view dragonStage = "helpDragonStage";

// The last press waits for the first party to be over, as well as for the bar.
Routine playUntilTheBarIsFull(Ref<Tutorial> tutorial) {
    tutorial->setStages({{dragonStage, 6}});
    co_await inlined(tutorial->letPlayUntil([] { return dragonBar().onFireBarFull() && !disco().onFireOn; }));
    tutorial->setStages({{dragonStage, 7}});
}

// The second dance waits a second from the first one's swap, and only then for the board.
Routine aSecondAfterTheSwap(Ref<Tutorial>) { co_await seconds(1); }

// The party mode dances under a white frost while time stands still, until the player makes the swap.
// The first waits its pause from the press, whatever the board does meanwhile.
Step danceStep(float pause, bool waitsForBoard, CellPos from, CellPos to, std::vector<CellPos> lit,
               std::vector<CellPos> locked) {
    return {.pause = pause,
            .ask = ask::swipe(from, to),
            .lit = std::move(lit),
            .locked = std::move(locked),
            .speech = {.text = "helpDragon5", .box = "Prefabs/GamePlay/HelpBox1Time"},
            .board = BoardAccess::SwapsOnly,
            .dimming = 0.7f,
            .frosted = true,
            .freezes = true,
            .waitsForBoard = waitsForBoard};
}

// Disco balls fill the bar, a tap on it starts the party twice, and the first party's swaps are made with time
// standing still.
Script HelpDragon() {
    // While the hand points at the dragon button, the board lies under a cover that takes no touch.
    // The words beside the dragon button stand where its presses put them.
    constexpr BoxPlace besideTheButton{{0.5f, 0}, {0.5f, 0}};
    Step firstPress = dragonStep(3, DragonLesson::StartsParty, "helpDragon4");
    firstPress.speech.place = besideTheButton;
    firstPress.board = BoardAccess::Closed;
    Step lastPress = dragonStep(0.5f, DragonLesson::StartsParty, "helpDragon4");
    lastPress.speech.place = besideTheButton;
    lastPress.before = playUntilTheBarIsFull;
    lastPress.board = BoardAccess::Closed;
    // The button is lifted again a second after the popup, and takes the press two seconds after that.
    lastPress.touchAfter = 3;
    Step secondDance =
        danceStep(1, true, {5, 3}, {5, 4}, {{4, 4}, {6, 4}}, {{4, 4}, {6, 4}, {5, 5}, {5, 2}, {6, 3}, {4, 3}});
    secondDance.speech.place = BoxPlace{{0.37f, 0.8f}, {0.37f, 0.8f}};
    secondDance.before = aSecondAfterTheSwap;
    Step firstDance =
        danceStep(4.2f, false, {2, 3}, {2, 4}, {{1, 4}, {3, 4}}, {{1, 4}, {3, 4}, {2, 5}, {3, 3}, {1, 3}, {2, 2}});
    firstDance.speech.place = BoxPlace{{0.37f, -1.7f}, {0.37f, -1.7f}};
    firstPress.stages = {{dragonStage, 3}};
    firstDance.stages = {{dragonStage, 4}};
    secondDance.stages = {{dragonStage, 5}};
    lastPress.stages = {{dragonStage, 7}};
    return {.name = "HelpDragon",
            // The quarter stays for the rest of the level, as the earlier game had it.
            .onStart =
                [](Tutorial&) {
                    dragonBar().resetDragonBar();
                    if (powerLessons().ballFill != discoLessonFill) powerLessons().ballFill = quarterFill;
                },
            .steps = {{.ask = ask::swipe({3, 1}, {4, 1}),
                       .hand = mirrored,
                       .lit = {{4, 0}, {4, 2}},
                       .locked = {{4, 0}, {4, 2}, {5, 1}, {3, 0}, {3, 2}, {2, 1}},
                       .litControls = {[]() -> Object& { return hud().dragon(); }},
                       .speech = {.text = "helpDragon2",
                                  .title = "helpDragon1",
                                  .picture = spritePicture("dragon-balloon"),
                                  .landscapeScale = 0.8f,
                                  .place = BoxPlace{.portrait = {0, 2.2f}, .landscape = {0.9f, 1.5f}}},
                       .stages = {{dragonStage, 1}}},
                      // The disco ball below, which the stripe's blast takes, stays under the dimmer.
                      {.ask = ask::tapFirst({1, 6}),
                       .hand = mirrored,
                       .locked = {{0, 6}, {2, 6}, {1, 5}, {1, 7}, {3, 6}},
                       .speech = {.text = "helpDragon3", .place = BoxPlace{{0.25f, -1.5f}, {0.25f, -1.5f}}},
                       .stages = {{dragonStage, 2}}},
                      // A second for the board, then two while a clear cover keeps the board from the player.
                      firstPress,
                      firstDance,
                      secondDance,
                      lastPress},
            // The last press leaves the counter where it stands.
            .finalStages = {{dragonStage, 8}},
            .fades = false};
}

const Attachables rows{
    attachableScript(HelpPowerTrigger, "HelpPowerTrigger.xml"),
    attachableScript(HelpPowerShuffle, "HelpPowerShuffle.xml"),
    attachableScript(HelpPowerHammer, "HelpPowerHammer.xml"),
    attachableScript(HelpPowerRainbow, "HelpPowerRainbow.xml"),
    attachableScript(HelpDragon, "HelpDragon.xml"),
};

}  // namespace
}  // namespace puffmere
