// The rising sounds of what lands on a counter during one step.
#pragma once

#include "board/record.h"

namespace puffmere {

class HitSounds : public Record {
public:
    // The next of five clips, the boss's on its levels; empty from the sixth on.
    std::string GetObjHitSound(bool forObj);
    void playObjHit();
    void playRockHit();

    void beforeStep() override { hitCount = RockhitCount = 0; }

private:
    int hitCount = 0;
    int RockhitCount = 0;
};

inline HitSounds& hitSounds() { return record<HitSounds>(); }

}  // namespace puffmere
