/*
 * Runs the end of an action as one sequence. afterMove settles the action's score and, for a
 * counted move, lets letWorldAct spend the move and give hazards, creatures and newcomers their
 * turns one after another. Then either the finale begins or the player gets the board back. The
 * steps share the level's outcome: lose can decide it midway, and several later steps look at it
 * before they act. worldActing_ is up during a counted move's turns, so that an uncounted action
 * ending meanwhile leaves the hand-back to that move.
 */
#include "board/flow/end_of_move.h"

#include "board/creatures/bubble_fish.h"
#include "board/creatures/bugs.h"
#include "board/creatures/candy_bags.h"
#include "board/creatures/conveyor_schedule.h"
#include "board/creatures/jumpers.h"
#include "board/creatures/newcomers.h"
#include "board/creatures/robots.h"
#include "board/creatures/spiders.h"
#include "board/creatures/walkers.h"
#include "board/destruction/cell_damage.h"
#include "board/destruction/destruction.h"
#include "board/events.h"
#include "board/flow/finale.h"
#include "board/flow/hud.h"
#include "board/flow/praise.h"
#include "board/hazards/boss.h"
#include "board/hazards/countdowns.h"
#include "board/hazards/shell_generators.h"
#include "board/hazards/spreading_jam.h"
#include "board/hazards/sucker.h"
#include "board/help_state.h"
#include "board/input/level_result.h"
#include "board/input_gate.h"
#include "board/matching/butterflies.h"
#include "board/matching/hint.h"
#include "board/matching/specials.h"
#include "board/model/cascade.h"
#include "board/model/piece.h"
#include "board/model/piece_lists.h"
#include "board/model/top_schedule.h"
#include "board/move_state.h"
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/powers/boosters.h"
#include "board/powers/free_powers.h"
#include "board/powers/power_bar.h"
#include "board/setup/level_colours.h"
#include "board/work_lists.h"
#include "core/constants.h"
#include "core/profile.h"
#include "core/touch_gate.h"
#include "layout/orientation_detector.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr int spiderBonus = 5000;
constexpr int sixLayerBonus = 1000;
constexpr int cloudBonus = 750;

constexpr int movesToSuggestPowers = 10;
constexpr int movesToWarn = 5;
constexpr float plusPowerPause = 2;
// Its boosters do not wait for its tutorial.
constexpr int earlyBoostersLevel = 184;

// Several hits on one cell in one action are worth their square.
void scoreRepeatedHits(CellList& hits, int points) {
    // The count runs over the whole list, while this one makes sure that a cell scores only at its
    // first appearance. A cell listed three times at 750 points gives 3 * 3 * 750 = 6750, not
    // three times that.
    CellList scored;
    for (BlockManager* cell : hits) {
        const std::int64_t times = std::ranges::count(hits, cell);
        if (scored.add(cell)) score().AddScore(times * times * points);
    }
    hits.clear();
}

void scoreBonuses() {
    const int killed = std::exchange(destruction().spiderKilledInSingleMove, 0);
    // One spider gives 5000, two give 15000 and three give 20000: from the second on, one extra
    // bonus is added.
    if (killed > 0) score().AddScore(std::int64_t{spiderBonus} * (killed == 1 ? 1 : killed + 1));
    scoreRepeatedHits(cellDamage().sixLayerDowngraded, sixLayerBonus);
    scoreRepeatedHits(cellDamage().cloudLayerDowngraded, cloudBonus);
}

void resetButterflies() {
    PieceList& butterflies = pieceLists().rainbowList;
    // Pieces may have gone or changed their kind since they were listed. They must leave first, as
    // the loop below dereferences every entry.
    std::erase_if(butterflies, [](const Ref<Piece>& piece) { return !piece || piece->kind != PieceKind::Butterfly; });
    for (const Ref<Piece>& butterfly : butterflies) butterfly->setSprite(neutralButterflySprite);
}

// A teddy that has been given a colour keeps it from now on.
void settleTeddies() {
    for (const Ref<Piece>& teddy : pieceLists().objAList) {
        if (teddy->family != Family::Teddy) teddy->values.doneChange = true;
    }
}

Routine letHazardsAct() {
    countdowns().CheckForBomb();
    co_await countdowns().checkForTNT();
    if (spreadingJam().infectBlockWithSpreadJam) co_await spreadingJam().InfectBlocks();
    sucker().SuckingObjectProcess();
}

Routine flyBugs(BugKinds kinds) {
    co_await bugs().MoveBug(kinds);
    bugs().MoveBugWings(kinds);
}

// The hoppers stay put once the level is decided, which may happen between any two of them.
Routine letCreaturesMove() {
    const CreatureSettings& creatures = level().creatures;
    if (isDue(walkers().rockInterval, moves().made())) co_await walkers().MoveRock();
    if (pieceLists().monsterOnBoard) co_await walkers().MoveMonster();

    bugs().healUnhit();
    // Both kinds fly in one call when the level has both, so MoveBug must not be called once for
    // each.
    const bool angels = creatures.posBugInterval != 0, devils = creatures.negBugInterval != 0;
    if ((angels || devils) && !outcome().decided())
        co_await inlined(flyBugs(!devils ? BugKinds::Angels : angels ? BugKinds::Both : BugKinds::Devils));
    // Clearing the flag as it is read makes this flight happen once. Unlike the flight above, it
    // does not ask whether the level is decided.
    if (std::exchange(help().moveBugFromHelp, false)) co_await inlined(flyBugs(BugKinds::Devils));

    if (creatures.spiderInterval != 0 && !outcome().decided()) co_await spiders().MoveSpider();
    if (!level().pieceValues.BeetleCountList.empty() && !outcome().decided()) co_await jumpers().MoveJumper();
    co_await inlined(newcomers().letSpiderArrive());
    if (creatures.bubbleFishInterval != 0 && !outcome().decided()) co_await bubbleFish().MoveBubbleFish();
}

