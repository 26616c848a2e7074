/*
 * Applies what the player brings to a level: trophy rewards, then a free power and the chosen
 * boosters. Each public routine tests its own flag and the supply of plain balloons, then sends
 * its rewards through `apply`, which hands them to the moves, the darts, the disco or
 * `generateBoostPower`. Trophy effects overlap, while chosen boosters run one after another.
 * `reserved_` keeps overlapping effects off each other's balloons, and `applying_` tells
 * `anyPending` that work goes on after a flag has been cleared.
 */
#include "board/powers/boosters.h"

#include "board/effects.h"
#include "board/flow/hud.h"
#include "board/flow/level_services.h"
#include "board/game_play.h"
#include "board/input_gate.h"
#include "board/matching/hint.h"
#include "board/matching/specials.h"
#include "board/model/grid.h"
#include "board/objectives/arcs.h"
#include "board/objectives/flight.h"
#include "board/objectives/moves.h"
#include "board/outcome.h"
#include "board/powers/booster_choice.h"
#include "board/powers/dart.h"
#include "board/powers/disco.h"
#include "board/powers/free_powers.h"
#include "board/powers/power_bar.h"
#include "board/sounds.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/lists.h"
#include "core/profile.h"
#include "core/window_stack.h"
#include "engine/render/sprite.h"
#include "layout/orientation_detector.h"
#include "services/review.h"

