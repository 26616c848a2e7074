#include "board/model/stages.h"

#include <charconv>

namespace puffmere {
namespace {

std::optional<int> numberAfter(std::string_view prefix, std::string_view name) {
    if (!name.starts_with(prefix)) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), value);
    return error == std::errc{} && end == name.data() + name.size() ? std::optional(value) : std::nullopt;
}

}  // namespace

void showStage(Object& look, int stage) {
    for (const Ref<Object>& part : look.children()) {
        if (const auto own = numberAfter("stage", part->name)) part->setActive(*own == stage);
        if (const auto own = numberAfter("pip", part->name)) part->setActive(*own <= stage);
        showStage(*part, stage);
    }
}

void discard(Object& object) {
    object.name = "discarded";
    object.hide();
    object.destroy();
}

}  // namespace puffmere
