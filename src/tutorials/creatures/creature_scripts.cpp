// The creatures of the first thousand levels.
#include "board/creatures/bugs.h"
#include "board/creatures/spiders.h"
#include "board/events.h"
#include "board/model/piece.h"
#include "board/model/piece_lists.h"
#include "board/powers/power_bar.h"
#include "tutorials/runner/interludes.h"
#include "tutorials/runner/step_view.h"
#include "tutorials/runner/tutorial.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

// The nests must stand at these cells on the boards of the two bug lessons: the scripts light them
// by position and do not look for them.
constexpr CellPos angelNest{5, 4};
constexpr CellPos devilNest{5, 3};
// Both bug lessons use this cell, once to steer the flight and again to light the place where the
// bug has come down.
constexpr CellPos bugLanding{7, 1};
constexpr float lastLookTime = 1;
// Where a bug's flight is shown: above the board. Its box is already as small in either shape of the window as it can
// be and still be read.
constexpr BoxPlace flightBox{.portrait = {0, 2.4f}, .landscape = {0, 1.3f}};
// Where the new piece's card stands on the later creatures' boards.
constexpr BoxPlace highCard{.portrait = {0, 3}, .landscape = {0.75f, 2}};

// The next bug to fly goes where the lesson looks for it, and then none flies until the lesson has been read.
void steerNextFlight(Tutorial& tutorial) {
    bugs().scriptedLanding = bugLanding;
    tutorial.listen(bugs().tookOff, [] {
        // The exchange makes this work once: the first bug to take off empties the landing cell
        // and grounds the rest, and a later take-off finds it empty and changes nothing.
        if (std::exchange(bugs().scriptedLanding, std::nullopt)) bugs().grounded = true;
    });
    // If the tutorial ends before lookAtLanding has run, this is what lets the bugs fly again;
    // otherwise they would stay grounded.
    tutorial.untilEnd([] {
        bugs().scriptedLanding.reset();
        bugs().grounded = false;
    });
}

// Also true before a landing cell has been set, so wait for it only after steerNextFlight; the
// other way round the wait would be over at once.
bool bugHasFlown() { return !bugs().scriptedLanding; }

// Runs after a step that keeps its spotlight, so the overlay has to be cleared here. The light
// narrows to the landing cell and the nest for a second, and only once it is gone may the bugs fly
// again.
Routine lookAtLanding(Ref<Tutorial> tutorial, CellPos nest) {
    keepLit(*tutorial, {bugLanding, nest});
    co_await seconds(lastLookTime);
    tutorial->overlay().clear();
    bugs().grounded = false;
}

Routine letPlayOneMove(Ref<Tutorial> tutorial) {
    // Shared, because this function returns the routine and is over before the move is made: the
    // listener and the condition both outlive its locals and must see the same flag.
    const auto due = std::make_shared<bool>(false);
    tutorial->listen(boardEvents().demonstrationDue, [due] { *due = true; });
    return tutorial->letPlayUntil([due] { return *due; });
}

// How to catch a bug is shown a move after its lesson. The boosters wait until then. The lesson's counter holds the
// one value meanwhile and the other from the demonstration's coming on, for the rest of the level.
Script followedBy(Script lesson, Script demonstration, StageValue waiting, StageValue shown) {
    // The demonstration needs at least one step, as its first is changed in place. Of the
    // demonstration only the steps are taken over; name, level and ending remain the lesson's.
    Step& demo = demonstration.steps.front();
    demo.before = letPlayOneMove;
    demo.stages = {waiting};
    // The step's own onAsk is moved into the capture before the new one is assigned over it, and
    // it still runs, after the counter has been set.
    demo.onAsk = [shown, then = std::move(demo.onAsk)](Tutorial& tutorial) {
        tutorial.setStages({shown});
        if (then) then(tutorial);
    };
    std::ranges::move(demonstration.steps, std::back_inserter(lesson.steps));
    lesson.finalStages = {shown};
    return lesson;
}

constexpr std::string_view bugStage = "helpBugStage";
constexpr std::string_view devilStage = "helpDevilStage";

