// The gift event's popups: its start, what a box holds, a box won, and its end.
#pragma once

#include "events/gift/gift_event.h"

namespace puffmere {

// The map queues these with the priority Gift when the controller's flags call for them.
namespace giftPopups {
inline constexpr std::string_view start = "Prefabs/Popups/LevelGiftEventStart";
inline constexpr std::string_view winner = "Prefabs/Popups/LevelGiftEventWinner";
inline constexpr std::string_view over = "Prefabs/Popups/LevelGiftEventClose";
}  // namespace giftPopups

void showGiftBoxPopup(GiftboxType type);

}  // namespace puffmere
