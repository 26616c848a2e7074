/*
 * Adds this folder's records to the board's list. The screen role is instead a component on the
 * HUD's object, so Hud has to be added before the last line can reach it through hud().
 */
#include "board/records.h"

#include "board/flow/end_of_move.h"
#include "board/flow/finale.h"
#include "board/flow/hud.h"
#include "board/flow/intro.h"
#include "board/flow/level_character.h"
#include "board/flow/level_screen_role.h"
#include "board/flow/level_services.h"
#include "board/flow/objective_popup.h"
#include "board/flow/praise.h"

namespace puffmere {

void addFlowRecords(RecordList& records) {
    records.add<Hud>();
    records.add<s_GamePlayPlatForm>();
    records.add<ObjectivePopup>();
    records.add<Intro>();
    records.add<EndOfMove>();
    records.add<Finale>();
    records.add<Praise>();
    records.add<LevelServices>();
    hud().object().add<LevelScreenRole>();
}

}  // namespace puffmere
