// The pieces that give the player something when they are destroyed.
#include "board/destruction/disco_balls.h"
#include "board/destruction/hit_show.h"
#include "board/destruction/piece_hits.h"
#include "board/game_play.h"
#include "board/game_process.h"
#include "board/model/locks.h"
#include "board/model/piece_lists.h"
#include "board/objectives/collection.h"
#include "board/objectives/feeding.h"
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/outcome.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr int extraMovesScore = 750;
constexpr int giftMovesScore = 2250;
constexpr int rockScore = 1000;
constexpr int keyScore = 500;
constexpr int ingredientScore = 2000;
constexpr int discoBallScore = 750;
constexpr int wobblerScore = 1000;
constexpr int tappedTeddyScore = 300;
constexpr int teddyScore = 500;
constexpr float giftPulse = 1.5f;
constexpr float giftPulseTime = 0.2f;

void addMoves(int count) {
    // Moves are added only in a level that counts moves, while the outcome is open and before
    // askedOnce is set. hitExtraMoves still scores, flies and pops when nothing is added.
    if (level().general.mode != LevelMode::Moves || outcome().decided() || outcome().askedOnce) return;
    moves().add(count);
}

// The lock of that colour that is nearest to opening.
Ref<Piece> lockFor(Colour colour) {
    Ref<Piece> best;
    for (const Ref<Piece>& lock : pieceLists().LockContainer) {
        // Locks at zero are passed over, as they have had all their keys. With counters 0, 3 and 1
        // in the right colour, the last is chosen; on a tie the earlier lock stays, and with no
        // match the result is null.
        if (lock->colour != colour || lock->values.counter < 1) continue;
        if (!best || lock->values.counter < best->values.counter) best = lock;
    }
    return best;
}

void turnKey(const Piece& key, Ref<Piece> lock) {
    // A copy flies, because hitKey pops the key's cell right after this.
    Object& copy = key.copyLook(gameProcess()._Temp);
    copy.position.z = flightDepth;
    fly(copy, lock->object(), flights::quick, [lock] { feeding().destroyCandiesForLock(lock); });
    // The count falls now and not when the key lands, so a second key hit during the flight
    // already sees the new number and cannot choose a lock that is full.
    if (--lock->values.counter > 0) return;
    lock->spendCounter();
    locks().locksReadyToBlast.add(lock);
}

}  // namespace

void hitExtraTime(const Hit& hit) {
    // In a level without a clock the piece gives no time, but it is popped all the same.
    if (moves().isTimed()) moves().add(level().general.extraTime);
    popCell(hit.cell);
}

void hitExtraMoves(const Hit& hit) {
    addMoves(hit.piece->values.counter);
    moves().flyToCounter(standIn(*hit.piece));
    scoreAt(hit.cell, hit.piece->values.fromGiftTear ? giftMovesScore : extraMovesScore, hit.piece->colour);
    popCell(hit.cell);
}

void hitRock(const Hit& hit) {
    scoreAt(hit.cell, rockScore);
    objectives().count(OrderId::Rock);
    showHit("StoneChips", hit.piece);
    if (collection().icon(OrderId::Rock)) collection().flyToOrder(standIn(*hit.piece), OrderId::Rock, flights::rock);
    popCell(hit.cell);
}

// A gift stays. Once its counter is spent, the next resolution step opens it.
void hitGift(const Hit& hit) {
    Piece& gift = *hit.piece;
    // A spent gift may be hit again before it opens; without this test its counter would go below
    // zero.
    if (gift.values.spent) return;
    gift.showCounter(--gift.values.counter);
    showHit("Ribbons", gift, coloured(gift.colour));
    PlayClip(fmt::format("surprisePowerReducedCount{}", seasonSuffix()));
    scaleTo(gift.look(), giftPulse, giftPulseTime).ease(Ease::Linear).pingPong(2);
    if (gift.values.counter < 1) gift.spendCounter();
}

void hitKey(const Hit& hit) {
    objectives().count(OrderId::Key);
    scoreAt(hit.cell, keyScore, hit.piece->colour);
    // A key without a waiting lock of its colour still counts, scores and pops.
    if (const Ref<Piece> lock = lockFor(hit.piece->colour)) turnKey(*hit.piece, lock);
    if (objectives().isOpen(OrderId::Key)) collection().flyToOrder(standIn(*hit.piece), OrderId::Key, flights::quick);
    popCell(hit.cell);
}

void hitIngredient(const Hit& hit) {
    // The combo is used first and raised after: at 1 this pays 2000, and the next ingredient, at
    // 2, pays 4000.
    scoreAt(hit.cell, destruction().fishCollectCombo++ * ingredientScore);
    popCell(hit.cell);
}

void hitDiscoBall(const Hit& hit) {
    scoreAt(hit.cell, discoBallScore);
    CollectDiscoBallAnim(hit.cell);
    popCell(hit.cell);
}

// Takes the hit by value, since a coroutine may still run after the caller's own Hit has gone.
Routine hitWobbler(Hit hit) {
    objectives().count(OrderId::ObjB);
    scoreAt(hit.cell, wobblerScore, hit.piece->colour);
    co_await inlined(showOffAndCollect(hit, OrderId::ObjB, "wobbleCollect", flights::toy));
}

Routine hitTeddy(Hit hit) {
    const auto isTapped = [](const Piece& teddy) { return teddy.family != Family::Teddy; };
    objectives().count(OrderId::Teddy);
    // The family is read before the wait, so that the points go by what the teddy was when hit.
    score().AddScore(isTapped(*hit.piece) ? tappedTeddyScore : teddyScore);
    co_await inlined(showOffAndCollect(hit, OrderId::Teddy, "smilyCollect", flights::toy));
    // Once the show is over, every tapped teddy still in the list is marked, not just the one that
    // was hit.
    for (const Ref<Piece>& other : pieceLists().objAList) {
        if (isTapped(*other)) other->values.doneChange = true;
    }
}

}  // namespace puffmere
