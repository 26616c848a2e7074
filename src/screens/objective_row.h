// A level's objectives side by side, as the screens around it show them.
#pragma once

#include <span>

#include "core/level_results.h"
#include "prelude/prelude.h"

namespace puffmere {

// Centres the container's active children in a row, `gap` apart.
void arrangeInRow(const Object& container, float gap);

// Where one, two, three or four objectives stand in a result screen's well, in world units from its middle.
using WellPlaces = std::array<std::vector<float>, 4>;
// Those of the level-failed screens and of a level tournament's rescue offer.
extern const WellPlaces wideWellPlaces;
// Sets the container's active children at the places for their number, in order; more than four keep theirs.
void placeInWell(const Object& container, const WellPlaces& places);

enum class ObjectiveMarks { None, TickOrCross };

// Fills the boxes of a "Screens/Objectives" from scratch. With more objectives than boxes, none is shown.
void SetObjectives(const Object& container, std::span<const objectiveStatus> objectives,
                   ObjectiveMarks marks = ObjectiveMarks::None);

}  // namespace puffmere
