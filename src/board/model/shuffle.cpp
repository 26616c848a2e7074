#include "board/model/shuffle.h"

#include "board/effects.h"
#include "board/flow/end_of_move.h"
#include "board/flow/praise.h"
#include "board/game_process.h"
#include "board/input/level_result.h"
#include "board/input_gate.h"
#include "board/matching/hint.h"
#include "board/matching/resolution.h"
#include "board/model/deal.h"
#include "board/model/grid.h"
#include "board/model/movement.h"
#include "board/model/teleports.h"
#include "board/outcome.h"
#include "board/sounds.h"
#include "board/work_lists.h"
#include "core/touch_gate.h"
#include "locale/locale_manager.h"
#include "locale/locale_text.h"

namespace puffmere {
namespace {

constexpr float bannerGrowTime = 0.8f;
constexpr float bannerPause = 0.5f;
constexpr float bannerShrinkTime = 0.3f;
constexpr float gatherTime = 1;
constexpr float turnTime = 2.5f;
// Pieces are drawn in one a frame, and a small board waits as if it had this many.
constexpr std::size_t leastWhirlFrames = 81;
constexpr float whirlTime = 1.25f;
constexpr float whirlTimePerFrame = 0.01f;
constexpr std::size_t dealtPerFrame = 5;
// The grid is centred on the board's origin.
constexpr Vec2 boardCenterPoint{0};

void putOnTurntable(Piece& piece) {
    Object& holder = Object::create("tempRoot", gameProcess()._CandyRoot);
    piece.object().setParent(holder, Keep::Local);
    rotateBy(holder, -360, turnTime).ease(Ease::Linear);
}

void takeOffTurntable(Piece& piece) {
    Object& holder = *piece.object().parent();
    piece.object().setParent(gameProcess()._CandyRoot, Keep::Local);
    holder.destroy();
}

void send(const DealtPiece& dealt) {
    movement().MoveObjectToPosition(dealt.piece, dealt.cell, BlockMoveTime);
    work().affectedBlockTemp.add(dealt.cell);
}

}  // namespace

// The shuffle runs as a routine of this record's own: stopping the hint, which asked for it, must not stop it half way.
Routine BoardShuffle::ShuffleBoard(bool PowerUsed) {
    if (!std::exchange(shuffling, true)) co_await start(run(PowerUsed));
}

Routine BoardShuffle::run(bool PowerUsed) {
    hint().StopHint();
    co_await until([] { return inputGate().canBeSwiped() && !outcome().decided() && !praise().satOnScreen; });
    inputGate().DisableGameInput();
    co_await inlined(announce(PowerUsed));
    co_await until([] { return !outcome().decided(); });

    if (const std::optional<Deal> deal = dealAgain(grid().cellsWhere(&BlockManager::holdsFreeBalloon))) {
        teleports().teleportMaskVisibility(false);
        co_await inlined(whirl(*deal));
        co_await inlined(dealOut(*deal));
        teleports().teleportMaskVisibility(true);
        co_await seconds(BlockMoveTime);
        co_await resolution().CheckMatchingAutoUpdatedBlocks(true, false);
    } else {
        outcome().gameOver = true;
        outcome().levelFailedCase = LevelFailedCase::NoShuffle;
        levelResult().CallLevelResult();
    }

    std::exchange(shuffleTxt, nullptr)->destroy();
    shuffling = false;
    // Lines left by the deal can meet the last objective, and it is the end of a move that starts the finale.
    if (outcome().gameComplete) {
        if (!outcome().askedOnce) co_await endOfMove().afterMove(false, true);
        co_return;
    }
    inputGate().EnableGameInput();
    touchGate().EnableTouch();
    hint().StartHint();
}

Routine BoardShuffle::announce(bool PowerUsed) {
    shuffleTxt =
        instantiate(PowerUsed ? "Prefabs/GamePlay/shufflingBoard" : "Prefabs/GamePlay/noPossibleMove", object());
    // Other languages than English take two lines, the first of two words.
    if (!PowerUsed && localeManager().currentLocale() != Locales::EN) {
        shuffleTxt->child("text").get<LocaleText>().SetLocaleStringWithWrap(
            WrapBySpace(GetLocaleString("txt_noPossibleMoves"), 2));
    }
    scaleTo(shuffleTxt, 0.f, bannerGrowTime).reversed().ease(Ease::OutElastic);
    co_await seconds(bannerPause);
    PlayClip("objectiveInst");
    co_await seconds(bannerPause);
    scaleTo(shuffleTxt, 0.f, bannerShrinkTime).ease(Ease::InSine);
    co_await nextFrame();
}

Routine BoardShuffle::whirl(Deal deal) {
    PlayClip("ShuffleClip");
    spawnEffectAt("Effects/Tornado", gameProcess().gameBoard, {}, turnTime + gatherTime);
    for (const DealtPiece& dealt : deal.guaranteed) {
        co_await nextFrame();
        movement().MoveObjectToVectorPosition(dealt.piece, boardCenterPoint, gatherTime);
    }
    for (const DealtPiece& dealt : deal.others) {
        putOnTurntable(*dealt.piece);
        co_await nextFrame();
        movement().MoveObjectToVectorPosition(dealt.piece, boardCenterPoint, gatherTime);
    }
    std::size_t frames = deal.guaranteed.size() + deal.others.size();
    for (; frames < leastWhirlFrames; ++frames) co_await nextFrame();
    co_await seconds(whirlTime - static_cast<float>(frames) * whirlTimePerFrame);

    PlayClip("shuffleDone");
    for (const DealtPiece& dealt : deal.others) takeOffTurntable(*dealt.piece);
}

Routine BoardShuffle::dealOut(Deal deal) {
    // The cells change hands all at once, so that no piece is ever in two of them.
    for (const DealtPiece& dealt : deal.guaranteed) dealt.cell->receive(dealt.piece);
    for (const DealtPiece& dealt : deal.others) dealt.cell->receive(dealt.piece);

    for (const DealtPiece& dealt : deal.guaranteed) {
        send(dealt);
        co_await nextFrame();
    }
    for (std::size_t index = 0; index < deal.others.size(); ++index) {
        send(deal.others[index]);
        if (index % dealtPerFrame == 0) co_await nextFrame();
    }
}

}  // namespace puffmere
