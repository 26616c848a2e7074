// The gauge of the disco mode. Disco balls fill it from level to level, and a tap on the full bar starts the party.
#pragma once

#include "board/record.h"

namespace puffmere {

class dragonParticles;

// How full a bar is that still lacks this share, from 0 to 100.
int getPercentOfVal(float scaleVal);

class DragonBar : public Record {
public:
    // Reads the stored fill, at the level's start and after a purchase.
    void UpdateDragonBar();
    void saveDragonBar() const;
    void resetDragonBar();
    // A ball is on its way, and is destroyed when it arrives. Without one, the step is added at once.
    Routine DragonCollected(Ref<Object> DragonBall);
    // The shop has filled it. A tutorial's fill is not stored.
    void barFillCall(bool isFromHelp);
    // Unlocks it for good once the player has come far enough, and shows the lock until then.
    void refreshLock() const;

    bool onFireBarFull() const { return scaleVal <= 0; }
    // A bar that has just become full first celebrates.
    bool takesTaps() const;
    // Where the balls land.
    Ref<Object> ballIcon() const;
    dragonParticles& look() const;

private:
    float ballFill() const;
    void showFill(bool isLevelStart) const;

    float scaleVal = 1;  // what is still missing: 1 is empty
};

inline DragonBar& dragonBar() { return record<DragonBar>(); }

}  // namespace puffmere
