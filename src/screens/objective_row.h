// A level's objectives side by side, as the screens around it show them.
#pragma once

#include <span>

#include "core/level_results.h"
#include "prelude/prelude.h"

namespace puffmere {

// Centres the container's active children in a row, `gap` apart.
void arrangeInRow(const Object& container, float gap);
// Sets the container's active children at these x positions, in world units from its centre, in order.
void placeInRow(const Object& container, std::span<const float> places);

enum class ObjectiveMarks { None, TickOrCross };

// Fills the boxes of a "Screens/Objectives" from scratch. With more objectives than boxes, none is shown.
void SetObjectives(const Object& container, std::span<const objectiveStatus> objectives,
                   ObjectiveMarks marks = ObjectiveMarks::None);

}  // namespace puffmere
