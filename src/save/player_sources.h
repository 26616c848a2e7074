// What the saved progress reads of the player's session and cloud id, which folders above it keep: they fill it in as
// the game starts. Until then no session has begun and the player has no id.
#pragma once

#include <functional>
#include <string>

namespace puffmere {

struct PlayerSources {
    // The session's number, 1 in the very first.
    std::function<int()> sessionCount = [] { return 0; };
    // The visible form of the player's cloud id, empty while there is none.
    std::function<std::string()> shortUniqueId = [] { return std::string(); };
};
PlayerSources& playerSources();

}  // namespace puffmere
