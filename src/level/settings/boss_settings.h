// The boss of a level. Both bosses have the same settings; a level has one at most.
#pragma once

#include <optional>
#include <vector>

#include "level/colour.h"
#include "level/surprise_id.h"
#include "level/weighted_list.h"

namespace puffmere {

enum class BossMode { None = 0, First = 1, Second = 2 };

struct BossSettings {
    BossMode mode = BossMode::None;
    int attackInterval = 0;  // 0: never attacks
    int health = 100;        // at least 1
    std::vector<Colour> ColorForBossHit;
    WeightedList<NegativeSurprise> bossSurprise;
    PerColour<std::optional<int>> lockCountFromBoss;

    // The second boss only.
    int boss2AttackTNTCount = 5;
    WeightedList<NegativeSurprise>
        objectToAttackDart;  // the document's kinds 1 and 2 as SeveralSticky, SeveralCounters
    bool operator==(const BossSettings&) const = default;
};

}  // namespace puffmere
