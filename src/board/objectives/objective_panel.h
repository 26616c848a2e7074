// The rows of the objective panel: an icon, a count and a tick each.
#pragma once

#include "board/record.h"
#include "core/level_results.h"
#include "level/objective_targets.h"

namespace puffmere {

// Names a row: an order, or the jelly, stone, birds or ingredients.
struct RowId {
    RowId(Objective objective) : kind(objective) {}
    RowId(OrderId id) : kind(Objective::Orders), order(id) {}

    Objective kind;
    std::optional<OrderId> order;
};

// Whatever concerns a row that the level does not have is passed over.
class ObjectivePanel : public Record {
public:
    // Where flights land. Null without such a row.
    Ref<Object> icon(RowId id) const;

    // A count of 0 is hidden.
    void updateTxt(RowId id, int left);
    void objectiveHitAnim(RowId id);
    // The row is done. Only the first call shows.
    void rightMarkAnim(RowId id);

    // The rows as the player sees them, for the screens after a loss. A boss level has none.
    std::vector<objectiveStatus> statuses() const;
    // "12_0_3", or the boss's health: what the saved statistics keep of a lost attempt.
    std::string remainingObjString() const;

    void setUp(const LevelDocument& document) override;
    void onBoardBuilt() override;

private:
    struct Row {
        ObjectiveTarget target;
        Ref<Object> slot;
        std::string sprite;
        int shown = 0;
        bool ticked = false;

        bool is(RowId id) const { return target.kind == id.kind && (!id.order || target.order == *id.order); }
        void show(int left);
    };

    std::vector<Row> rows_;
};

inline ObjectivePanel& objectivePanel() { return record<ObjectivePanel>(); }

}  // namespace puffmere
