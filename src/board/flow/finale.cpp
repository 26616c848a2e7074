#include "board/flow/finale.h"

#include "board/effects.h"
#include "board/flow/hud.h"
#include "board/flow/jingle.h"
#include "board/flow/level_character.h"
#include "board/flow/level_services.h"
#include "board/flow/praise.h"
#include "board/flow/victory.h"
#include "board/hazards/boss.h"
#include "board/input/level_result.h"
#include "board/input_gate.h"
#include "board/matching/specials.h"
#include "board/model/grid.h"
#include "board/model/piece_pool.h"
#include "board/objectives/moves.h"
#include "board/objectives/score.h"
#include "board/outcome.h"
#include "board/powers/disco.h"
#include "board/powers/trigger.h"
#include "board/sounds.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "core/sound_switches.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "engine/core/arithmetic.h"
#include "engine/render/text.h"
#include "level/level_document.h"
#include "locale/locale_manager.h"

namespace puffmere {

struct Finale::Conversion {
    BlockManager* cell = nullptr;
    PowerType special = PowerType::StripeVertical;
};

namespace {

constexpr std::array finaleSpecials{PowerType::StripeVertical, PowerType::StripeHorizontal, PowerType::Wrapper};

constexpr float firstConversionTime = 0.2f;
constexpr float streakTime = 0.35f;
constexpr float streakDepth = -11;
constexpr float bobHeight = 8;
constexpr float skipTextAboveBanner = 100;
// The counter swells as each move left is counted down.
constexpr float countDownSwell = 1.5f;
// The banner bounces in from a smaller size and shrinks back as it goes.
constexpr float bannerFrom = 0.3f;
constexpr Ease bannerEase = Ease::OutBounce;

bool skipped() { return outcome().skipedLevelCompleteProcess; }

bool countsMoves() { return level().general.mode == LevelMode::Moves; }

// What a special is expected to score when it is not waited for.
int estimatedScore(PowerType special) {
    if (special == PowerType::Wrapper) return 450;
    return 25 * (special == PowerType::StripeVertical ? grid().TotalRowCount : grid().TotalColumnCount) + 125;
}

// These players get their first episode without the banner.
bool bannerIsUnwelcome() {
    const Locales language = localeManager().currentLocale();
    return (language == Locales::JA || language == Locales::KO) && session().LevelNo <= Constants::TotalLevelsInEpisode;
}

// The very first level has not shown enough of the specials for them to be a reward.
bool makesSpecials() { return session().LevelNo > 1 || currentLevelTrack() != LevelTrack::Normal; }

// Also under a wire or a web.
bool mayBecomeSpecial(const BlockManager* cell) {
    return cell->holds(PieceKind::Plain) && codes::matchable.contains(cell->_BlockType);
}

Vec3 atMovesCounter() { return {Vec2(hud().movesLabel().worldPosition()), streakDepth}; }

void countDown(int left) {
    hud().showMoves(left);
    Object& label = hud().movesLabel();
    stopTweens(label);
    label.scale = Vec2(1);
    scaleTo(label, countDownSwell, 0.2f).ease(Ease::Linear);
}

void sendStreak(const BlockManager& cell) {
    spawnEffect("Effects/Sparkle", atMovesCounter());
    Object& streak = spawnEffect("Effects/FinaleStreak", atMovesCounter(), {}, 1);
    moveTo(streak, Vec2(cell.worldPosition()), streakTime).world().ease(Ease::Linear);
}

}  // namespace

void Finale::onBoardBuilt() { start(makeLetters()); }

// The words that the level's end shows, one a frame, at every size at which they show: made ahead of the busy frames
// that first show them.
Routine Finale::makeLetters() {
    hud().movesLabel().get<Text>().makeLetters(1, countDownSwell, "0123456789");
    if (!bannerIsUnwelcome()) {
        co_await nextFrame();
        Object& merry = instantiate("Prefabs/GamePlay/MerryChristmas", hud().stage());
        const Span grown = easedSpan(bannerEase, bannerFrom, 1);
        for (const Ref<Text>& text : merry.all<Text>()) text->makeLetters(grown.least, grown.most);
        merry.destroy();
    }
    co_await nextFrame();
    makeVictoryLetters();
    co_await nextFrame();
    Object& skip = instantiate("Prefabs/GamePlay/TapToSkip", controller().UICanvas);
    for (const Ref<Text>& text : skip.all<Text>()) text->makeLetters();
    skip.destroy();
}

bool Finale::beginIfWon() {
    LevelOutcome& state = outcome();
    if (!state.gameComplete || state.askedOnce || state.gameOver || state.levelResultCalled) return false;
    state.askedOnce = true;
    inputGate().DisableGameInput();
    moves().stopTimer();
    start(LevelFinale());
    return true;
}

// The skip sheet lies on the interface's canvas, where it would outlive a level that is left early and skip the next.
void Finale::onDestroy() {
    if (SkipTap) SkipTap->destroy();
}

int Finale::finalScore() const { return skipped() ? levelScoreIfSkip : score().levelScore; }

int Finale::finalStars() const {
    const auto reached = std::ranges::count_if(level().general.starTarget, [&](int at) { return finalScore() >= at; });
    return std::max(score().starsInLevel, static_cast<int>(reached));
}

Routine Finale::LevelFinale() {
    // It closes the touch gate, which would leave a pause that has only just opened without a way out.
    co_await until([] { return !boss().joker && windows().empty(); });
    hud().slide(HudPart::Powers, Slide::Out);
    hud().slide(HudPart::Pause, Slide::Out);
    inputGate().DisableGameInput();
    controller().isGamePaused = true;
    piecePool().resetGarbage();
    co_await inlined(bobObjectives());

    if (countsMoves()) score().AddScore(movesBonus(moves().moveCounter));
    touchGate().DisableTouch();
    co_await until([] { return !praise().satOnScreen; });
    if (moves().moveCounter != 0 || isPowerFound()) co_await inlined(celebrate());

    sounds().stopBackgroundMusic();
    disco().stopOnFireInBetween();
    inputGate().DisableGameInput();
    hud().setLowMovesWarning(false);
    if (countsMoves()) co_await inlined(convertMoves());
    if (!skipped()) co_await inlined(fireSpecials());

    if (SkipTap) SkipTap->destroy();
    if (skipped()) {
        inputGate().leaveSkippedFinale();
    } else {
        levelCharacter().StopLoop();
        co_await VictoryAnim();
        hud().slide(HudPart::Counters, Slide::Out);
        hud().slide(HudPart::Character, Slide::Out);
    }
    outcome().levelFinaleComplete = true;
    outcome().gameOver = outcome().gameComplete = false;
    levelResult().CallLevelResult();
}

// Every second row starts late, so that they bob in turn.
Routine Finale::bobObjectives() {
    int counter = 0;
    for (const Ref<Object>& row : hud().objectiveRows()) {
        if (++counter % 2 == 0) co_await seconds(0.3f);
        moveYTo(row, row->position.y - bobHeight, 1).ease(Ease::InOutQuad).pingPong();
    }
}

Routine Finale::celebrate() {
    const Ref<Object> merry =
        bannerIsUnwelcome() ? nullptr : &instantiate("Prefabs/GamePlay/MerryChristmas", hud().stage());
    if (merry) {
        fadeTo(merry, bannerFrom, 0.6f).reversed().ease(Ease::Linear);
        scaleTo(merry, bannerFrom, 0.6f).reversed().ease(bannerEase);
    }
    PlayClip("satisfaction1");
    co_await seconds(0.1f);
    PlayClip("merryChristmas");
    co_await seconds(0.3f);
    if (!merry) co_return;

    spawnEffect("Effects/Confetti", {0, 0, streakDepth}, {}, 2.5f);
    co_await seconds(1.1f);
    fadeTo(merry, 0, 0.2f).ease(Ease::Linear);
    scaleTo(merry, bannerFrom, 0.2f).ease(Ease::Linear);
    co_await seconds(0.3f);
    merry->destroy();
}

// Each move left takes a balloon of its own, so with too few balloons the rest of the moves are dropped.
std::vector<Finale::Conversion> Finale::planConversions() {
    CellList totalBlocks = grid().cellsWhere(mayBecomeSpecial);
    rng().shuffle(totalBlocks);
    moves().moveCounter = std::clamp(moves().moveCounter, 0, static_cast<int>(totalBlocks.size()));
    moveCounterStarTournament = moves().moveCounter;
    totalBlocks.resize(static_cast<std::size_t>(moves().moveCounter));

    std::vector<Conversion> conversions;
    levelScoreIfSkip = score().levelScore;
    for (BlockManager* cell : totalBlocks) {
        conversions.push_back({cell, rng().pick(finaleSpecials)});
        levelScoreIfSkip = saturatingAdd(levelScoreIfSkip, estimatedScore(conversions.back().special));
    }
    return conversions;
}

Routine Finale::convertMoves() {
    const std::vector<Conversion> conversions = planConversions();
    const int count = moves().moveCounter;
    hud().showMoves(count);
    spawnEffect("Effects/Blast", atMovesCounter());
    SkipTap = windows().SpawnPrefabFromResources("Prefabs/GamePlay/TapToSkip");
    if (SkipTap && hud().isRaisedForBanner()) SkipTap->child("Foot").position.y += skipTextAboveBanner;
    co_await seconds(0.5f);
    if (skipped()) co_return;

    levelCharacter().playAudio(Reaction::LoopAnimationClap);
    int left = count;
    for (const Conversion& conversion : conversions) {
        // The pace quickens towards the last move.
        const float timeDelay = firstConversionTime * static_cast<float>(left) / static_cast<float>(count);
        countDown(--left);
        if (!makesSpecials()) continue;
        sendStreak(*conversion.cell);
        co_await seconds(timeDelay);
        specials().powerGenerated = false;
        specials().start(
            specials().AddPowerEffectToCandy(conversion.cell, conversion.special, {.generatedByMove = true}));
        if (skipped()) co_return;
    }
    co_await seconds(0.2f);
    stopTweens(hud().movesLabel());
    hud().movesLabel().scale = Vec2(1);
}

Routine Finale::fireSpecials() {
    levelCharacter().StopLoop();
    levelCharacter().playAudio(Reaction::LoopAnimationJump);
    playJingle("levelCompleteStart");
    start(startLevelCompleteLoop());
    co_await TriggerAllPower(false);
}

Routine Finale::startLevelCompleteLoop() {
    co_await seconds(3);
    if (!skipped() && sounds().isMusicEnabled()) instantiate("Prefabs/GamePlay/levelCompleteLoop", object());
}

}  // namespace puffmere
