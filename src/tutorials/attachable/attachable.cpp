/*
 * Keeps one registry of attachable rows for the whole program, filled as Attachables constants are
 * constructed and read by name or as a sorted list. A row chosen for the next level waits in a
 * single pending owner; when a level opens, the owner is dropped and the row's start function
 * listens for that level's tutorialDue event.
 */
#include "tutorials/attachable/attachable.h"

#include "board/events.h"
#include "board/game_play.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "tutorials/runner/tutorial.h"

namespace puffmere {
namespace {

// The vector is a static inside the function, so it exists before the first constant adds to it,
// in whatever order the source files' constants are built.
std::vector<Attachable>& rows() {
    static std::vector<Attachable> all;
    return all;
}

// Owns the one pending attachment: a new one replaces it.
std::unique_ptr<Tracked>& pending() {
    static PerRun<std::unique_ptr<Tracked>> owner;
    return *owner;
}

}  // namespace

Attachable attachableScript(Script (*script)(), std::string_view board) {
    return {.name = script().name, .board = board, .attach = [script] { Tutorial::play(script()); }, .script = script};
}

Attachables::Attachables(std::initializer_list<Attachable> added) {
    for (const Attachable& row : added) {
        if (findAttachable(row.name)) throw std::logic_error(fmt::format("{} is attachable twice", row.name));
        rows().push_back(row);
    }
}

// The pointers lead into the registry's own vector, so adding a row later may move the rows and
// leave them dangling. The same holds for findAttachable.
std::vector<const Attachable*> attachables() {
    std::vector<const Attachable*> all;
    for (const Attachable& row : rows()) all.push_back(&row);
    std::ranges::sort(all, {}, &Attachable::name);
    return all;
}

const Attachable* findAttachable(std::string_view name) {
    const auto found = std::ranges::find(rows(), name, &Attachable::name);
    return found == rows().end() ? nullptr : &*found;
}

std::optional<std::string> boardDocumentOf(const Attachable& row) {
    if (row.board.empty()) return std::nullopt;
    return readFile(contentFolder() / "data/Attach" / row.board);
}

void attachWhenNextLevelStarts(const Attachable& row) {
    // Replacing the owner also drops an earlier request, so of two calls before a level opens only
    // the second row is attached.
    pending() = std::make_unique<Tracked>();
    BoardEvents::levelOpened.subscribe(pending().get(), [attach = row.attach] {
        pending().reset();
        gamePlay().listen(boardEvents().tutorialDue, attach);
    });
}

}  // namespace puffmere
