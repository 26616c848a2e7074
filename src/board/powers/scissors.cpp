// The scissors that cut a gift open, led by the events of their clip.
#include "board/game_process.h"
#include "board/input_gate.h"
#include "board/model/block_manager.h"
#include "board/powers/power_hits.h"
#include "board/powers/targeting_view.h"
#include "core/sound_switches.h"
#include "engine/audio/audio_source.h"
#include "engine/render/animator.h"

namespace puffmere {

namespace {

class s_sciessorPower : public Component {
public:
    // Set by cutGiftOpen just after the clip is created; until then it is null and both events are
    // dropped.
    BlockManager* b = nullptr;

private:
    // The blades reach this far ahead of the pivot.
    static constexpr float reach = 0.56f;
    static constexpr float approachTime = 0.35f;
    // Has to stay below goneAfter, because the delayed call belongs to this component: the input
    // returns at 0.8 s, and the parent that carries the blades goes at 1 s.
    static constexpr float inputBackAfter = 0.8f;
    static constexpr float goneAfter = 1;

    void onCreate() override {
        listen(get<Animator>().signalled, [this](const std::string& event) {
            if (b && event == "StartTweenAnimation") StartTweenAnimation();
            if (b && event == "ActivateParticle") ActivateParticle();
        });
    }

    void StartTweenAnimation() {
        inputGate().DisableGameInput();
        // For a cell at x = 2 the pivot travels to 2.56, so that the blades, and not the pivot,
        // end on the cell.
        const Vec2 positionToMove = b->position() + Vec2(reach, 0);
        moveTo(object().parent(), positionToMove, approachTime).ease(Ease::Linear);
    }

    void ActivateParticle() {
        object().parent()->child("surprise balloon").show();
        // Closed before the tear starts, so the gift has stopped wobbling when it is taken apart.
        targetingView().endTapToGeneratePowerAnim();
        start(tearSurprisePower(b));
        after(inputBackAfter, [] { inputGate().EnableGameInput(); });
        object().parent()->destroy(goneAfter);
    }
};
REGISTER_COMPONENT(s_sciessorPower);

class sceassorScript : public Component {
    void onStart() override {
        if (sounds().isMusicEnabled()) get<AudioSource>().play();
    }
};
REGISTER_COMPONENT(sceassorScript);

}  // namespace

// Returns at once with the gift still whole; the cut follows when the clip signals it.
void cutGiftOpen(BlockManager* b) {
    instantiate("Powers/Scissors", gameProcess()._Temp).get<s_sciessorPower>("blades").b = b;
}

}  // namespace puffmere
