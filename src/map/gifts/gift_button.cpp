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

}  // namespace

REGISTER_COMPONENT(LevelGiftButton);

LevelGiftButton& LevelGiftButton::place(const LevelGiftEventRewards& box, Object& levelButton) {
    Object& made = instantiate(fmt::format("Prefabs/Popups/LevelGiftBox_{}", giftboxName(box.GiftType)), levelButton);
    made.name = fmt::format("LevelGiftBox_{}-{}", giftboxName(box.GiftType), box.Level);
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
