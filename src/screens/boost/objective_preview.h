// What the level about to be played will ask for, before it is built.
#pragma once

#include "core/level_results.h"
#include "level/settings/boss_settings.h"
#include "prelude/prelude.h"

namespace puffmere {

struct LevelPreview {
    BossMode boss = BossMode::None;
    // Empty on a boss level, and where only the score counts.
    std::vector<objectiveStatus> objectives;
};

// Nothing for a level whose document is missing or unsound. The level says so when it is opened.
std::optional<LevelPreview> ReadLevel();

// Fills a "Screens/ObjectiveBox".
void showPreview(const Object& ObjectiveBox, const LevelPreview& preview);

}  // namespace puffmere
