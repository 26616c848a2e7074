// The toolbar's powers, the dragon bar and the disco.
#include "board/flow/hud.h"
#include "board/flow/praise.h"
#include "board/input_gate.h"
#include "board/powers/disco.h"
#include "board/powers/dragon_bar.h"
#include "board/powers/dragon_particles.h"
#include "board/powers/power_lessons.h"
#include "board/powers/shop_roles.h"
#include "core/window_stack.h"
#include "tutorials/runner/tutorial.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

// The share of the dragon bar that HelpPowerOnFire pretends is filled.
constexpr float halfFull = 0.5f;
// Seconds that the two picked pieces stay in the spotlight after the second pick.
constexpr float exchangeTime = 1;
constexpr float partyLead = 1.5f;

// Its counter moves from 1 to 2 as the tutorial arms the power.
Script aimedPower(std::string_view name, int level, GameRewardType power, CellPos target, Speech speech, BoxPlace skip,
                  std::string_view stage) {
    // ask() arms the power and lets it act on the target alone, and only then calls onAsk. So the
    // counter reads 1 through the pause, 2 once the power is armed and 0 after the strike. Name
    // and stage are views that the script and its hook keep, so pass text that outlives the
    // tutorial, as literals do.
    return {.name = name,
            .level = level,
            .skippable = true,
            .steps = {{.pause = 1,
                       .ask = ask::aim(power, target),
                       .speech = std::move(speech),
                       .skip = skip,
                       .onAsk = [stage](Tutorial& tutorial) { tutorial.setStages({{stage, 2}}); },
                       .stages = {{stage, 1}}}},
            // The strike brings the hint back when it is over, and a skip when it disarms the power.
            .ending = {.restartsHint = false},
            .finalStages = {{stage, 0}}};
}

// The step before keeps its spotlight, so this has to clear it. The second wait keeps the closing
// explanation from coming up over moving pieces or over praise.
Routine watchExchange(Ref<Tutorial> tutorial) {
    co_await seconds(exchangeTime);
    tutorial->overlay().clear();
    co_await until([] { return inputGate().canBeSwiped() && !praise().satOnScreen; });
}

constexpr std::string_view swapStage = "helpPowerSwapStage";

// Press, pick, pick, then an explanation with an OK. A pause of 0 still waits for the board to
// rest; the last step gives none and so gets the usual one second. The third step lights {2, 2}
// again, so that both cells of the exchange are seen together.
Script HelpPowerSwap() {
    return {.name = "HelpPowerSwap",
            .level = 13,
            .steps = {{.pause = 1,
                       .ask = ask::press(GameRewardType::Swap),
                       .speech = {"helpPowerSwap5"},
                       .stages = {{swapStage, 1}}},
                      {.pause = 0, .ask = ask::pick({2, 2}), .speech = {"helpPowerSwap2"}, .stages = {{swapStage, 2}}},
                      {.pause = 0,
                       .ask = ask::pick({6, 6}),
                       .lit = {{2, 2}},
                       .speech = {"helpPowerSwap4"},
                       .keepsSpotlight = true,
                       .after = watchExchange,
                       .stages = {{swapStage, 3}}},
                      {.speech = {"helpPowerSwap3", "helpPowerSwapTitle", spritePicture("power-2")},
                       .okAfter = 1,
                       .stages = {{swapStage, 4}}}},
            .finalStages = {{swapStage, 0}}};
}

constexpr std::string_view discoStage = "helpNewDiscoStage";

// The six locked cells are all the other neighbours of {2, 3} and {3, 3}, so each of these two can
// only be swapped with the other. Two of the six are lit as well: they are shown, but cannot be
// moved.
Script helpNewDiscoMode() {
    const Step collect{.ask = ask::swipe({2, 3}, {3, 3}),
                       .lit = {{3, 2}, {3, 4}},
                       .locked = {{3, 2}, {3, 4}, {1, 3}, {2, 2}, {2, 4}, {4, 3}},
                       .speech = {"helpDragon2", "helpDragon1", spritePicture("dragon-balloon")},
                       .stages = {{discoStage, 1}}};
    // The counter goes 1, 3, 4 and ends on 6; this script never sets 2 or 5.
    Step press = dragonStep(3, DragonLesson::StartsParty, "helpDragon4");
    press.stages = {{discoStage, 3}};
    // The copy keeps the swipe, the lit cells and the locked ones. The same swap must therefore be
    // possible again after the party has started, or fitsBoard ends the script here. The speech is
    // replaced whole, so the title and picture of the first step are gone too.
    Step dance = collect;
    dance.stages = {{discoStage, 4}};
    dance.pause = 4.2f;
    dance.speech = {"helpDragon5"};
    // A tap would start a move that could never finish.
    dance.board = BoardAccess::SwapsOnly;
    dance.dimming = 0.7f;
    // The clock stops when the step is shown, not during its pause, and clearStep starts it again.
    dance.freezes = true;

    return {.name = "helpNewDiscoMode",
            .level = 9,
            .onStart =
                [](Tutorial&) {
                    // Emptied first, so that the lesson counts its balls from nothing.
                    dragonBar().resetDragonBar();
                    // Three balls fill the bar, for the whole of the level that teaches it.
                    powerLessons().ballFill = discoLessonFill;
                },
            .steps = {collect, press, dance},
            // It stays there for the rest of the level.
            .finalStages = {{discoStage, 6}}};
}

