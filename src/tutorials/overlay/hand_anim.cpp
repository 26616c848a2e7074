#include "tutorials/overlay/hand_anim.h"

#include "engine/render/animator.h"
#include "engine/render/screen.h"

namespace puffmere {
namespace {

constexpr float restTime = 0.5f;
constexpr float dragTime = 1;

// The fingertip lies off the middle, so that the piece stays in sight.
const Vec2 tipOffset{10, -10};
const Rect glove{{-28, -88}, {68, 10}};

// Where the bobbing hand stands below its spot, and how far it rises: a unit and half a unit of the level's display.
constexpr float bobDrop = 1 * designPixelsPerUnit;
constexpr float bobHeight = 0.5f * designPixelsPerUnit;
constexpr float bobTime = 0.5f;

}  // namespace

REGISTER_COMPONENT(HandAnim);

void HandAnim::StartHandAnim(Spot from, Spot to) {
    block1 = std::move(from);
    block2 = to.object ? std::move(to) : block1;
    if (block2.object == block1.object)
        get<Animator>().play("tap");
    else
        start(handDragAnim());
}

void HandAnim::StartBobbing(Spot below) {
    block1 = std::move(below);
    block2 = block1;
    drop_ = {0, -bobDrop};
    tweenValue(*this, 0, bobHeight, bobTime, [this](float rise) { rise_ = rise; })
        .ease(Ease::Linear)
        .pingPong()
        .realTime();
}

Routine HandAnim::handDragAnim() {
    for (;;) {
        co_await realSeconds(restTime);
        get<Animator>().play("Hand_ down");
        co_await tweenValue(*this, 0, 1, dragTime, [this](float share) { progress_ = share; })
            .ease(Ease::Linear)
            .realTime();
        get<Animator>().play("Hand_-Up");
        co_await realSeconds(restTime);
    }
}

Vec2 HandAnim::tipAt(const Spot& spot) const { return spot.seenBy(*object().parent()).centre() + drop_; }

// It comes from the lower right, or the lower left, unless the screen ends there.
Vec2 HandAnim::facing() const {
    const Rect screen = object().parent()->rect();
    const Vec2 tip = tipAt(block1);
    const bool roomRight = tip.x + tipOffset.x + glove.max.x <= screen.max.x;
    const bool roomLeft = tip.x - tipOffset.x - glove.max.x >= screen.min.x;
    const bool leftward = fromLeft ? roomLeft : !roomRight;
    return {leftward ? -1 : 1, fromAbove || tip.y + tipOffset.y + glove.min.y < screen.min.y ? -1 : 1};
}

Rect HandAnim::reach() const {
    const Vec2 from = tipAt(block1), to = tipAt(block2) + Vec2(0, drop_.y < 0 ? bobHeight : 0);
    const Vec2 one = (glove.min + tipOffset) * facing(), other = (glove.max + tipOffset) * facing();
    return {glm::min(from, to) + glm::min(one, other), glm::max(from, to) + glm::max(one, other)};
}

void HandAnim::lateUpdate() {
    if (!block1.object || !block2.object) return object().hide();
    object().scale = facing();
    object().setXY(glm::mix(tipAt(block1), tipAt(block2), progress_) + Vec2(0, rise_) + tipOffset * facing());
}

}  // namespace puffmere
