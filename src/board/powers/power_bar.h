// The toolbar as the player sees it: which powers it holds, their locks and stocks, and its ways of drawing attention.
#pragma once

#include "board/record.h"
#include "core/powers.h"

namespace puffmere {

class PowerButton;

class PowerBar : public Record {
public:
    PowerButton& button(GameRewardType power) const;
    // On the toolbar in this level, and unlocked.
    bool isUsable(GameRewardType power) const;

    // Redraws every button and the dragon's lock from the saved game.
    void UpdatePowerCount();
    void showStock(GameRewardType power) const;
    // Of the usable powers.
    int GetTotalPowerCount() const;
    bool anyOnePowerZero() const;

    // The buttons ignore the player until the level's intro calls this.
    void enableControls();

    // A tutorial's: the toolbar and the pause button leave after a second, and stay away until they are shown.
    Routine hidePowers();
    void showPowers();
    bool awaitsShowPowers() const { return HidePowerActivated; }
    // The disco's: the toolbar alone.
    void setPowerContainer(bool hide);

    // One of the powers that the player owns shines now and then.
    void StartHighlightingPower();
    void StopHighlightingPower();
    // Points out each power in turn, to a player who keeps failing the newest level.
    Routine callHighlightPowerOnStart();

    void setUp(const LevelDocument& document) override;

private:
    void setPowerPositionAndStatus(bool isBossMode) const;
    void wire(Object& control, int tag);
    void slideToolbar() const;
    Routine highLight();

    bool controlsOn_ = false;
    bool HidePowerActivated = false;
    bool hidden = false;
};

inline PowerBar& powerBar() { return record<PowerBar>(); }

}  // namespace puffmere