// The window is read once, right after the press that answered the step, so it must be the shop
// that this press opened. The wait ends when that window leaves the stack, however it was closed.
// The button is then given up, since it went with the shop.
Routine awaitFreeFill(Ref<Tutorial> tutorial) {
    const Ref<Object> shop = windows().PeekWindow();
    if (shop) tutorial->awaitButton(shop->get<DragonShop>().freeFillButton());
    co_await until([shop] { return !windows().contains(shop); });
    tutorial->awaitButton(nullptr);
}

// Nothing is awaited after the lead of 1.5 seconds: StartOnFire runs first, its result goes to
// start, and the bar is reset last.
Routine startParty(Ref<Tutorial>) {
    co_await seconds(partyLead);
    disco().start(disco().StartOnFire(false));
    dragonBar().resetDragonBar();
}

constexpr std::string_view onFireStage = "helpPowerOnFireStage";

// The first press opens the shop, and the second step comes only after awaitFreeFill has seen it
// close. That step's lesson is Nothing, because startParty brings the party on. None is different:
// it is what stands when no dragon step is asking.
Script HelpPowerOnFire() {
    Step shop = dragonStep(1, DragonLesson::OpensShop, "helpPowerOnFire2", awaitFreeFill);
    shop.stages = {{onFireStage, 1}};
    Step party = dragonStep(3, DragonLesson::Nothing, "helpPowerOnFire3", startParty);
    party.stages = {{onFireStage, 2}};
    return {.name = "HelpPowerOnFire",
            .level = 10,
            .onStart =
                [](Tutorial&) {
                    dragonBar().resetDragonBar();
                    // Only for show: the bar itself stays empty.
                    dragonBar().look().MoveBarParticle(halfFull);
                },
            .steps = {shop, party},
            .ending = {.delay = 0.5f},
            .finalStages = {{onFireStage, 0}}};
}

}  // namespace

// The tutorial does not answer a pointing step by itself, so the hook ties the answer to the
// dragon's press. The lesson is set when the step asks, after its pause, so a press during the
// pause is not yet under it.
Step dragonStep(float pause, DragonLesson lesson, std::string_view text, Interlude after) {
    return {.pause = pause,
            .ask = ask::point([]() -> Object& { return hud().dragon(); }),
            .speech = {text},
            .onAsk =
                [lesson](Tutorial& tutorial) {
                    powerLessons().dragon = lesson;
                    // clearStep runs this undo, so the lesson also goes when the tutorial ends
                    // with the step unanswered.
                    tutorial.untilAnswered([] { powerLessons().dragon = DragonLesson::None; });
                    tutorial.answerOn(powerLessons().dragonPressed);
                },
            .after = after};
}

// Listed by rising level, from 7 to 24.
std::vector<Script> powerScripts() {
    using enum GameRewardType;
    return {
        aimedPower("HelpPowerOpenGift", 7, Scissor, {5, 4}, {"txtHammerHelp2", "txtHammer", spritePicture("power-4")},
                   {{0, -3}, {0, -2.8f}}, "helpPowerOpenGiftStage"),
        helpNewDiscoMode(),
        HelpPowerOnFire(),
        HelpPowerSwap(),
        aimedPower("HelpPowerPlus", 20, Pluspower, {3, 4},
                   {"helpPowerPlus2", "helpPowerPlusTitle", spritePicture("power-6")}, {{0, -3}, {2.2f, -2}},
                   "helpPowerPlusStage"),
        aimedPower("HelpPowerWrap", 24, Wrap, {6, 4},
                   {"helpPowerWrap1", "helpPowerWrapTitle", spritePicture("power-1")}, {{0, -4}, {-1, -2.8f}},
                   "helpPowerWrapStage"),
    };
}

}  // namespace puffmere
