// Attaching the tutorials and demonstrations that no level starts.
#include "board/game_play.h"
#include "board/powers/powers.h"
#include "drive/commands.h"
#include "drive/level_play.h"
#include "tutorials/attachable/attachable.h"
#include "tutorials/runner/tutorial.h"

namespace puffmere::driver {
namespace {

std::vector<std::string_view> names() {
    std::vector<std::string_view> all;
    for (const Attachable* row : attachables()) all.push_back(row->name);
    return all;
}

void attach(const Arguments& arguments, Json& answer) {
    if (arguments.count() == 0) {
        answer["names"] = names();
        return;
    }
    const Attachable* row = findAttachable(arguments.word(0));
    if (!row) fail("nothing is attachable as {}; try one of {}", arguments.word(0), fmt::join(names(), ", "));
    answer["name"] = row->name;
    const bool here = arguments.count() > 1 && arguments.word(1) == "here";
    if (here || row->board.empty()) {
        if (!GamePlay::instance) fail("{} is attached to a running level, and none runs", row->name);
        row->attach();
        return;
    }
    const std::optional<std::string> board = boardDocumentOf(*row);
    if (!board) fail("cannot read the board {} of {}", row->board, row->name);
    answer["board"] = row->board;
    attachWhenNextLevelStarts(*row);
    enterLevel(attachedLevel, LevelFile{std::string(row->board), *board});
}

// What a level's own routines would do for a tutorial that nothing in the game advances: call one of its operations,
// or arm the rainbow power that its last step waits for.
void lesson(const Arguments& arguments, Json& answer) {
    const Ref<Tutorial> tutorial = Tutorial::running();
    if (!tutorial) fail("no tutorial runs");
    if (arguments.count() == 2 && arguments.word(0) == "call") {
        if (!tutorial->call(arguments.word(1))) fail("{} cannot {} now", tutorial->script().name, arguments.word(1));
    } else if (arguments.count() == 1 && arguments.word(0) == "rainbow") {
        powers().makeRainbowPower = true;
    } else if (arguments.count() != 0) {
        fail("lesson takes nothing, call OPERATION or rainbow");
    }
    answer["name"] = tutorial->script().name;
    answer["stage"] = tutorial->stage();
    answer["shown"] = bool(tutorial->shownStep());
    answer["awaits"] = tutorial->awaitedCall();
    // What the board's rules know of it, by the names that they read.
    const HelpState& state = help();
    answer["fields"] = {{"helpLevel", state.helpLevel},
                        {"helpIsOn", state.helpIsOn},
                        {"helpTouch", state.helpTouch},
                        {"holdsPause", state.holdsPause},
                        {"skipHelp", state.skipHelp},
                        {"levelFinaleHelpDone", state.levelFinaleHelpDone},
                        {"moveBugFromHelp", state.moveBugFromHelp},
                        {"teachingPlane", state.teachingPlane},
                        {"bossAttacksFromHelp", state.bossAttacksFromHelp},
                        {"teachingBossAttack", state.teachingBossAttack},
                        {"teachingDevil", state.teachingDevil},
                        {"teachingSpider", state.teachingSpider},
                        {"teachingComboPower", state.teachingComboPower}};
    // And the tutorial's own counters, where its script names them.
    for (const StageValue& stage : tutorial->stages()) answer["fields"][std::string(stage.field)] = stage.value;
}

const Commands commands{{"attach", attach}, {"lesson", lesson}};

}  // namespace
}  // namespace puffmere::driver
