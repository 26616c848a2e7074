/*
 * Gives a new piece's look its script, effect or sounds, and keeps fish, frogs and eggs lively
 * with one shared loop per kind. A loop picks a random piece from pieceLists() and plays a clip on
 * it, so that many pieces don't all move at once. Reactions to hits and falls go to the script
 * that bringToLife added, or straight to the look's animator.
 */
#include "board/creatures/creature_looks.h"

#include "board/creatures/fish_looks.h"
#include "board/creatures/frog_look.h"
#include "board/creatures/spider_look.h"
#include "board/game_play.h"
#include "board/model/block_manager.h"
#include "board/model/cell_groups.h"
#include "board/model/piece_lists.h"
#include "board/setup/cell_fixtures.h"
#include "board/sounds.h"
#include "engine/render/animator.h"

namespace puffmere {
namespace {

constexpr float frogGlance = 0.1f;
constexpr float frogPause = 3.1f;
constexpr float frogSpringDelay = 0.5f;
constexpr float frogFaceDelay = 1.2f;
constexpr float frogFaceTime = 1.5f;
constexpr float eggPause = 8;
constexpr float trampolineDelay = 0.1f;

struct Cue {
    std::string_view event;
    std::string_view sound;
    bool seasonal = false;
};

constexpr Cue cues[] = {
    {"PlayShakingSound", "EggShaking"},
    {"PlayAppearSound", "Appear"},
    {"PlayDownSound", "TrempolineDown", true},
    {"PlayUpSound", "TrempolineUp", true},
};

// Gives the events in the clips of an egg or a trampoline their sounds.
void soundCues(Animator& animator) {
    animator.listen(animator.signalled, [](const std::string& event) {
        const Cue* cue = std::ranges::find(cues, event, &Cue::event);
        // Events without a cue are passed over. A seasonal sound gets the suffix of the season, so
        // "PlayDownSound" plays "TrempolineDown" followed by seasonSuffix().
        if (cue != std::end(cues)) PlayClip(fmt::format("{}{}", cue->sound, cue->seasonal ? seasonSuffix() : ""));
    });
}

template <class Script>
void addScript(Object& look) {
    look.add<Script>(look.get<Animator>());
}

// Null when the piece has no look or its look lacks the script, so callers have to check.
template <class Script>
Script* scriptOf(const Piece& piece) {
    return piece.look() ? piece.look()->tryGet<Script>() : nullptr;
}

// Draws one piece and looks only at that one: the result can be null even if others in the list
// have the script.
template <class Script>
Script* anyOf(const PieceList& pieces) {
    return pieces.empty() ? nullptr : scriptOf<Script>(*decorRng().pick(pieces));
}

void callTrempolineAnimation(const BlockManager* b) {
    const Ref<Object> trampoline = b->_Block->find(fixtureNames::trampoline);
    if (!trampoline) return;
    Animator& animator = trampoline->get<Animator>();
    animator.trigger("TrempolineRestart");
    animator.after(trampolineDelay, [&animator] { animator.trigger("TrempolineJump"); });
}

// A board full of bugs opens in silence.
void playBugIdleSound() {
    if (gamePlay().isBoardBuilt()) PlayClipOnce("bugIdle");
}

// It ends with the look, when the egg hatches.
Routine peekOutOfShell(Ref<Animator> CurrentAnimator) {
    for (;;) {
        co_await seconds(static_cast<float>(decorRng().range(6, 12)));
        CurrentAnimator->trigger("repeatAnimation");
    }
}

}  // namespace

void CreatureLooks::onBoardBuilt() {
    // Trampolines are fixtures of the exit cells and not pieces, so bringToLife doesn't reach them
    // and their sounds are hooked up here.
    for (const BlockManager* exit : cellGroups().ingExit) {
        if (const Ref<Object> trampoline = exit->_Block->find(fixtureNames::trampoline)) {
            soundCues(trampoline->get<Animator>());
        }
    }
}

void CreatureLooks::bringToLife(Ref<Piece> piece) {
    Object& look = *piece->look();
    switch (piece->kind) {
        case PieceKind::Butterfly: instantiate("Effects/highLightButterfly", look); break;
        case PieceKind::BubbleFish: addScript<bubbleFishScript>(look); break;
        case PieceKind::Bug:
            // Returns early, so a spider doesn't set off the idle sound of the bugs.
            if (piece->variant == PieceVariant::Spider) return addScript<spiderScript>(look);
            playBugIdleSound();
            break;
        case PieceKind::Ingredient:
            addScript<FishAnimation>(look);
            // One loop serves all ingredients; the handle keeps a second fish from starting
            // another.
            if (!fishLoop_.running()) fishLoop_ = start(CallFishAnimation());
            break;
        case PieceKind::Frog:
            addScript<s_frogAnimation>(look);
            // The piece must be in FrogObjects by now, since the loop checks that list before its
            // first wait and would end at once.
            if (!frogLoop_.running()) frogLoop_ = start(CallFrogAnimation());
            break;
        case PieceKind::Egg:
            soundCues(look.get<Animator>());
            // The exchange lets only the first egg start the loop, while every egg gets its own
            // sound cues above.
            if (!std::exchange(IsEggAnimationCalled, true)) start(CallEggAniamation());
            break;
        default: break;
    }
}

void CreatureLooks::StartVerticleMoveAnimation(Ref<Piece> fish) const {
    FishAnimation* script = scriptOf<FishAnimation>(*fish);
    if (!script) return;
    // Ends a wiggle that may be under way before the clip of the fall is triggered.
    script->StopCurrentAnimation();
    script->StartVerticleMoveAnimation();
}

void CreatureLooks::bounceOnTrampoline(Ref<Object> fish, BlockManager* b) const {
    Animator& animator = fish->get<Animator>();
    // The event's name is ignored: whatever the jump clip signals sets the trampoline off.
    animator.signalled.subscribe(this, [b](const auto&) { callTrempolineAnimation(b); });
    animator.trigger("FishJump");
}

void CreatureLooks::spiderHitAnim(Ref<Piece> spider) const { spider->look()->get<spiderScript>().spiderHitAnim(); }

void CreatureLooks::hitEvent(Ref<Piece> fish) const { fish->look()->get<bubbleFishScript>().hitEvent(); }

void CreatureLooks::CallBugAnimation(Ref<Piece> egg) const {
    Animator& animator = egg->look()->get<Animator>();
    animator.start(peekOutOfShell(animator));
}

Routine CreatureLooks::CallFishAnimation() {
    for (;;) {
        co_await seconds(drawFishPause());
        // Drawn after the pause, so the fish is one that is listed now. With no fish to be had,
        // the loop just waits again.
        FishAnimation* fish = anyOf<FishAnimation>(pieceLists().ingList);
        if (!fish) continue;
        // Steps before singing, so the first song is 1, then 2, 3, 4, 0 and round again.
        soundnumber = (soundnumber + 1) % FishAnimation::songCount;
        co_await fish->start(fish->wiggle(soundnumber));
    }
}

Routine CreatureLooks::CallFrogAnimation() {
    while (!pieceLists().FrogObjects.empty()) {
        co_await seconds(frogGlance);
        s_frogAnimation* frog = anyOf<s_frogAnimation>(pieceLists().FrogObjects);
        // A frog in the middle of a jump is left alone, and the next draw follows after 0.1 s
        // instead of the long pause.
        if (!frog || frog->JumpAnimationRunning) continue;
        frog->StartJumpContinueAnimation();
        PlayClip("catSpringSound", frogSpringDelay);
        co_await seconds(frogPause);
    }
}

Routine CreatureLooks::StartFaceAnimation_Frog() {
    // The first caller takes the flag and later ones leave at once, until it is set again 1.2 +
    // 1.5 = 2.7 s later, whether or not a frog was found.
    if (!std::exchange(frogfaceanimationcalled, false)) co_return;
    co_await seconds(frogFaceDelay);
    if (s_frogAnimation* frog = anyOf<s_frogAnimation>(pieceLists().FrogObjects)) frog->StartFaceAnimation();
    co_await seconds(frogFaceTime);
    frogfaceanimationcalled = true;
}

Routine CreatureLooks::CallEggAniamation() {
    while (!pieceLists().eggContainer.empty()) {
        // The loop's condition has just shown that the list isn't empty, so there is an egg to
        // pick.
        decorRng().pick(pieceLists().eggContainer)->play("feel");
        co_await seconds(eggPause);
    }
}

}  // namespace puffmere