Routine watchAngelFly(Ref<Tutorial> tutorial) {
    keepLit(*tutorial, {angelNest});
    // The landing cell has to be set before the wait below, which watches for it to be emptied by
    // the take-off.
    steerNextFlight(*tutorial);
    co_await inlined(awaitEffect(tutorial, bugHasFlown));
    // Holds only between the flight and the next step, which sets the counter to 3.
    tutorial->setStages({{bugStage, 4}});
}

// Both matches touch the nest at {5, 4}. The first fills column 5, rows 5 to 7, and {5, 5} is its
// right neighbour; the second fills row 6, columns 3 to 5, and {6, 4} lies right below it. After
// the second, watchAngelFly waits for the flight, and the last step explains it with the nest and
// the landing cell lit.
Script HelpBug() {
    return {
        .name = "HelpBug",
        .level = 91,
        .steps = {{.ask = ask::swipe({4, 5}, {5, 5}),
                   .lit = {{6, 5}, {7, 5}, angelNest},
                   .locked = {{6, 5}, {7, 5}, angelNest, {4, 4}, {3, 5}, {4, 6}, {5, 6}},
                   .speech = {.text = "txt_posBugHelp1", .place = BoxPlace{{0.23f, 1.5f}, {0.23f, 1.5f}}},
                   .keepsSpotlight = true,
                   .after = [](Ref<Tutorial> tutorial) { return watchCells(tutorial, {angelNest}); },
                   .stages = {{bugStage, 1}}},
                  {.ask = ask::swipe({6, 2}, {6, 3}),
                   .lit = {{6, 4}, {6, 5}, angelNest},
                   .locked = {{6, 4}, {6, 5}, {6, 1}, {5, 2}, {7, 2}, {5, 3}, {7, 3}, angelNest},
                   .keepsSpotlight = true,
                   .after = watchAngelFly,
                   .stages = {{bugStage, 2}}},
                  {.pause = 0,
                   .lit = {{6, 2}, angelNest, bugLanding},
                   .locked = {angelNest},
                   .speech = {.text = "txt_posBugHelp3", .box = "Prefabs/GamePlay/angleHelpPrefeb", .place = flightBox},
                   .okAfter = 1,
                   .keepsSpotlight = true,
                   .after = [](Ref<Tutorial> tutorial) { return lookAtLanding(tutorial, angelNest); },
                   .stages = {{bugStage, 3}}}},
        .ending = {.restartsHint = false}};
}

bool devilIsOnBoard() {
    return std::ranges::any_of(pieceLists().bugContainer,
                               [](const Ref<Piece>& bug) { return bug->variant == PieceVariant::Negative; });
}

// No power may catch the first devil before he has shown what he does. His flight brings the toolbar back.
Routine awaitDevilsFlight(Ref<Tutorial> tutorial) {
    // Started and not awaited, so the wait for the devil begins while the toolbar is still going
    // away.
    tutorial->start(powerBar().hidePowers());
    tutorial->untilEnd([] {
        // Brings the toolbar back if the lesson ends before his flight has done so; the check
        // keeps it from being shown a second time.
        if (powerBar().awaitsShowPowers()) powerBar().showPowers();
        help().teachingDevil = false;
    });
    co_await inlined(tutorial->letPlayUntil(devilIsOnBoard));

    // Set only once a devil is on the board, and before his flight is steered. The teaching flag
    // falls when he has taken off, or at the end of the tutorial if that comes first.
    help().moveBugFromHelp = help().teachingDevil = true;
    tutorial->setStages({{devilStage, 2}});
    steerNextFlight(*tutorial);
    co_await inlined(tutorial->letPlayUntil(bugHasFlown));
    help().teachingDevil = false;
}

// Its one step asks for no move. The player plays on freely within awaitDevilsFlight until a devil
// has appeared and flown, and only then does the box come up. The counter is 1 during that wait
// and 2 from the devil's appearance.
Script HelpDevil() {
    return {
        .name = "HelpDevil",
        .level = 102,
        .steps = {{.before = awaitDevilsFlight,
                   .lit = {bugLanding, devilNest},
                   .locked = {bugLanding, devilNest},
                   .speech = {.text = "txt_negBugHelp1", .box = "Prefabs/GamePlay/devilHelpPrefeb", .place = flightBox},
                   .okAfter = 1,
                   .keepsSpotlight = true,
                   .after = [](Ref<Tutorial> tutorial) { return lookAtLanding(tutorial, devilNest); },
                   .stages = {{devilStage, 1}}}},
        .ending = {.restartsHint = false}};
}

