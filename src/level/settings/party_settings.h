// How matches charge the party (disco) mode in a level.
#pragma once

namespace puffmere {

enum class OnFireCondition {
    Never = 0,
    SwapOfColour = 1,  // the player's own matches, in a colour that changes with every move
    EveryMatch = 2,
};

struct PartySettings {
    OnFireCondition onFireCondition = OnFireCondition::Never;
    int totalMatchForOnFire = 5;
    bool operator==(const PartySettings&) const = default;
};

}  // namespace puffmere
