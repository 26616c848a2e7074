/*
 * Shows the hits left on a look by switching its numbered parts, searching the whole tree beneath
 * it but not the look itself; parts with other names stay as they are.
 */
#include "board/model/stages.h"

#include "engine/core/text.h"

namespace puffmere {
namespace {

std::optional<int> numberAfter(std::string_view prefix, std::string_view name) {
    if (!name.starts_with(prefix)) return std::nullopt;
    return parseNumber<int>(name.substr(prefix.size()));
}

}  // namespace

void showStage(Object& look, int stage) {
    for (const Ref<Object>& part : look.children()) {
        // At stage 2, stage2, pip1 and pip2 are on, while stage1, stage3 and pip3 are off.
        if (const auto own = numberAfter("stage", part->name)) part->setActive(*own == stage);
        if (const auto own = numberAfter("pip", part->name)) part->setActive(*own <= stage);
        showStage(*part, stage);
    }
}

int highestStage(const Object& look) {
    int most = 0;
    for (const Ref<Object>& part : look.children()) {
        for (const std::string_view prefix : {"stage", "pip"}) {
            if (const auto own = numberAfter(prefix, part->name)) most = std::max(most, *own);
        }
        // The highest number may sit deeper down: a stage1 that holds a pip3 gives 3.
        most = std::max(most, highestStage(*part));
    }
    return most;
}

void discard(Object& object) {
    object.name = "discarded";
    object.hide();
    object.destroy();
}

}  // namespace puffmere
