/*
 * Plays the refill as one timed routine: an optional gift after a video, then a heart that flies
 * to the lives button, and at the end the popup list goes on. Enabled throughout, it takes about
 * 2.3 s.
 */
#include "map/life_refill.h"

#include "core/lives.h"
#include "core/window_stack.h"
#include "engine/audio/audio.h"
#include "engine/render/screen.h"
#include "map/episode_screen_manager.h"
#include "map/popup_list.h"

namespace puffmere {

REGISTER_COMPONENT(LifeRefill);

Routine LifeRefill::addThreeMoves(bool afterVideo) {
    // Holds back the popup list until the heart has appeared.
    map().isNormalFlowRunning = true;
    touchGate().DisableTouchForDelay(4);
    co_await seconds(0.3f);
    if (afterVideo) {
        if (const Ref<Object> present = windows().SpawnPrefabFromResources("Prefabs/Popups/FreePowerRewardGamePlay")) {
            // It is drawn for the board, in world units.
            present->scale = Vec2(designPixelsPerUnit);
            present->child("gift").show();
        }
    }
    co_await seconds(0.7f);

    const Ref<Object> heart = heart_ = instantiate("UIScreens/plus-one_life", object());
    heart->child("Body/txt-plus").setActive(afterVideo);
    audio::play("LifeAnimStartSound");
    map().isNormalFlowRunning = false;
    co_await seconds(0.5f);

    constexpr float flightTime = 0.5f, landedScale = 0.3f;
    scaleTo(heart, landedScale, flightTime);
    co_await moveTo(heart, Vec2(part("EnergyRoot").findDeep("img-heart")->worldPosition()), flightTime).world();
    // Waits for the flight to end, so that the display changes as the heart lands.
    lives().UpdateEnergy();
    fadeTo(heart, 0, 0.3f);
    heart->destroy(1.3f);
    co_await seconds(0.3f);
    audio::play("LifeAnimEndSound");
    get<PopupList>().resume();
}

// The heart is kept as a member so that it can be removed here in mid-flight.
void LifeRefill::onDisable() {
    if (heart_) heart_->destroy();
}

}  // namespace puffmere
