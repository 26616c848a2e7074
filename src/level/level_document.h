// A level as a plain, validated value. Code that needs one subject only includes that subject's header.
#pragma once

#include "level/settings/board_layout.h"
#include "level/settings/boss_settings.h"
#include "level/settings/cage_settings.h"
#include "level/settings/colour_settings.h"
#include "level/settings/conveyor_settings.h"
#include "level/settings/creature_settings.h"
#include "level/settings/from_top_settings.h"
#include "level/settings/general_settings.h"
#include "level/settings/objective_settings.h"
#include "level/settings/party_settings.h"
#include "level/settings/piece_values.h"
#include "level/settings/surprise_settings.h"

namespace puffmere {

// The parts depend on each other. The pieces in `board` and `fromTop` decide which other colours
// `colours` lists, and `cages` can hold birds while the flag for them in `goals` is off, so
// whoever changes one part by hand has to keep the others in step.
struct LevelDocument {
    BoardLayout board;
    GeneralSettings general;
    ObjectiveSettings goals;
    BossSettings boss;
    CageSettings cages;
    FromTopSettings fromTop;
    ConveyorSettings conveyors;
    CreatureSettings creatures;
    PieceValues pieceValues;
    SurpriseSettings surprises;
    ColourSettings colours;
    PartySettings party;
    // A new member joins the comparison by itself, as long as its own type can be compared.
    bool operator==(const LevelDocument&) const = default;
};

}  // namespace puffmere
