// A player who is short of coins and powers, and keeps failing the newest level, may watch a video for a power.
#pragma once

#include "board/record.h"
#include "core/powers.h"
#include "engine/storage/preferences.h"

namespace puffmere {

enum class AdPlacement;

namespace prefs {
// The offer has been explained.
inline const IntPref GamePlayVideoHelp{"GamePlayVideoHelp"};
}  // namespace prefs

class FreePowers : public Record {
public:
    // Decides, once in a level, whether to make the offer.
    void EnableVideoButtonOnPowers();
    bool CheckForWatchVideo() const;
    // Puts the offer on every empty button. Given the button of the popup that explained it, a copy of its sibling
    // "videoBtnTrail" flies to each.
    void UpdatePowerCountWatchVideo(Ref<Object> btn = {});
    bool isOffered(GameRewardType power) const { return offered_.contains(power); }
    void PowerWatchVideoCondition(GameRewardType powerId) const;

    // A rewarded video has helped in this level.
    bool othervideowatched = false;

protected:
    void onCreate() override;

private:
    void AdMobController_OnAdVideoCompleted(AdPlacement placement);
    Routine trailAnimation(Ref<Object> trail, GameRewardType power);
    Routine addPowerFromVideo(GameRewardType power);

    WorkList<GameRewardType> offered_;
};

inline FreePowers& freePowers() { return record<FreePowers>(); }

// A present that bursts open after half a second in front of the board, and then removes itself.
Object& openGiftBox();

}  // namespace puffmere
