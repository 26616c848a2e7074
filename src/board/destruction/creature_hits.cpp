// The creatures, all of which take more than one hit.
#include "board/creatures/creature_looks.h"
#include "board/destruction/hit_show.h"
#include "board/destruction/piece_hits.h"
#include "board/model/piece_factory.h"
#include "board/model/piece_lists.h"
#include "board/objectives/collection.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "engine/render/animator.h"

namespace puffmere {
namespace {

constexpr int bugHits = 2;
constexpr int bugHitScore = 1000;
constexpr int eggScore = 500;
constexpr Points eaterHitPoints{500, 300};
constexpr int eaterScore = 3000;
constexpr int fishHitScore = 250;
constexpr int fishScore = 3500;
constexpr Points jumperHitPoints{500, 250};
constexpr int jumperScore = 1000;
constexpr float bugLingerTime = 0.15f;
constexpr float knockDistance = 0.5f;
constexpr Vec2 fishSlap{0.2f, 0};

// What sets the angel and the devil apart.
struct Temper {
    std::string_view soundStem;
    int killScore;
    OrderId bugOrder;
    OrderId eggOrder;

    // Joins the stem and the name, so that the good temper plays BugKilled as goodBugKilled.
    void play(std::string_view sound) const { PlayClip(fmt::format("{}{}", soundStem, sound)); }
};

const Temper& temperOf(const Piece& piece) {
    static constexpr Temper good{"good", 1000, OrderId::Angel, OrderId::AngelEgg};
    static constexpr Temper bad{"bad", 5000, OrderId::Devil, OrderId::DevilEgg};
    // Whatever is not Positive counts as bad, a spider too, so killBug and woundBug deal with
    // spiders before they ask.
    return piece.variant == PieceVariant::Positive ? good : bad;
}

// Doubles the points for a creature that was already hit in this move: a devil bug finished that
// way pays 10000 and not 5000.
int sameMoveFactor(const Ref<Piece>& piece) { return destruction().affectedEggInThisMove.contains(piece) ? 2 : 1; }

Vec2 awayFromMatch(Side side) {
    // Indexed by the value of Side, so the entries must keep the order of that enum; the first one
    // gives no push.
    static constexpr std::array<Vec2, 5> directions{{{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}}};
    return directions.at(static_cast<std::size_t>(side)) * knockDistance;
}

// Afterwards it goes on as it was, asleep or on the wing.
void flinch(Piece& creature, Side side) {
    const Ref<Animator> animator = creature.look()->get<Animator>();
    // Read before the trigger, which would replace it.
    const std::string before = animator->current();
    animator->trigger("hit");
    // A second hit during the first finds "hit" playing. Going back to that would repeat the
    // flinch, so nothing is scheduled.
    if (!before.empty() && before != "hit") {
        animator->after(animator->length(), [animator, before] {
            // If another clip has started in the meantime, it is left to play.
            if (animator->current() == "hit" || animator->current() == "idle") animator->play(before);
        });
    }
    knockBack(creature, awayFromMatch(side));
}

void tumble(Object& copy, std::string_view clip, float hopTime, float fallTime) {
    constexpr float hop = 0.6f;
    constexpr float swell = 1.3f;
    copy.get<Animator>().play(clip, Looping::Yes);
    scaleTo(copy, copy.scale * swell, hopTime).ease(Ease::Linear);
    dropOffScreen(copy, hop, hopTime, fallTime);
}

// The piece lingers in its cell for a moment, and a copy takes over before it has gone.
Routine bugKill(Hit hit) {
    // Kept from before the wait, as the cell is cleared while this routine is still lingering.
    const PieceVariant variant = hit.piece->variant;
    showHit("Dizzy", hit.piece);
    co_await seconds(bugLingerTime);
    // A fresh look, since a copy of its own would stay asleep.
    hit.piece->setVisible(false);
    Object& copy = standIn(lookTemplate(PieceKind::Bug, variant), hit.cell);
    if (const Ref<Object> lights = copy.find("health")) lights->hide();
    // An angel flies off; a devil or a spider tumbles off the screen.
    if (variant == PieceVariant::Positive) {
        copy.get<Animator>().play("fly");
        flyAway(copy, towardsMiddle(hit.cell), 4);
    } else if (variant == PieceVariant::Spider) {
        PlayClip("spiderDeath");
        tumble(copy, "Dizziness_Loop", 0.4f, 1.1f);
    } else {
        tumble(copy, "hit", 0.4f, 1.5f);
    }
}

void killBug(const Hit& hit) {
    if (hit.piece->variant == PieceVariant::Spider) {
        // A spider is only tallied here; it gets neither points nor an order count.
        ++destruction().spiderKilledInSingleMove;
    } else {
        const Temper& temper = temperOf(*hit.piece);
        scoreAt(hit.cell, temper.killScore * sameMoveFactor(hit.piece));
        temper.play("BugKilled");
        objectives().count(temper.bugOrder);
    }
    // The routine runs on by itself, so the cell is cleared below without waiting for the show.
    destruction().start(bugKill(hit));
    clearCell(hit.cell);
}

void woundBug(const Hit& hit) {
    scoreAt(hit.cell, bugHitScore);
    // Noted before the spider branch returns, so that wounded spiders are in the list too.
    destruction().bugsNotToReset.add(hit.piece);
    if (hit.piece->variant == PieceVariant::Spider) return creatureLooks().spiderHitAnim(hit.piece);
    hit.piece->setStage(1);
    temperOf(*hit.piece).play("BugHitSound");
    flinch(*hit.piece, hit.dir);
}

void crackEgg(const Hit& hit) {
    // A cracked egg leaves the list at its first hit, so hatchEgg has nothing to remove.
    pieceLists().eggContainer.remove(hit.piece);
    scoreAt(hit.cell, eggScore);
    temperOf(*hit.piece).play("EggUpPartRemove");
    hit.piece->setStage(1);
    hit.piece->play("repeatAnimation");
    creatureLooks().CallBugAnimation(hit.piece);
}

void hatchEgg(const Hit& hit) {
    const Temper& temper = temperOf(*hit.piece);
    scoreAt(hit.cell, eggScore * sameMoveFactor(hit.piece));
    temper.play("EggBreakLaugh");
    temper.play("EggFullRemove");
    objectives().count(temper.eggOrder);
    // The bug appears in the egg's own cell and keeps its variant, so a devil's egg gives a devil.
    pieceFactory().Generate(hit.cell, {.kind = PieceKind::Bug, .variant = hit.piece->variant});
}

void balloonEaterDie(Piece& eater) {
    Object& copy = standIn(eater);
    copy.child("health").hide();
    tumble(copy, "hit", 0.5f, 1);
}

void stripGrass(Piece& jumper) {
    // Any value but 1 sends later hits on to the health. With grass and health 2, the first hit
    // strips the grass, the second leaves 1, and the third collects the jumper.
    jumper.values.layer = -1;
    jumper.play("fly");
    Object& grass = jumper.part("grass");
    // The grass may still be in motion, and its tweens are stopped before it is hidden.
    stopTweens(grass);
    grass.hide();
    jumper.part("smile-default").show();
    jumper.part("o").hide();
    showHit("Leaves", jumper);
    PlayClipOnce("bubbleFishBubblePop");
}

void collectJumper(const Hit& hit) {
    score().AddScore(jumperScore);
    objectives().count(OrderId::Jumper);
    if (collection().icon(OrderId::Jumper)) {
        Object& copy = standIn(*hit.piece);
        copy.child("health").hide();
        copy.get<Animator>().play("fly");
        PlayClipOnce("goodBugMoving", 0.1f);
        collection().flyToOrder(copy, OrderId::Jumper, flights::insect);
    }
    popCell(hit.cell);
}

// A bug and an egg take `bugHits` hits, the last of which ends them.
void takeHit(const Hit& hit, void (*harm)(const Hit&), void (*end)(const Hit&)) {
    // The damage is raised before the test, so the first hit harms and the second ends.
    if (++hit.piece->values.damage >= bugHits) {
        end(hit);
    } else {
        harm(hit);
    }
    // Added after the handlers have run, so that a first hit does not count as an earlier one. A
    // second hit in the same move finds the piece here, and sameMoveFactor doubles its points.
    destruction().affectedEggInThisMove.add(hit.piece);
}

}  // namespace

void hitBug(const Hit& hit) { takeHit(hit, woundBug, killBug); }

void hitEgg(const Hit& hit) {
    showHit("Eggshell", hit.piece);
    takeHit(hit, crackEgg, hatchEgg);
}

void hitBalloonEater(const Hit& hit) {
    Piece& eater = *hit.piece;
    PlayClipOnce("balloonEaterBlast");
    showHit("Dizzy", eater);
    // The last hit pays the 3000 alone; eaterHitPoints go to the hits before it.
    if (--eater.values.health > 0) {
        eater.setStage(eater.values.health);
        eater.play("hit");
        eaterHitPoints.award(hit);
        return;
    }
    score().AddScore(eaterScore);
    objectives().count(OrderId::BalloonEater);
    // The falling copy is made from the eater, so this has to come before clearCell.
    balloonEaterDie(eater);
    clearCell(hit.cell);
}

void hitBubbleFish(const Hit& hit) {
    Piece& fish = *hit.piece;
    showHit("Bubbles", fish);
    // A fish with health 3 pays 250, 250 and then 3500, which makes 4000 in all.
    if (--fish.values.health > 0) {
        scoreAt(hit.cell, fishHitScore);
        PlayClip("bubbleFishHit");
        fish.setStage(fish.values.health);
        knockBack(fish, fishSlap);
        creatureLooks().hitEvent(fish);
        return;
    }
    objectives().count(OrderId::BubbleFish);
    PlayClip("bubbleFishKilled");
    scoreAt(hit.cell, fishScore);
    Object& copy = standIn(fish);
    rotateBy(copy, 180, 0.6f).ease(Ease::OutQuad);
    tumble(copy, "Idle", 0.4f, 1.1f);
    clearCell(hit.cell);
}

void hitJumper(const Hit& hit) {
    Piece& jumper = *hit.piece;
    // Awarded on each hit, also the one that strips the grass and the last, which adds jumperScore
    // on top.
    jumperHitPoints.award(hit);
    if (jumper.values.layer == 1) return stripGrass(jumper);
    if (--jumper.values.health < 1) return collectJumper(hit);
    jumper.setStage(jumper.values.health);
    PlayClipOnce("bubbleFishHit");
    flinch(jumper, hit.dir);
}

}  // namespace puffmere
