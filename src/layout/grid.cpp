// Lays the children that are shown out in rows of cells, as a calendar or a choice of flags stands, so that no code
// works out where each one goes.
#include "engine/core/markup.h"
#include "layout/layout.h"

namespace puffmere {
namespace {

// <Grid columns="7" gap="4 6"/> stands the children that are shown, and not on their way out, in rows of `columns`,
// in their order from the top left, each in the middle of a cell as large as the largest of them, with `gap` (across
// and down) between cells. The cells are centred on the grid's place, so the children keep to the middle of their
// parent, where they are anchored unless they say otherwise; a grid of fewer children than `columns` is as wide as
// they are.
class Grid : public Component {
    void configure(const Markup& markup) override {
        markup.read("columns", columns_);
        markup.read("gap", gap_);
        columns_ = std::max(columns_, 1);
    }

    void lateUpdate() override {
        std::vector<Object*> shown;
        Vec2 cell{0};
        for (const auto& item : object().childList()) {
            if (!item->activeSelf() || item->doomed()) continue;
            shown.push_back(item.get());
            cell = glm::max(cell, item->size);
        }
        if (shown.empty()) return;
        const int count = static_cast<int>(shown.size());
        const Vec2 cells(std::min(count, columns_), (count + columns_ - 1) / columns_);
        const Vec2 pitch = cell + gap_;
        // The middle of the top left cell, from the middle of the grid.
        const Vec2 first = Vec2(-1, 1) * (pitch * (cells - 1.f) / 2.f);
        for (int index = 0; index < count; ++index)
            shown[index]->setXY(first + pitch * Vec2(index % columns_, -(index / columns_)));
    }

    int columns_ = 1;
    Vec2 gap_{0};
};
REGISTER_COMPONENT(Grid);

}  // namespace
}  // namespace puffmere