namespace puffmere {

namespace {

using enum GameRewardType;

// In the order in which they act. A trophy calls the plus booster by the plus power's id.
constexpr std::array boosterOrder{Movesplus, Bombstripe, Plusbomb, Dartboost, OnFire};
// The loop over this list counts only these kinds, so another kind among the trophy rewards would
// be passed over.
constexpr std::array trophyOrder{Movesplus, Bombstripe, Pluspower};

constexpr std::size_t fewestPlainBalloons = 5;
constexpr int boosterMoves = 3;
constexpr float beat = 0.5f;
constexpr float trophyGap = 0.2f;
constexpr float riseTime = 0.3f;
// Taken from the arc itself, so that the wait in `generateBoostPower` follows if the arc's time is
// changed.
constexpr float flightTime = arcs::SlerpTest2.timeToTravel;
constexpr float landingPause = 0.1f;
constexpr float admireTime = 1;
constexpr float discoBallTime = 1.7f;

// A balloon picked for conversion and what it is to become. Time passes before the conversion, so
// the cell has to be tested again by then.
struct NewSpecial {
    BlockManager* cell;
    PowerType type;
};

// Gives a reference to the shared choice, not a snapshot. A routine that waits and then reads on
// needs its own copy.
const BoosterChoice& choice() { return chosenBoosters; }

bool anyBoosterChosen() { return choice().freePower || !choice().powerDataToSend.empty(); }

// A level tournament has none.
bool anyTrophyReward() { return currentLevelTrack() != LevelTrack::Event && !choice().trophyPowerDataToSend.empty(); }

// The disco is played, not watched.
void holdPlayerFor(GameRewardType booster) {
    // Effects that only make specials leave `isPowerInUse` alone. For darts and the disco,
    // `DartHitPower` and `Disco::stopOnFire` clear it again.
    if (booster == Movesplus || booster == OnFire || booster == Dartboost) controller().isPowerInUse = true;
    if (booster != OnFire) inputGate().DisableGameInput();
}

// Two neighbours if there are any, so that the player can combine them.
CellList pairAmong(const CellList& candidates) {
    // Takes the first touching pair in list order. The caller has shuffled the list, so the same
    // corner of the board is not favoured.
    for (BlockManager* first : candidates) {
        for (BlockManager* second : candidates) {
            if (first->_AdjacentBlocks.contains(second)) return {first, second};
        }
    }
    // Needs at least two candidates, which `chooseSpecials` checks before it calls.
    return {candidates[0], candidates[1]};
}

// Gives two specials for `Bombstripe`, a stripe and a wrapper, and one arrow for any other
// booster. With too few balloons the result is empty rather than partial: a single balloon yields
// nothing for `Bombstripe`. The list comes by value because it is shuffled here.
std::vector<NewSpecial> chooseSpecials(GameRewardType booster, CellList listOfAvailable) {
    const bool makesTwo = booster == Bombstripe;
    if (listOfAvailable.size() < (makesTwo ? 2u : 1u)) return {};
    rng().shuffle(listOfAvailable);
    if (!makesTwo) return {{listOfAvailable.front(), PowerType::ArrowPower}};
    CellList finalTwo = pairAmong(listOfAvailable);
    rng().shuffle(finalTwo);
    return {{finalTwo[0], randomStripe()}, {finalTwo[1], PowerType::Wrapper}};
}

// Stripes and wrappers take the balloon's colour into the sprite name, so the cell must still have
// its `_Candy`. The arrow looks the same for each colour.
std::string spriteOf(const NewSpecial& special) {
    const std::string balloon = balloonSprite(special.cell->_Candy->colour);
    switch (special.type) {
        case PowerType::StripeVertical: return balloon + "_Stripe_Up";
        case PowerType::StripeHorizontal: return balloon + "_Stripe_Side";
        case PowerType::Wrapper: return balloon + "_Wrapper";
        default: return "ArrowPower";
    }
}

// Moves a picture only; the special itself is made by `generateBoostPower`. `riseTime` serves as
// both distance and duration, so the image rises 0.3 units in 0.3 seconds.
Routine flyIn(NewSpecial special, float fromX) {
    const Ref<Object> image = instantiate("Prefabs/GamePlay/BoostPower", gamePlay().object());
    image->get<Sprite>().setSprite(spriteOf(special));
    image->position.x = fromX;
    scaleTo(image, 1.f, riseTime);
    moveBy(image, {0, riseTime}, riseTime);
    co_await seconds(riseTime);
    flyInArc(*image, special.cell->worldPosition(), arcs::SlerpTest2);
    // The image goes 0.3 s + flight + 0.1 s after it appeared, which is the wait in
    // `generateBoostPower`, so picture and special change places together.
    image->destroy(flightTime + landingPause);
}

// The boosters are done: what else the start of a level has in store.
void showWhatIsDue() {
    // Opens at most one of the two: an available review reward takes precedence over the popup
    // queue.
    if (outcome().decided()) return;
    if (reviews().IsReviewRewardPopupAvailable(session().LevelNo)) {
        windows().open("Prefabs/UIScreeens/InGameReviewRewards");
    } else if (hud().comboPower().activeSelf()) {
        // Its tutorial ends only with a press of that button.
        levelServices().PopUPQueueProcess();
    }
}

}  // namespace

// The flags are cleared before the effects begin, so `applying_` has to cover the time until they
// end.
bool Boosters::anyPending() const {
    return applying_ || (shouldCallTrophyPowers && anyTrophyReward()) || (shouldCallBoostPowers && anyBoosterChosen());
}

// Trophy effects start 0.2 s apart but convert their balloons later, so a balloon already promised
// must not be offered to the next effect.
CellList Boosters::plainBalloons() const {
    return grid().cellsWhere(
        [this](BlockManager* cell) { return cell->holdsFreeBalloon() && !reserved_.contains(cell); });
}

// Has three early ways out. If the rewards have acted, nothing happens; if there are none, the
// flag is cleared and the orientation unlocked; if balloons are short, the flag stays set for a
// later call.
Routine Boosters::callUsedTrophyPowers() {
    if (!shouldCallTrophyPowers) co_return;
    if (!anyTrophyReward()) {
        shouldCallTrophyPowers = false;
        orientation().UnlockOrientation(true);
        co_return;
    }
    if (plainBalloons().size() < fewestPlainBalloons) co_return;

    // Cleared before the first wait, so that a second call during the show returns at once.
    shouldCallTrophyPowers = false;
    applying_ = true;
    const std::vector<GameRewardType> rewards = choice().trophyPowerDataToSend;
    if (contains(rewards, Movesplus)) controller().isPowerInUse = true;
    inputGate().DisableGameInput();
    const Ref<Object> trophy = instantiate("Prefabs/Popups/Trophy", object());
    PlayClip("Trophy_appear_1");
    co_await seconds(beat);

    PlayClip("Power_Display_Sound_2");
    std::vector<RoutineHandle> effects;
    for (const GameRewardType reward : trophyOrder) {
        for (auto units = std::ranges::count(rewards, reward); units > 0; --units) {
            // Started, not awaited, so the effects overlap. Two `Bombstripe` and one `Pluspower`
            // begin at 0, 0.2 and 0.4 s, and the trophy leaves at 0.6 s. The handles are kept to
            // find out when the last one has ended.
            effects.push_back(start(apply(reward, true)));
            if (reward != Movesplus) co_await seconds(trophyGap);
        }
    }
    PlayClip("Power_UpSide_Whoosh_Sound_1");
    co_await scaleTo(trophy, 0.f, beat).ease(Ease::InBack).thenDestroy();

    // Each effect ends by giving the input back, which must wait for the last of them.
    while (std::ranges::any_of(effects, &RoutineHandle::running)) {
        inputGate().DisableGameInput();
        co_await endOfFrame();
    }
    inputGate().EnableGameInput();
    orientation().UnlockOrientation(true);
    applying_ = false;
}

// With nothing chosen it still runs through, so that the flag is cleared, the orientation unlocked
// and the power bar's highlight started. With boosters but too few balloons it skips all that and
// goes straight to the wait at the end.
Routine Boosters::callUsedBoostPowers() {
    if (!shouldCallBoostPowers) co_return;
    if (!anyBoosterChosen() || plainBalloons().size() >= fewestPlainBalloons) {
        shouldCallBoostPowers = false;
        applying_ = true;
        // Covers each booster to its end except the disco, which `apply` merely starts;
        // `applying_` may therefore be false while the party is on.
        co_await inlined(applyChosenBoosters());
        applying_ = false;
        if (anyBoosterChosen() || anyTrophyReward()) hint().StartHint();
        // A disco lifts the lock when it ends.
        if (!disco().onFireOn) orientation().UnlockOrientation(true);
        powerBar().start(powerBar().callHighlightPowerOnStart());
    }
    // The popups must not open over the party, so its end is awaited here.
    co_await until([] { return !disco().onFireOn; });
    showWhatIsDue();
}

Routine Boosters::applyChosenBoosters() {
    // A copy: the choice is cleared and made anew while this waits.
    const BoosterChoice chosen = choice();  // NOLINT(performance-unnecessary-copy-initialization)
    // The free power is recorded before its animation, so it counts as applied while the gift box
    // is still opening.
    if (chosen.freePower) {
        appliedFreeBooster = chosen.freePower;
        co_await inlined(StartFreePowerAnimation(*chosen.freePower));
    }
    if (chosen.powerDataToSend.empty()) co_return;

    // Closes the input for the opening pause if at least one booster needs it. `OnFire` alone
    // leaves it open; together with `Bombstripe` it is closed.
    for (const GameRewardType booster : chosen.powerDataToSend) holdPlayerFor(booster);
    co_await seconds(beat);
    // The order comes from `boosterOrder`, not from the player. A choice of `Plusbomb`,
    // `Movesplus`, `Plusbomb` gives the moves first and then two separate arrows.
    for (const GameRewardType booster : boosterOrder) {
        for (auto units = std::ranges::count(chosen.powerDataToSend, booster); units > 0; --units) {
            // Recorded before `apply`, and so even if that returns early because the level has
            // been decided.
            appliedBoosters.push_back(booster);
            co_await inlined(apply(booster, false));
        }
    }
}

// The gift box opens after 0.5 s and the power acts after 1 s, or after 2.7 s for `OnFire`, whose
// ball is shown for another 1.7 s.
Routine Boosters::StartFreePowerAnimation(GameRewardType FreePower) {
    holdPlayerFor(FreePower);
    co_await seconds(beat);
    openGiftBox();
    co_await seconds(beat);
    if (FreePower == OnFire) {
        spawnEffect("Effects/Powers/FreeDiscoBall", {0, 0, flightDepth});
        co_await seconds(discoBallTime);
    }
    co_await inlined(apply(FreePower, true));
}

Routine Boosters::apply(GameRewardType booster, bool fromGift) {
    // Darts may have won the level.
    if (outcome().decided() || outcome().askedOnce) co_return;
    // Needed again for each booster, because the one before it may have given the input back when
    // it ended.
    holdPlayerFor(booster);
    switch (booster) {
        case Movesplus: co_await inlined(moves().MoveIncrease(boosterMoves, false)); break;
        case Dartboost: co_await inlined(DartHitPower(false)); break;
        // Runs on the disco's own record and is not awaited, as the caller would otherwise be held
        // up until a running disco had ended. `OnFire` comes last in `boosterOrder`, so no other
        // kind follows it.
        case OnFire: disco().start(disco().StartOnFire(true)); break;
        default: co_await inlined(generateBoostPower(booster, fromGift));
    }
}

// Works in two phases: it picks and reserves the balloons, then waits and converts them. The input
// is given back at the end even if no balloon was found, since `apply` has closed it.
Routine Boosters::generateBoostPower(GameRewardType booster, bool fromGift) {
    const std::vector<NewSpecial> made = chooseSpecials(booster, plainBalloons());
    if (!made.empty()) {
        float fromX = made.size() > 1 ? -0.25f : 0;
        for (const NewSpecial& special : made) {
            reserved_.push_back(special.cell);
            // The exchange flips the side after each use: two images start at -0.25 and 0.25, a
            // single one at 0.
            if (fromGift) start(flyIn(special, std::exchange(fromX, -fromX)));
        }
        co_await seconds(fromGift ? riseTime + flightTime + landingPause : beat);

        for (const NewSpecial& special : made) {
            reserved_.remove(special.cell);
            // The balloon may have gone during the wait. Its special is then dropped, not moved
            // elsewhere, and the cell has already left `reserved_`.
            if (!special.cell->holdsFreeBalloon()) continue;
            specials().start(specials().AddPowerEffectToCandy(special.cell, special.type,
                                                              {.generatedByMove = true, .onFireEffect = true}));
        }
        PlayClip("StripePowerGenerateClip");
        co_await seconds(admireTime);
    }
    inputGate().EnableGameInput();
}

}  // namespace puffmere
