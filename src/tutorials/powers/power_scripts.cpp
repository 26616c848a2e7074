// The toolbar's powers, the dragon bar and the disco.
#include "app/core/window_stack.h"
#include "board/flow/hud.h"
#include "board/flow/praise.h"
#include "board/input_gate.h"
#include "board/powers/disco.h"
#include "board/powers/dragon_bar.h"
#include "board/powers/dragon_particles.h"
#include "board/powers/power_lessons.h"
#include "board/powers/shop_roles.h"
#include "tutorials/runner/tutorial.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

constexpr float halfFull = 0.5f;
constexpr float exchangeTime = 1;
constexpr float partyLead = 1.5f;

Script aimedPower(std::string_view name, int level, GameRewardType power, CellPos target, Speech speech) {
    return {.name = name,
            .level = level,
            .skippable = true,
            .steps = {{.pause = 1, .ask = ask::aim(power, target), .speech = std::move(speech)}},
            // The strike brings the hint back when it is over, and a skip when it disarms the power.
            .ending = {.restartsHint = false}};
}

Routine watchExchange(Ref<Tutorial> tutorial) {
    co_await seconds(exchangeTime);
    tutorial->overlay().clear();
    co_await until([] { return inputGate().canBeSwiped() && !praise().satOnScreen; });
}

Script HelpPowerSwap() {
    return {.name = "HelpPowerSwap",
            .level = 13,
            .steps = {{.pause = 1, .ask = ask::press(GameRewardType::Swap), .speech = {"helpPowerSwap5"}},
                      {.pause = 0, .ask = ask::pick({2, 2}), .speech = {"helpPowerSwap2"}},
                      {.pause = 0,
                       .ask = ask::pick({6, 6}),
                       .lit = {{2, 2}},
                       .speech = {"helpPowerSwap4"},
                       .keepsSpotlight = true,
                       .after = watchExchange},
                      {.speech = {"helpPowerSwap3", "helpPowerSwapTitle", spritePicture("power-2")}, .okAfter = 1}}};
}

Script helpNewDiscoMode() {
    const Step collect{.ask = ask::swipe({2, 3}, {3, 3}),
                       .lit = {{3, 2}, {3, 4}},
                       .locked = {{3, 2}, {3, 4}, {1, 3}, {2, 2}, {2, 4}, {4, 3}},
                       .speech = {"helpDragon2", "helpDragon1", spritePicture("dragon-balloon")}};
    Step dance = collect;
    dance.pause = 4.2f;
    dance.speech = {"helpDragon5"};
    // A tap would start a move that could never finish.
    dance.board = BoardAccess::SwapsOnly;
    dance.dimming = 0.7f;
    dance.freezes = true;

    return {.name = "helpNewDiscoMode",
            .level = 9,
            .onStart =
                [](Tutorial&) {
                    dragonBar().resetDragonBar();
                    // Three balls fill the bar, for the whole of the level that teaches it.
                    powerLessons().ballFill = discoLessonFill;
                },
            .steps = {collect, dragonStep(3, DragonLesson::StartsParty, "helpDragon4"), dance}};
}

Routine awaitFreeFill(Ref<Tutorial> tutorial) {
    const Ref<Object> shop = windows().PeekWindow();
    if (shop) tutorial->awaitButton(shop->get<DragonShop>().freeFillButton());
    co_await until([shop] { return !windows().contains(shop); });
    tutorial->awaitButton(nullptr);
}

Routine startParty(Ref<Tutorial>) {
    co_await seconds(partyLead);
    disco().start(disco().StartOnFire(false));
    dragonBar().resetDragonBar();
}

Script HelpPowerOnFire() {
    return {.name = "HelpPowerOnFire",
            .level = 10,
            .onStart =
                [](Tutorial&) {
                    dragonBar().resetDragonBar();
                    // Only for show: the bar itself stays empty.
                    dragonBar().look().MoveBarParticle(halfFull);
                },
            .steps = {dragonStep(1, DragonLesson::OpensShop, "helpPowerOnFire2", awaitFreeFill),
                      dragonStep(3, DragonLesson::Nothing, "helpPowerOnFire3", startParty)},
            .ending = {.delay = 0.5f}};
}

}  // namespace

Step dragonStep(float pause, DragonLesson lesson, std::string_view text, Interlude after) {
    return {.pause = pause,
            .ask = ask::point([]() -> Object& { return hud().dragon(); }),
            .speech = {text},
            .onAsk =
                [lesson](Tutorial& tutorial) {
                    powerLessons().dragon = lesson;
                    tutorial.untilAnswered([] { powerLessons().dragon = DragonLesson::None; });
                    tutorial.answerOn(powerLessons().dragonPressed);
                },
            .after = after};
}

std::vector<Script> powerScripts() {
    using enum GameRewardType;
    return {
        aimedPower("HelpPowerOpenGift", 7, Scissor, {5, 4}, {"txtHammerHelp2", "txtHammer", spritePicture("power-4")}),
        helpNewDiscoMode(),
        HelpPowerOnFire(),
        HelpPowerSwap(),
        aimedPower("HelpPowerPlus", 20, Pluspower, {3, 4},
                   {"helpPowerPlus2", "helpPowerPlusTitle", spritePicture("power-6")}),
        aimedPower("HelpPowerWrap", 24, Wrap, {6, 4},
                   {"helpPowerWrap1", "helpPowerWrapTitle", spritePicture("power-1")}),
    };
}

}  // namespace puffmere
