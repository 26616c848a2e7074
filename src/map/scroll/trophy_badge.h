// The cup that the player's frame wears while a streak of the trophy tournament lasts.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

class TrophyBadge : public Component {
public:
    // Brings the cup up to the stored streak. True when that streak is news to the player.
    bool CheckAndChangeTrophy();

protected:
    void onCreate() override;
    void onEnable() override { SetTrophyOnFramMove(); }

private:
    void SetTrophyOnFramMove();
    void showTrophy(int number);
    void growInto(int number);
    void removeBadge();

    Ref<Object> badge_;
};

}  // namespace puffmere
