// The two offers of help for a video, each explained when it is first made.
#include "board/flow/hud.h"
#include "board/flow/level_services.h"
#include "board/objectives/moves.h"
#include "board/powers/power_lessons.h"
#include "core/game_controller.h"
#include "tutorials/runner/tutorial.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

// Runs from ask(), and since the step answers early that is at the start of its one second of
// pause. A press in that second therefore answers the step, which is then never drawn. The
// teaching flag is lowered when the tutorial ends, whichever way that comes.
void watchComboButton(Tutorial& tutorial) {
    tutorial.untilEnd([] { help().teachingComboPower = false; });
    tutorial.answerOn(powerLessons().comboPressed);
}

void haltPlay(Tutorial& tutorial) {
    help().helpIsOn = false;
    // onCreate has just raised helpIsOn; this script lowers it again and holds the level paused
    // instead. The undo below must cover each flag set here, or play would stay halted once the
    // offer is gone.
    help().holdsPause = controller().isGamePaused = true;
    tutorial.untilEnd([] { help().helpLevel = help().holdsPause = controller().isGamePaused = false; });
}

// The box is still shrinking away, and the offer flies out of it.
Routine makeOffer(Ref<Tutorial> tutorial) {
    // Runs after the OK has answered the step but before end() closes the overlay, so the button
    // can still be found there.
    levelServices().SetWatchVideoButtonInGamePlay(tutorial->overlay().object().findDeep("btnPurple"));
    co_return;
}

}  // namespace

Script comboPowerScript() {
    const bool boss = isBossLevel();
    // On a timed level the extra moves come as seconds.
    const bool timed = moves().isTimed();
    // Chosen once, as the script is built: a timed boss level gives "helpComboBossTimed", an
    // untimed ordinary one "helpComboNormal".
    const char* speech =
        boss ? (timed ? "helpComboBossTimed" : "helpComboBoss") : (timed ? "helpComboNormalTimed" : "helpComboNormal");
    return {.name = "HelpPowerCombo",
            .declinedByBack = true,
            .steps = {{.pause = 1,
                       .ask = ask::point([]() -> Object& { return hud().comboPower(); }),
                       .speech = {speech, "helpComboTitle", spritePicture(boss ? "power-10" : "power-1")},
                       .answersEarly = true,
                       .onAsk = watchComboButton,
                       .stages = {{"helpPowerComboStage", 1}}}},
            .finalStages = {{"helpPowerComboStage", 0}}};
}

Script videoOfferScript() {
    // With the board closed and no hand, the OK is the step's only answer; it starts to grow in as
    // soon as the box shows.
    return {.name = "HelpInGameVideoPopup",
            .onStart = haltPlay,
            .steps = {{.pause = 1,
                       .litControls = {[]() -> Object& { return hud().powerButtons(); }},
                       .speech = {"helpVideoOffer", "helpVideoOfferTitle", spritePicture("video"),
                                  "Prefabs/GamePlay/InGameVideoPopup"},
                       .okAfter = 0,
                       .board = BoardAccess::Closed,
                       .dimming = 0.9f,
                       .after = makeOffer}}};
}

}  // namespace puffmere
