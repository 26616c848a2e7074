// What the map asks itself at the end of every run: which popups are due.
#pragma once

#include "map/map_part.h"

namespace puffmere {

class PopupChecks : public MapPart {
public:
    // The first popup that it finds due opens at once; the others follow by priority.
    void DoShowPopupOnEpisodeScreen();
    // Those after the trophy's, for when a trophy popup has handed back to the map.
    void CallOtherPopupCodeFromTrophy();

private:
    void checkTrophy();
    void checkAfterTrophy(bool afterLevel);
    void checkRewards();
    void checkSeasonalEvent(bool afterLevel);
    void checkPromotions(bool afterLevel);
    void checkBoostScreen();
};

}  // namespace puffmere
