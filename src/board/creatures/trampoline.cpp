// The ingredient's jump out of the board.
#include "board/creatures/creature_looks.h"
#include "board/model/block_manager.h"
#include "board/setup/cell_fixtures.h"
#include "engine/render/animator.h"

namespace puffmere {
namespace {

constexpr float springDelay = 0.1f;

void callTrempolineAnimation(const BlockManager* b) {
    const Ref<Object> trampoline = b->_Block->find(fixtureNames::trampoline);
    // A cell without the fixture just goes without the show.
    if (!trampoline) return;
    Animator& animator = trampoline->get<Animator>();
    animator.trigger("TrempolineRestart");
    animator.after(springDelay, [&animator] { animator.trigger("TrempolineJump"); });
}

}  // namespace

// The ingredient's own animator sets the pace: the trampoline starts only when that animator
// signals, whichever signal it is. The subscription comes before the trigger, so that no signal of
// the jump is missed.
void CreatureLooks::bounceOnTrampoline(Ref<Object> fish, BlockManager* b) {
    Animator& animator = fish->get<Animator>();
    animator.signalled.subscribe(this, [b](const auto&) { callTrempolineAnimation(b); });
    animator.trigger("FishJump");
}

}  // namespace puffmere
