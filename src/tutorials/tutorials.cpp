/*
 * Hangs listeners on each level as it opens, and lets the board's events decide when a tutorial
 * starts. A script made for the level's number goes first; the dart demonstration is the fallback
 * for boss levels that teach the attack.
 */
#include "tutorials/tutorials.h"

#include "board/events.h"
#include "board/game_play.h"
#include "board/help_state.h"
#include "board/powers/power_lessons.h"
#include "core/boss_lesson.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "level/level_document.h"
#include "tutorials/bosses/help_power_btn.h"
#include "tutorials/runner/tutorial.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

// The order matters if two scripts name the same level: the search takes the first it meets.
constexpr std::array families{
    balloonScripts, powerScripts, bossScripts, pieceScripts, creatureScripts, gadgetScripts, toyScripts, demoScripts,
};

// Nothing is remembered: a level teaches its lesson every time that it is played.
void startLevelTutorial() {
    if (!tutorialSwitches().showHelp || !tutorialSwitches().levelLessons || currentLevelTrack() != LevelTrack::Normal)
        return;
    const auto script = std::ranges::find(levelScripts(), session().LevelNo, &Script::level);
    if (script != levelScripts().end()) {
        // `play` takes its script by value, so the shared list stays whole for the next time.
        Tutorial::play(*script);
    } else if (level().boss.mode != BossMode::None && teachesBossAttack(session().LevelNo)) {
        prefs::shownBossAttack.set(1);
        Tutorial::play(HelpVideoDart());
    }
}

void onLevelOpened() {
    GamePlay& level = gamePlay();
    level.listen(boardEvents().tutorialDue, startLevelTutorial);
    level.listen(boardEvents().comboTutorialDue, [] { Tutorial::play(comboPowerScript()); });
    level.listen(powerLessons().videoOfferDue, [] { Tutorial::play(videoOfferScript()); });
    level.listen(powerLessons().dartRefused, HelpPowerBtn::open);
}

}  // namespace

const std::vector<Script>& levelScripts() {
    static const std::vector<Script> scripts = [] {
        std::vector<Script> all;
        for (const auto family : families) std::ranges::move(family(), std::back_inserter(all));
        return all;
    }();
    return scripts;
}

void startTutorials() {
    // A second call would otherwise subscribe twice, and each level would then get its listeners
    // double.
    BoardEvents::levelOpened.unsubscribe(forever());
    BoardEvents::levelOpened.subscribe(forever(), onLevelOpened);
}

}  // namespace puffmere
