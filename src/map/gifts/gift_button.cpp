#include "map/gifts/gift_button.h"

#include "engine/render/animator.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "events/countdown.h"
#include "map/gifts/gift_popups.h"

namespace puffmere {
namespace {

// Writes the time left into its object's text.
class LevelGiftEventTimer : public Component {
    void onCreate() override {
        listenWhileLive(LevelGiftEventController::OnLevelGiftTimerUpdateEvent,
                        [this](const std::string& text) { get<Text>().setText(text); });
    }
    void onEnable() override { get<Text>().setText(countdownText(giftEvent().RemainingTime())); }
};
REGISTER_COMPONENT(LevelGiftEventTimer);

// The map's road keeps within this of the map's middle, clear of the screen's side columns of buttons.
constexpr float roadReach = 200;

// The box around an object and everything below it, in the world.
Rect reachOf(const Object& object) {
    Rect reach = object.worldRect();
    for (const Ref<Object>& child : object.children()) {
        const Rect inner = reachOf(*child);
        reach = {glm::min(reach.min, inner.min), glm::max(reach.max, inner.max)};
    }
    return reach;
}

// The timer is wider than its chest: by a button near a side of the map it leans towards the middle, so that it reaches
// no farther out than the road, where the side columns would cover it.
void leanTimerInwards(Object& box, const Object& levelButton) {
    const Object* map = levelButton.parent();
    if (!map) return;
    Object& timer = box.child("timerObject");
    const Transform toMap = map->worldTransform().inverse();
    const Rect reach = toMap.bounds(reachOf(timer));
    const float out = reach.min.x < -roadReach  ? -roadReach - reach.min.x
                      : reach.max.x > roadReach ? roadReach - reach.max.x
                                                : 0;
    const float scale = box.worldScale().x / map->worldScale().x;
    if (out != 0 && scale != 0) timer.position.x += out / scale;
}

}  // namespace

REGISTER_COMPONENT(LevelGiftButton);

LevelGiftButton& LevelGiftButton::place(const LevelGiftEventRewards& box, Object& levelButton) {
    Object& made = instantiate(fmt::format("Prefabs/Popups/LevelGiftBox_{}", giftboxName(box.GiftType)), levelButton);
    made.name = fmt::format("LevelGiftBox_{}-{}", giftboxName(box.GiftType), box.Level);
    leanTimerInwards(made, levelButton);
    auto& button = made.get<LevelGiftButton>();
    button.type_ = box.GiftType;
    return button;
}

void LevelGiftButton::onCreate() {
    listen(get<Button>().clicked, [this] { OnGiftButtonClicked(); });
    listen(LevelGiftEventController::OnLevelGiftTimerStopped, [this] { object().destroy(); });
    listen(LevelGiftEventController::OnLevelGiftCollected, [this](const LevelGiftEventRewards& box) {
        if (box.GiftType == type_) object().destroy();
    });
}

void LevelGiftButton::onEnable() {
    if (giftEvent().RemainingTime() <= 0) object().destroy();
}

void LevelGiftButton::arrive(std::string_view trigger) {
    get<Animator>("Image").trigger(trigger);
    setShown("timerObject", true);
}

void LevelGiftButton::OnGiftButtonClicked() {
    const auto OpenGiftSceen = [this] { showGiftBoxPopup(type_); };
    if (press(*this, object(), OpenGiftSceen, {.delay = 0.5f})) get<Animator>("Image").trigger("Touch");
}

}  // namespace puffmere
