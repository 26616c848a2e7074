// The gift boxes that stand on level buttons: the gift event's, a new player's, and the special episode's.
#pragma once

#include "map/map_part.h"

namespace puffmere {

struct LevelGiftEventRewards;

class GiftBoxes : public MapPart {
public:
    // Places the gift event's boxes anew. Animated, they drop one by one while the map scrolls along.
    void SetLevelGiftboxes(float delay, bool doAnimateBoxes);

    // Puts a new player's gift on level 4.
    void checkForGiftBox();

    // In the special episode, those whose reward is still ahead.
    void placeThemeGiftBoxes();

    // Opens the gift, if any, of the level that the player has reached.
    void openDueGift();

protected:
    void onCreate() override;

private:
    Routine SetLevelGiftboxesWithDelay(float delay, bool doAnimateBoxes);
    Routine dropBoxes();
    Ref<Object> placeBox(const LevelGiftEventRewards& gift);
    void CallSpecialGiftBox();

    std::vector<Ref<Object>> levelGiftBoxes;
};

}  // namespace puffmere
