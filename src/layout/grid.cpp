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
// <Grid cell="76 76" centreRows="true"/> takes cells of that size, and without `columns` as many to a row as the
// grid's width holds; with `centreRows` a short last row stands in the middle rather than at the left.
class Grid : public Component {
    void configure(const Markup& markup) override {
        markup.read("columns", columns_);
        markup.read("gap", gap_);
        if (Vec2 cell{0}; markup.read("cell", cell)) cell_ = cell;
        markup.read("centreRows", centreRows_);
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
        const Vec2 pitch = cell_.value_or(cell) + gap_;
        const int fitting = pitch.x > 0 ? static_cast<int>((object().size.x + gap_.x) / pitch.x) : 1;
        const int columns = std::max(columns_ > 0 ? columns_ : fitting, 1);
        const int count = static_cast<int>(shown.size());
        const Vec2 cells(std::min(count, columns), (count + columns - 1) / columns);
        // The middle of the top left cell, from the middle of the grid.
        const Vec2 first = Vec2(-1, 1) * (pitch * (cells - 1.f) / 2.f);
        for (int index = 0; index < count; ++index) {
            const int row = index / columns;
            const float inRow = centreRows_ ? static_cast<float>(std::min(columns, count - row * columns)) : cells.x;
            shown[index]->setXY(first + pitch * Vec2(index % columns + (cells.x - inRow) / 2, -row));
        }
    }

    int columns_ = 0;
    Vec2 gap_{0};
    std::optional<Vec2> cell_;
    bool centreRows_ = false;
};
REGISTER_COMPONENT(Grid);

}  // namespace
}  // namespace puffmere
