// What a press on the toolbar does, and the power that waits for its target.
#pragma once

#include <optional>

#include "board/record.h"
#include "core/powers.h"

namespace puffmere {

class Powers : public Record {
public:
    // By the button's tag; see toolbar_powers.h.
    void OnPowerTap(int powerID);
    // Selects a counted power or, pressed again, gives it back; the dart is thrown at once. A power is paid for when it
    // is selected. Skipping a tutorial takes its selection away, and refunds only the swap.
    void TriggerPower(GameRewardType power, bool skipedFromHelp = false);
    void TriggerOnFirePower();

    // While there is one, every tap on the board is for `aimAt`, and nothing is swiped.
    std::optional<GameRewardType> selected() const { return selected_; }
    // Fires the selected power. At a cell that it cannot take, or at none, it stays selected.
    void aimAt(BlockManager* cell);

    // The rainbow power waits for the cell that it is to stand on. No button of the toolbar arms it: only what attaches
    // its tutorial would.
    bool makeRainbowPower = false;
    // Places it on the tapped balloon; a cell without one leaves it armed. While its tutorial waits for it on a cell,
    // only that cell takes it.
    void placeRainbow(BlockManager* cell);

private:
    void select(GameRewardType power);
    void cancel(bool refund);
    void throwDart(bool forLesson);
    Routine disablePowerInUse();

    std::optional<GameRewardType> selected_;
    bool heldByLesson_ = false;
};

inline Powers& powers() { return record<Powers>(); }

// Nothing is moving, pausing or being taught.
bool boardTakesPresses();
// The sound and the lock of a press that counts.
void acknowledgePress(Ref<Object> button);
void countPowerUse(GameRewardType power);

}  // namespace puffmere
