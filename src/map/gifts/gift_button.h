// A box of the gift event as it stands on the map, with the time left. It removes itself when its day is over.
#pragma once

#include "core/panel.h"
#include "events/gift/gift_event.h"

namespace puffmere {

class LevelGiftButton : public Panel {
public:
    // Puts the box on the map button of its shownLevel(). One of the two calls below must follow.
    static LevelGiftButton& place(const LevelGiftEventRewards& box, Object& levelButton);

    void SetIdleAnimation() { arrive("Idle"); }
    void OnFallDownComplete() { arrive("FallDown"); }

private:
    void onCreate() override;
    void onEnable() override;
    void arrive(std::string_view trigger);
    void OnGiftButtonClicked();

    GiftboxType type_ = GiftboxType::Wood;
};

}  // namespace puffmere
