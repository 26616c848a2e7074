// What a boss throws, and where.
#pragma once

#include "board/record.h"
#include "level/settings/boss_settings.h"

namespace puffmere {

struct BossAttack {
    NegativeSurprise caseId{};
    BlockManager* target = nullptr;  // null when the attack that he drew has nothing to hit
    bool atDarts = false;
};

// Darts on plain cells come first; without any he curses a free balloon. Nothing when the board has neither.
std::optional<BossAttack> chooseAttack(const BossSettings& settings);

}  // namespace puffmere
