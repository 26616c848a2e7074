// The rows of an objective panel, as the level screen and the previews show them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "level/settings/objective_settings.h"

namespace puffmere {

struct LevelDocument;

inline constexpr std::size_t objectiveSlotCount = 4;

struct ObjectiveTarget {
    Objective kind = Objective::Orders;
    OrderId order = OrderId::Blue;  // of an order, or of a colour that hurts the boss
    int count = 0;                  // a boss colour has none

    bool isBossColour() const { return kind == Objective::Boss1 || kind == Objective::Boss2; }
    bool operator==(const ObjectiveTarget&) const = default;
};

// What changes the icons from one level to the next.
struct IconStyle {
    bool specialEpisode = false;
    bool evenLevel = false;
};

// The level screen's rows, in order of precedence and no more than there are slots. A score target has no row; birds
// have one even when they are no objective.
std::vector<ObjectiveTarget> objectiveTargets(const LevelDocument& level);

enum class PreviewOf { Level, EventLevel };

// The rows of the preview before a level, or before a level tournament's level. It leaves out birds that are no
// objective, and counts on the starting board what an order can ask for there. A boss level has no rows.
std::vector<ObjectiveTarget> previewTargets(const LevelDocument& level, PreviewOf preview = PreviewOf::Level);

// "ObjJelly", "ObjStone", "ObjPrincess", "ObjIng", or "img-gameobjective-" and the order's or boss colour's number.
std::string slotName(const ObjectiveTarget& target);

// The name of the sprite; empty for an order that has none.
std::string_view objectiveIcon(const ObjectiveTarget& target, IconStyle style);
std::string_view orderIcon(OrderId order, IconStyle style);

}  // namespace puffmere
