/*
 * Lays out the children of a container and fills objective boxes with icon, counter and marks.
 * SetObjectives activates as many boxes as there are objectives, fills them, and then has
 * arrangeInRow centre them. Both layout functions skip inactive children, so visibility must be
 * settled before they are called.
 */
#include "screens/objective_row.h"

#include "engine/render/image.h"
#include "engine/render/screen.h"
#include "engine/render/text.h"

namespace puffmere {
namespace {

// For an order that has no picture of its own.
constexpr std::string_view anyIcon = "star";
constexpr float boxGap = 12;

// The counter is hidden only for a met objective whose count is 0. An unmet one shows even a 0,
// and a met one with 5 shows the 5.
void fillBox(const Object& box, const objectiveStatus& objective, ObjectiveMarks marks) {
    const bool done = objective.objStatus;
    box.get<Image>("obj").setSprite(objective.objName.empty() ? anyIcon : objective.objName);
    box.get<Text>("objCounter").setText(std::to_string(objective.objCounter));
    box.child("objCounter").setActive(!done || objective.objCounter > 0);
    box.child("done").setActive(marks == ObjectiveMarks::TickOrCross && done);
    box.child("cancel").setActive(marks == ObjectiveMarks::TickOrCross && !done);
}

}  // namespace

void arrangeInRow(const Object& container, float gap) {
    std::vector<Ref<Object>> shown = container.children();
    std::erase_if(shown, [](const Ref<Object>& child) { return !child->activeSelf(); });

    // Starts at minus one gap because n children have n - 1 gaps between them. Three children 100
    // wide with a gap of 12 give 324, so the row starts at -162 and the centres fall at -112, 0
    // and 112.
    float width = -gap;
    for (const Ref<Object>& child : shown) width += child->size.x + gap;
    float left = -width / 2;
    for (const Ref<Object>& child : shown) {
        child->position.x = left + child->size.x / 2;
        left += child->size.x + gap;
    }
}

const WellPlaces wideWellPlaces{{{0}, {-1, 1}, {-1.5f, 0, 1.5f}, {-1.5f, -0.5f, 0.5f, 1.5f}}};

void placeInWell(const Object& container, const WellPlaces& places) {
    std::vector<Ref<Object>> shown = container.children();
    std::erase_if(shown, [](const Ref<Object>& child) { return !child->activeSelf(); });
    // The empty case must leave here, since size() - 1 would wrap round to a huge index below.
    if (shown.empty() || shown.size() > places.size()) return;
    const std::vector<float>& row = places[shown.size() - 1];
    for (std::size_t index = 0; index < shown.size(); ++index)
        shown[index]->position.x = row[index] * designPixelsPerUnit;
}

void SetObjectives(const Object& container, std::span<const objectiveStatus> objectives, ObjectiveMarks marks) {
    const std::vector<Ref<Object>> boxes = container.children();
    // Emptying the span makes the loop below switch every box off, rather than show an incomplete
    // list.
    if (objectives.size() > boxes.size()) objectives = {};
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        boxes[index]->setActive(index < objectives.size());
        if (index < objectives.size()) fillBox(*boxes[index], objectives[index], marks);
    }
    arrangeInRow(container, boxGap);
}

}  // namespace puffmere