// It hops into the bottom left corner and throws its web around itself there: the square below and right of its
// landing cell would hang over the board's last row, so the web takes the two rows above the edge.
constexpr Spiders::ScriptedHop spiderHop{.from = {6, 4}, .to = {7, 0}};
constexpr CellArea spiderWeb{{6, 0}, {7, 1}};

Routine watchSpiderHop(Ref<Tutorial> tutorial) {
    // The hop is set before the wait, which ends when the hop has been taken and so emptied. The
    // second wait ends when the teaching flag falls, or when the board is at rest, so the lesson
    // does not hang if no web is thrown.
    spiders().scriptedHop = spiderHop;
    help().teachingSpider = true;
    tutorial->untilEnd([] {
        spiders().scriptedHop.reset();
        help().teachingSpider = false;
    });
    co_await inlined(awaitEffect(tutorial, [] { return !spiders().scriptedHop; }));
    // Its counter goes back to rest as the web is thrown.
    co_await until([] { return !help().teachingSpider || boardIsAtRest(); });
    tutorial->setStages({{"helpSpiderStage", 0}});
}

// The swipe fills row 5, columns 3 to 5, right above the spider at {6, 4}. Start cell and web come
// from the constants above, so the hop and what is lit change together. The counter runs 1, 0 as
// the web is thrown, 2 for the card, and 0.
Script HelpSpider() {
    return {.name = "HelpSpider",
            .level = 436,
            .steps = {{.ask = ask::swipe({4, 4}, {5, 4}),
                       .hand = {.fromAbove = true},
                       .lit = {{5, 3}, {5, 5}, spiderHop.from},
                       .locked = {{5, 3}, {5, 5}, spiderHop.from, {4, 3}, {4, 5}},
                       .dimming = 0.7f,
                       .after = watchSpiderHop,
                       .stages = {{"helpSpiderStage", 1}}},
                      {.litAreas = {spiderWeb},
                       .speech = {.text = "helpSpider1",
                                  .title = "helpSpiderTitle",
                                  .picture = spritePicture("objSpider"),
                                  .place = BoxPlace{{0, 1.6f}, {0, 1.6f}}},
                       .okAfter = 1,
                       .stages = {{"helpSpiderStage", 2}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpSpiderStage", 0}}};
}

// Three matches in a row: column 3, rows 1 to 3; row 4, columns 4 to 6; and column 4, rows 5 to 7.
// The last one lies where its swipe starts, since {6, 5} gives its piece to the gap at {6, 4}.
// Each step counts on the board that the one before has left.
Script HelpBoxBear() {
    return {.name = "HelpBoxBear",
            .level = 691,
            .steps = {{.ask = ask::swipe({2, 2}, {2, 3}),
                       .lit = {{1, 3}, {3, 3}},
                       .locked = {{1, 3}, {3, 3}, {1, 2}, {3, 2}, {2, 4}},
                       .litControls = {objectivesControl},
                       .speech = {.text = "txtBearHelp1",
                                  .place = BoxPlace{.portrait = {0, -1.5f}, .landscape = {0, -1.7f}}},
                       .stages = {{"helpBoxBearStage", 1}}},
                      {.pause = 0,
                       .ask = ask::swipe({4, 3}, {4, 4}),
                       .lit = {{4, 5}, {4, 6}},
                       .locked = {{4, 5}, {4, 6}, {4, 2}, {3, 3}, {5, 3}, {3, 4}, {5, 4}},
                       .speech = {.text = "txtBearHelp2",
                                  .title = "txtBearName",
                                  .picture = spritePicture("Candy_3_bag2"),
                                  .landscapeScale = 0.8f,
                                  .place = highCard},
                       .stages = {{"helpBoxBearStage", 2}}},
                      {.pause = 0,
                       .ask = ask::swipe({6, 4}, {6, 5}),
                       .lit = {{5, 4}, {7, 4}},
                       .locked = {{5, 4}, {7, 4}, {6, 6}, {5, 5}, {7, 5}, {6, 3}},
                       .speech = {.text = "txtBearHelp3",
                                  .title = "txtBearName",
                                  .picture = spritePicture("Candy_3_bag3"),
                                  .landscapeScale = 0.8f,
                                  .place = highCard},
                       .stages = {{"helpBoxBearStage", 3}}}},
            .finalStages = {{"helpBoxBearStage", 0}}};
}

// Both cards share text and title; the colour goes into the picture's template as a number. Only
// the card's sideways place in landscape differs between the steps.
Speech butterflyCard(Colour colour, float landscapeX) {
    return {.text = "txtButterflyHelp1",
            .title = "txtButterflyName",
            .picture = templatePicture("Creatures/Butterfly", {{"colour", number(colour)}}),
            .landscapeScale = 0.8f,
            .place = BoxPlace{.portrait = {0, 3.1f}, .landscape = {landscapeX, 2}}};
}

// The second swipe fills column 3 from row 3 to row 6, a line of four. The piece made at {4, 3}
// falls two rows as {5, 3} and {6, 3} are cleared, so the third step asks for its tap at {6, 3},
// beside the lit {6, 4}.
Script HelpButterfly() {
    return {.name = "HelpButterfly",
            .level = 796,
            .steps = {{.ask = ask::swipe({4, 1}, {4, 2}),
                       .lit = {{3, 2}, {5, 2}, {4, 3}},
                       .locked = {{3, 2}, {5, 2}, {4, 3}, {3, 1}, {5, 1}},
                       .speech = butterflyCard(Colour::Yellow, 2.2f),
                       .stages = {{"helpButterflyStage", 1}}},
                      {.pause = 0,
                       .ask = ask::swipe({4, 2}, {4, 3}),
                       .lit = {{4, 4}, {6, 3}, {5, 3}, {3, 3}},
                       .locked = {{4, 4}, {6, 3}, {5, 3}, {3, 3}, {3, 2}, {5, 2}, {4, 1}},
                       .speech = butterflyCard(Colour::Pink, 2.3f),
                       .stages = {{"helpButterflyStage", 2}}},
                      {.ask = ask::tap({6, 3}),
                       .lit = {{6, 4}},
                       .locked = {{6, 2}, {6, 4}, {7, 3}, {5, 3}},
                       .stages = {{"helpButterflyStage", 3}}}},
            .finalStages = {{"helpButterflyStage", 0}}};
}

// The first swipe fills column 1, rows 2 to 4. The tap of the second step is at {4, 0}, outside
// that line, and the first step locks this cell so that its piece is still there to be tapped.
Script HelpBubbleFish() {
    return {.name = "HelpBubbleFish",
            .level = 841,
            .steps = {{.ask = ask::swipe({3, 0}, {3, 1}),
                       .hand = {.fromAbove = true},
                       .lit = {{2, 1}, {4, 1}, {4, 2}},
                       .locked = {{2, 1}, {4, 1}, {4, 2}, {2, 0}, {4, 0}, {3, 2}},
                       .speech = {.text = "txtBubbleFishHelp1", .place = BoxPlace{{0, -2.2f}, {0, -2.2f}}},
                       .stages = {{"helpBubbleFishStage", 1}}},
                      {.ask = ask::tap({4, 0}),
                       .lit = {{4, 2}, {4, 5}},
                       .locked = {{4, 1}, {5, 0}, {3, 0}},
                       .speech = {.text = "txtBubbleFishHelp2",
                                  .title = "txtBubbleFishName",
                                  .picture = spritePicture("objBubbleFish"),
                                  .place = BoxPlace{{0, 1.75f}, {0, 1.75f}}},
                       .stages = {{"helpBubbleFishStage", 2}}}},
            .ending = delayedEnding,
            .finalStages = {{"helpBubbleFishStage", 0}}};
}

}  // namespace

std::vector<Script> creatureScripts() {
    // The last two values are the counter's while the player makes a free move and from the
    // demonstration on. The angel's counter thus runs 1, 2, 4, 3, 5, 6 and the devil's 1, 2, 3, 4;
    // the last value stays, as followedBy makes it the final stage.
    return {followedBy(HelpBug(), HelpVideoPosBug(), {bugStage, 5}, {bugStage, 6}),
            followedBy(HelpDevil(), HelpVideoNegBug(), {devilStage, 3}, {devilStage, 4}),
            HelpSpider(),
            HelpBoxBear(),
            HelpButterfly(),
            HelpBubbleFish()};
}

}  // namespace puffmere
