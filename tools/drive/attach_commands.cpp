// Attaching the tutorials and demonstrations that no level starts.
#include "board/game_play.h"
#include "drive/commands.h"
#include "drive/level_play.h"
#include "tutorials/attachable/attachable.h"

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

const Commands commands{{"attach", attach}};

}  // namespace
}  // namespace puffmere::driver
