// The two bosses, their attacks, and the darts that hurt them.
#include "board/hazards/boss.h"
#include "core/preference_keys.h"
#include "tutorials/runner/interludes.h"
#include "tutorials/runner/step_view.h"
#include "tutorials/runner/tutorial.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

// The first swipe fills {1, 5} between {1, 4} and {1, 6}, with {2, 5} below. The second draws a
// piece up from {2, 6} into {1, 6} to make row 1 match again, and the third draws one from {5, 1}
// into the gap at {5, 0}, for column 0, rows 4 to 6. The last step only waits for OK.
Script HelpBoss() {
    return {.name = "HelpBoss",
            .level = 46,
            .steps = {{.ask = ask::swipe({0, 5}, {1, 5}),
                       .hand = {.fromAbove = true},
                       .lit = {{1, 4}, {1, 6}, {2, 5}},
                       .locked = {{1, 4}, {1, 6}, {2, 5}, {0, 4}},
                       .speech = {"helpBoss1"},
                       .dimming = 0.7f,
                       .stages = {{"helpBossStage", 1}}},
                      {.ask = ask::swipe({1, 6}, {2, 6}),
                       .lit = {{1, 5}, {1, 4}, {2, 5}},
                       .locked = {{1, 5}, {1, 4}, {2, 5}},
                       .speech = {"helpBoss2"},
                       .stages = {{"helpBossStage", 2}}},
                      {.ask = ask::swipe({5, 0}, {5, 1}),
                       .lit = {{4, 0}, {6, 0}},
                       .locked = {{4, 0}, {6, 0}, {6, 1}},
                       .litControls = {objectivesControl},
                       .speech = {"helpBoss3"},
                       .stages = {{"helpBossStage", 3}}},
                      {.speech = {"helpBoss4", "helpBoss5", spritePicture("objDart")},
                       .okAfter = 1,
                       .stages = {{"helpBossStage", 4}}}},
            .ending = {.restartsHint = false},
            // It stays there for the rest of the level.
            .finalStages = {{"helpBossStage", 4}}};
}

// The lesson goes on even if he finds nothing to attack.
Routine showGooAttack(Ref<Tutorial> tutorial) {
    help().teachingBossAttack = true;
    // Registered before the wait, so the flag also falls if the tutorial ends in the middle of the
    // attack. The line after the wait clears it in the normal run, since two more steps follow
    // before the end.
    tutorial->untilEnd([] { help().teachingBossAttack = false; });
    co_await boss().start(boss().bossAttack(false, 0));
    help().teachingBossAttack = false;
    tutorial->setStages({{"helpBossAttackStage", 2}});
}

// The preference is set at the start, so the attack counts as shown even if the lesson is left
// early. The counter does not simply climb: 1 for the message, 2 once he has attacked, 1 again for
// the first swipe, then 3, and 4 at the end.
Script HelpBossAttack() {
    return {.name = "HelpBossAttack",
            .level = 47,
            .onStart = [](Tutorial&) { prefs::shownBossAttack.set(1); },
            .steps = {{.speech = {"txtSlimeHelp1", "txtSlimeHelpHdr", templatePicture("Cells/Sticky")},
                       .okAfter = 4.5f,
                       .okActsAtOnce = true,  // the message goes, and he attacks
                       .board = BoardAccess::Closed,
                       .after = showGooAttack,
                       .stages = {{"helpBossAttackStage", 1}}},
                      {.ask = ask::swipe({4, 3}, {5, 3}),
                       .lit = {{4, 1}, {5, 1}, {4, 2}},
                       .locked = {{4, 1}, {5, 1}, {4, 2}},
                       .speech = {"txtSlimeHelp2"},
                       .stages = {{"helpBossAttackStage", 1}}},
                      {.ask = ask::swipe({3, 1}, {4, 1}),
                       .lit = {{4, 0}, {4, 2}, {5, 1}},
                       .locked = {{4, 0}, {4, 2}, {5, 1}, {2, 1}, {3, 2}},
                       .speech = {"txtSlimeHelp3"},
                       .stages = {{"helpBossAttackStage", 3}}}},
            .ending = {.delay = 0.6f, .restartsHint = false},
            .finalStages = {{"helpBossAttackStage", 4}}};
}

// The step waits for a press of the Dartpower button and not for a move, so it lights and locks no
// cells.
Script HelpDart() {
    return {.name = "HelpDart",
            .level = 50,
            .steps = {{.pause = 1,
                       .ask = ask::press(GameRewardType::Dartpower),
                       .speech = {"bossHint1"},
                       .answersEarly = true,
                       .stages = {{"helpDartStage", 1}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpDartStage", 2}}};
}

Routine showJesterAttacks(Ref<Tutorial> tutorial) {
    // Raising the flag asks for the attacks; the wait below lasts until the flag has been lowered
    // elsewhere. The untilEnd call lowers it if the tutorial ends first, so it cannot outlast the
    // lesson.
    help().bossAttacksFromHelp = true;
    tutorial->untilEnd([] { help().bossAttacksFromHelp = false; });
    co_await inlined(awaitEffect(tutorial, [] { return !help().bossAttacksFromHelp; }));
    tutorial->setStages({{"helpBoss2Stage", 3}});
}

Script HelpBoss2() {
    // The cells that the second step lights and locks: three in row 1, columns 4 to 6, and three
    // in column 7, rows 2 to 4. They are written down here, not read from the attack, so they must
    // be kept in step with where he strikes on this board.
    const std::vector<CellPos> attacked{{1, 4}, {1, 5}, {1, 6}, {3, 7}, {4, 7}, {2, 7}};
    return {.name = "HelpBoss2",
            .level = 631,
            .steps = {{.ask = ask::swipe({3, 1}, {3, 2}),
                       .lit = {{2, 2}, {4, 2}},
                       .locked = {{2, 2}, {4, 2}, {2, 1}, {3, 3}},
                       .dimming = 0.7f,
                       .after = showJesterAttacks,
                       .stages = {{"helpBoss2Stage", 1}}},
                      {.lit = attacked,
                       .locked = attacked,
                       .speech = {"txtHelpJester1"},
                       .okAfter = 1,
                       .stages = {{"helpBoss2Stage", 2}}}},
            .ending = {.restartsHint = false},
            // It stays there for the rest of the level.
            .finalStages = {{"helpBoss2Stage", 3}}};
}

}  // namespace

// In the order of their levels: 46, 47, 50 and 631.
std::vector<Script> bossScripts() { return {HelpBoss(), HelpBossAttack(), HelpDart(), HelpBoss2()}; }

}  // namespace puffmere
