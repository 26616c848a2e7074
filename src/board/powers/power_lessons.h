// How a tutorial takes charge of the powers: it sets these fields, and hears of the player through the events.
#pragma once

#include <functional>
#include <optional>

#include "board/record.h"
#include "core/powers.h"
#include "level/cell_pos.h"

namespace puffmere {

// What the next press of the dragon button does, whatever the bar holds. The press sets it back to `None`.
enum class DragonLesson {
    None,
    StartsParty,
    OpensShop,  // in its tutorial form
    Nothing,    // the tutorial itself answers `dragonPressed`
};

class PowerLessons : public Record {
public:
    // The next press of this power counts even while the board is closed, and never leads to the shop. It costs a
    // power only the first time that the tutorial is played, and cannot be taken back except by skipping it.
    std::optional<GameRewardType> awaitedPress;
    // Narrows the cells at which the selected power may be aimed.
    std::function<bool(const BlockManager*)> mayAimAt;
    DragonLesson dragon = DragonLesson::None;
    // The cell on which the rainbow power's tutorial waits for it, while it waits.
    std::optional<CellPos> rainbowCell;
    // The share of the dragon bar that a disco ball fills, in place of the episode's.
    std::optional<float> ballFill;

    // The awaited press has come; the power is selected, or the dart thrown, right after this.
    Event<GameRewardType> pressed;
    // The selected power has accepted a cell, and acts right after this.
    Event<GameRewardType, BlockManager*> aimed;
    // The rainbow power has been tapped onto the tutorial's cell, and is placed right after this.
    Event<> rainbowPlaced;
    // A piece of the swap power stands in its hat: the first or the second.
    Event<int> swapPicked;
    Event<> dragonPressed;  // for a lesson
    Event<> dragonBarFilled;
    Event<> comboPressed;
    // Powers are on offer for a video for the first time, which calls for an explanation.
    Event<> videoOfferDue;
    // The dart was pressed in a level without a boss.
    Event<> dartRefused;
};

inline PowerLessons& powerLessons() { return record<PowerLessons>(); }

}  // namespace puffmere
