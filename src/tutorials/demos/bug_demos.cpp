// Two matches catch a bug: the first beside it, the second below.
#include <map>

#include "board/effects.h"
#include "board/model/stages.h"
#include "engine/render/animator.h"
#include "engine/render/sprite.h"
#include "tutorials/demos/demos.h"

namespace puffmere {
namespace {

using enum Colour;

constexpr int side = 5;
constexpr Colour colours[side][side] = {
    {Red, Blue, Yellow, Red, Purple},  //
    {Green, Orange, Red, Pink, Red},   //
    {Orange, Blue, Any, Green, Purple}, {Red, Red, Yellow, Pink, Blue}, {Blue, Green, Pink, Pink, Orange},
};
constexpr CellPos bugCell{2, 2};
constexpr CellPos devilLanding{4, 1};

// The balloon of `from` is dragged to the first cell of the line.
struct Match {
    CellPos from;
    std::array<CellPos, 3> line;
    Colour colour;
};
constexpr Match firstMatch{{1, 3}, {{{2, 3}, {3, 3}, {4, 3}}}, Pink};
constexpr Match secondMatch{{3, 3}, {{{3, 2}, {3, 1}, {3, 0}}}, Red};
constexpr std::array refills{Yellow, Red, Blue};

constexpr float firstDelay = 1.4f;
constexpr float beat = 1;
constexpr float afterRefill = 0.3f;
constexpr float beforeSecondBurst = 0.5f;
constexpr float bystanderShade = fValue(130);

constexpr float knockDistance = 0.5f;
constexpr float knockTime = 0.2f;
constexpr float bounceTime = 0.5f;
constexpr float hopTime = 0.5f;

// Shared by the routines of a pass, each of which holds it across its waits.
struct Patch {
    Ref<DemoStage> stage;
    std::map<CellPos, Ref<Object>> balloons;
    Ref<Object> bug;

    void shade(CellPos cell, float share) {
        balloons.at(cell)->get<Sprite>("body").tint = Rgba(share, share, share, share);
    }

    Routine swipe(Match match) {
        Ref<Object>& dragged = balloons.at(match.from);
        Ref<Object>& other = balloons.at(match.line.front());
        co_await inlined(stage->swipe(dragged, other));
        std::swap(dragged, other);
    }

    void burst(const Match& match) {
        for (const CellPos cell : match.line) stage->pop(*balloons.extract(cell).mapped(), match.colour);
    }
};

std::shared_ptr<Patch> layOut(DemoStage& stage, std::string_view bug) {
    const auto patch = std::make_shared<Patch>(stage);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const CellPos cell{row, column};
            if (cell == bugCell) continue;
            patch->balloons[cell] = stage.balloon(colours[row][column], cell);
            if (cell != firstMatch.from && std::ranges::count(firstMatch.line, cell) == 0)
                patch->shade(cell, bystanderShade);
        }
    }
    patch->bug = stage.place(bug, bugCell);
    return patch;
}

void wound(Object& bug) {
    Animator& animator = bug.get<Animator>();
    const std::string before = animator.current();
    animator.trigger("hit");
    animator.after(animator.length(), [&animator, before] { animator.play(before); });
    showStage(bug, 1);
    moveXTo(bug, bug.position.x - knockDistance, knockTime).ease(Ease::Linear);
    moveXTo(bug, bug.position.x, bounceTime).delay(knockTime).ease(Ease::OutBounce);
}

Routine playFirstMatch(std::shared_ptr<Patch> patch) {
    const Ref<Object> marker = patch->stage->marker(firstMatch.line.front(), firstMatch.line.back());
    patch->stage->openCurtain();
    co_await seconds(beat);
    co_await inlined(patch->swipe(firstMatch));
    wound(*patch->bug);
    patch->burst(firstMatch);
    co_await seconds(beat);
    fadeTo(marker, 0, beat).thenDestroy();
}

Routine playSecondMatch(std::shared_ptr<Patch> patch) {
    co_await inlined(patch->stage->closeCurtain());
    for (std::size_t index = 0; index < refills.size(); ++index) {
        const CellPos cell = firstMatch.line.at(index);
        patch->balloons[cell] = patch->stage->balloon(refills.at(index), cell);
    }
    for (const auto& [cell, balloon] : patch->balloons) patch->shade(cell, 1);
    const Ref<Object> marker = patch->stage->marker(secondMatch.line.front(), secondMatch.line.back());
    patch->stage->openCurtain();
    co_await seconds(afterRefill);

    co_await inlined(patch->swipe(secondMatch));
    co_await seconds(beforeSecondBurst);
    patch->burst(secondMatch);
    patch->stage->hideHand();
    fadeTo(marker, 0, beat).thenDestroy();
}

// A fresh look takes the caught bug's place, free to leave the stage.
Object& release(Patch& patch, std::string_view bug) {
    Object& flier = patch.stage->flier(bug, *patch.bug);
    flier.child("health").hide();
    flier.get<Animator>().play("fly");
    patch.bug->destroy();
    return flier;
}

Routine endPass(Ref<DemoStage> stage) {
    co_await seconds(beat);
    co_await inlined(stage->closeCurtain());
}

Routine catchAngel(Ref<DemoStage> stage) {
    constexpr Vec3 climb{0, 3, 0};
    constexpr Vec3 farAway{-14, 14, 0};
    constexpr float flightTime = 4;

    const std::shared_ptr<Patch> patch = layOut(*stage, "Pieces/Angel");
    co_await inlined(playFirstMatch(patch));
    co_await inlined(playSecondMatch(patch));

    Object& angel = release(*patch, "Pieces/Angel");
    moveAlong(angel, {angel.position + climb, farAway}, flightTime).ease(Ease::OutSine).thenDestroy();
    co_await inlined(endPass(stage));
}

Routine catchDevil(Ref<DemoStage> stage) {
    constexpr float swell = 1.3f;
    constexpr float rise = 0.6f;
    constexpr float riseTime = 0.4f;
    constexpr float farBelow = -14;
    constexpr float fallTime = 1.5f;

    // The stone is made first, so that the devil hops off over it.
    const Ref<Object> stone = stage->tile("DoubleStoneBlock", bugCell);
    stone->hide();
    const std::shared_ptr<Patch> patch = layOut(*stage, "Pieces/Devil");
    patch->bug->get<Animator>().play("ReadytoFly");
    co_await inlined(playFirstMatch(patch));

    stone->show();
    patch->balloons.extract(devilLanding).mapped()->destroy();
    moveTo(patch->bug, stage->positionOf(devilLanding), hopTime).ease(Ease::Linear);
    co_await inlined(playSecondMatch(patch));

    stone->get<Sprite>().setSprite("SingleStoneBlock");
    stage->effect("Effects/Hits/Stone", *stone);
    Object& devil = release(*patch, "Pieces/Devil");
    scaleTo(devil, swell, hopTime).ease(Ease::Linear);
    moveYTo(devil, devil.position.y + rise, riseTime).ease(Ease::Linear);
    moveYTo(devil, farBelow, fallTime).delay(riseTime).ease(Ease::InCubic).thenDestroy();
    co_await inlined(endPass(stage));
}

}  // namespace

Demo demos::goodBug() { return {side, side, catchAngel, firstDelay}; }
Demo demos::badBug() { return {side, side, catchDevil, firstDelay}; }

}  // namespace puffmere
