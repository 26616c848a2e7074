// What the sources of surprises in a level produce, and with what chances.
#pragma once

#include <optional>

#include "level/power_type.h"
#include "level/surprise_id.h"
#include "level/weighted_list.h"

namespace puffmere {

// What a double counter box opens into.
struct PlaneSetup {
    Colour colour = Colour::Blue;
    int count = 9999;

    bool operator==(const PlaneSetup&) const = default;
};

struct SurpriseSettings {
    // The specials that come from a torn gift, and from a match in a positive area.
    WeightedList<PowerType> surprisePowers;
    WeightedList<PowerType> posAreaPowers;

    WeightedList<PositiveSurprise> posBugSurprise;
    WeightedList<PositiveSurprise> posMysterySurprise;
    WeightedList<NegativeSurprise> negBugSurprise;
    WeightedList<NegativeSurprise> negMysterySurprise;
    WeightedList<NegativeSurprise> counterSurprise;
    WeightedList<SpiderSurprise> spiderSurprise;

    float posMysteryProb = 0;
    float negMysteryProb = 0;

    // The values of the pieces that surprises make, by the colour that the surprise id names.
    PerColour<std::optional<int>> moveCount;
    PerColour<std::optional<int>> hcCount;  // colour blasts
    PerColour<std::optional<int>> giftCount;
    PerColour<std::optional<int>> timeCount;
    PerColour<std::optional<int>> lockCount;         // left by a bug or a mystery
    PerColour<std::optional<int>> lockCountCounter;  // left by a counter object

    WeightedList<PlaneSetup> planes;  // what a double counter box opens into; empty when the level gives none
    bool operator==(const SurpriseSettings&) const = default;
};

}  // namespace puffmere