Routine letOthersArrive() {
    co_await inlined(newcomers().letRobotsArrive());
    // Cells that are on the work list by now are settled before the bubble fish arrive.
    if (!work().affectedBlockTemp.empty()) co_await inlined(settleBoard());
    co_await inlined(newcomers().letBubbleFishArrive());
    co_await inlined(shellGenerators().takeTurn());
}

// Asked for each kind of booster in its turn. Rotation waits while they act.
bool boostersMayAct(bool pending) {
    // Tested first, so that the orientation is left alone when no booster waits.
    if (!pending) return false;
    if (help().helpLevel) return session().LevelNo == earlyBoostersLevel;
    orientation().LockOrientation(false);
    return true;
}

}  // namespace

Routine EndOfMove::afterMove(bool countMove, bool affected) {
    boss().reactToAction();
    moveState().closeAction();
    score().specialScoreMultiplier = 1;
    const float praiseDraw = rng().range(1.f, 10.f);
    scoreBonuses();
    if (countMove || affected) resetButterflies();

    if (countMove) {
        co_await inlined(letWorldAct());
    } else if (worldActing_) {
        // Something landed in the middle of another move's ending, which will do the handing back.
        co_return;
    }

    // beginIfWon sets askedOnce when it starts the finale. The second test is for an action that
    // ends while a finale is already running: beginIfWon then returns false, yet the board must
    // not be handed back.
    const bool playsOn = !finale().beginIfWon() && !outcome().askedOnce;
    if (playsOn) co_await inlined(handBack());
    // Read before endMove, because a move that begins during the waits in offerHelp could change
    // the count before it is praised.
    const int cascadeSteps = moveState().continuesMatches;
    levelColours().advanceWindow(moves().made());
    // The input is open, so the next move may begin during any wait after this.
    moveState().endMove();

    if (playsOn) co_await inlined(offerHelp());
    praise().praiseCascade(cascadeSteps, praiseDraw);
}

Routine EndOfMove::letWorldAct() {
    // There must be no early return between here and the end of the routine. With the flag left
    // up, every later uncounted action would stop in afterMove and never hand the board back.
    worldActing_ = true;
    co_await robots().checkForMovingObject();
    co_await robots().MoveMovingObject();
    co_await candyBags().checkForCandyBag();
    co_await candyBags().MoveCandyBag();

    // Running out of moves in here does not end the sequence. The steps that must not run on a
    // decided level ask for that themselves.
    co_await inlined(spendMove());
    settleTeddies();
    levelColours().drawPartyColour();

    co_await inlined(letHazardsAct());
    co_await inlined(letCreaturesMove());
    co_await inlined(letOthersArrive());
    if (level().conveyors.mode == ConveyorMode::AfterMoves) co_await inlined(conveyorSchedule().takeTurn());

    boardEvents().demonstrationDue.raise();
    topSchedule().queueDueEntries();
    topSchedule().queueCandyBags();
    co_await inlined(boss().takeTurn());
    worldActing_ = false;
}

Routine EndOfMove::spendMove() {
    // Raised in every mode and before the counter falls, so a listener still sees the old number
    // of moves.
    boardEvents().moveCounted.raise();
    if (level().general.mode != LevelMode::Moves) co_return;
    moves().reduceMoveCounter();
    const int left = moves().moveCounter;
    if (left <= 0) lose();
    if (outcome().decided()) co_return;

    // Equality rather than a range, so that the suggestion and the warning come when the counter
    // arrives at 10 and at 5, and not again on each move below.
    if (left == movesToSuggestPowers) powerBar().StartHighlightingPower();
    if (left == movesToWarn) {
        hud().setLowMovesWarning(true);
        co_await inlined(praise().warnOfFiveMoves());
    }
}

void EndOfMove::lose(LevelFailedCase why) {
    LevelOutcome& state = outcome();
    if (state.levelResultCalled || state.gameComplete || state.askedOnce) return;
    // Nothing is shown here for a win. The flag is enough, since beginIfWon looks at it later in
    // afterMove and starts the finale.
    if (!objectives().anyPending()) {
        state.gameComplete = true;
        return;
    }
    // Both fields are set before the result is called, so that it finds the loss and its cause in
    // place.
    state.gameOver = true;
    state.levelFailedCase = why;
    levelResult().CallLevelResult();
}

Routine EndOfMove::handBack() {
    inputGate().EnableGameInput();
    touchGate().EnableTouch();
    if (boostersMayAct(boosters().shouldCallTrophyPowers)) co_await boosters().callUsedTrophyPowers();
    // Asked only after the trophy powers have finished, so it goes by the state they leave behind.
    if (boostersMayAct(boosters().shouldCallBoostPowers)) co_await boosters().callUsedBoostPowers();
}

Routine EndOfMove::offerHelp() {
    if (std::exchange(specials().plusPowerGenerated, false)) co_await seconds(plusPowerPause);
    hint().StartHint();
    // The help test stands first, so that a help level does not use up the flag, which is good for
    // one time only.
    if (!help().helpLevel && std::exchange(EnableWatchVideoPopup, false)) freePowers().EnableVideoButtonOnPowers();
}

}  // namespace puffmere
