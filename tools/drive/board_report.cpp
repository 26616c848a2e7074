/*
 * Reads a level's board into plain numbers, and keeps the last such reading once the level's
 * result is called, so that it can be asked for when the level itself has gone. While a board is
 * built, boardReport reads it anew; without one it gives the kept reading, or fails if there is
 * none. The keeping happens at the end of every frame, and has three outcomes: a level still in
 * play drops the old reading, a called result takes one, and a missing board leaves it as it is.
 */
#include "drive/board_report.h"

#include "board/flow/end_of_move.h"
#include "board/flow/finale.h"
#include "board/game_play.h"
#include "board/game_process.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/outcome.h"
#include "drive/commands.h"
#include "engine/render/camera.h"
#include "level/level_document.h"

namespace puffmere::driver {
namespace {

// The place in this list is the order's id, so a name must stay at its number: blue is 0, stripes
// 17. The empty name at 16 holds its place for an id without a name, and taking it out would shift
// every name after it.
constexpr std::array<std::string_view, orderIdLimit> orderNames{"blue",
                                                                "orange",
                                                                "purple",
                                                                "yellow",
                                                                "green",
                                                                "red",
                                                                "pink",
                                                                "jam",
                                                                "power breakers",
                                                                "mines",
                                                                "jumpers",
                                                                "bees",
                                                                "planes",
                                                                "gummies",
                                                                "lockers",
                                                                "balloon eaters",
                                                                "",
                                                                "stripes",
                                                                "wrappers",
                                                                "butterflies",
                                                                "gifts",
                                                                "licorice",
                                                                "colour blasts",
                                                                "keys",
                                                                "locks",
                                                                "rainbows",
                                                                "angels",
                                                                "devils",
                                                                "angel eggs",
                                                                "devil eggs",
                                                                "wobblers",
                                                                "teddies",
                                                                "layered covers",
                                                                "rings",
                                                                "clouds",
                                                                "candy bags",
                                                                "stars",
                                                                "netted butterflies",
                                                                "bubble fish",
                                                                "robots",
                                                                "shell generators",
                                                                "rocks"};

std::string nameOf(OrderId order) {
    // An id past the end and one with an empty name both come out by number, as "order 16" does.
    // The cast makes a negative id a huge index, so the bound check catches that as well.
    const auto index = static_cast<std::size_t>(order);
    return index < orderNames.size() && !orderNames[index].empty() ? std::string(orderNames[index])
                                                                   : fmt::format("order {}", number(order));
}

std::vector<BoardReport::Goal> goals() {
    const ObjectiveSettings& asked = level().goals;
    std::vector<BoardReport::Goal> rows;
    // Adds a row only for a goal that the level asks for. What is left counts only while the
    // objective is pending, and never goes below 0: with a target of 5000 and a score of 6200 the
    // difference is -1200, and the row says 0. A counter that still holds something after its
    // objective was met says 0 too.
    const auto add = [&](Objective kind, std::string name, std::ptrdiff_t left) {
        const bool open = objectives().isPending(kind) && left > 0;
        if (asked.objectives[kind]) rows.push_back({std::move(name), open ? static_cast<int>(left) : 0});
    };
    // The wide type makes the subtraction itself wide, so a score far past its target cannot
    // overflow an int; add narrows the number only after it has proved positive.
    add(Objective::Score, "score", std::ptrdiff_t{asked.targetScore} - score().levelScore);
    add(Objective::Jelly, "jelly", objectives().jellyCounter);
    add(Objective::Stone, "stone", objectives().stoneCounter);
    // Every order gets a row of its own, but they share one pending flag. While some are still
    // open, a filled one shows 0 by its own remaining count.
    for (const OrderSetup& order : asked.orders)
        add(Objective::Orders, nameOf(order.id), objectives().remaining(order.id));
    // Counts the lists that still hold something, not the cells in them: three lists of 4, 0 and 2
    // cells leave two birds.
    add(Objective::Birds, "birds",
        std::ranges::count_if(cellGroups().princessBlocksList, std::not_fn(&CellList::empty)));
    add(Objective::Ingredients, "ingredients", objectives().ingCounter);
    // Both kinds of boss share one health counter. The level's settings decide which kind gets a
    // row.
    for (const Objective boss : {Objective::Boss1, Objective::Boss2}) add(boss, "boss", bossHealth().bossHealthCounter);
    return rows;
}

Standing standing() {
    // The win is tested first, so a level with both flags set counts as won.
    if (outcome().askedOnce) return Standing::Won;
    return outcome().gameOver ? Standing::Lost : Standing::Playing;
}

BoardReport readBoard() {
    // The score and the stars change their source together, once the finale is complete: before
    // that they are the level's running ones, afterwards the finale's final ones. Mixing the two
    // would give stars that do not belong to the score.
    const bool isFinal = outcome().levelFinaleComplete;
    BoardReport report{.rows = grid().TotalRowCount,
                       .columns = grid().TotalColumnCount,
                       .score = isFinal ? finale().finalScore() : score().levelScore,
                       .stars = isFinal ? finale().finalStars() : score().starsInLevel,
                       .moves = moves().moveCounter,
                       .time = moves().timeCounter,
                       .standing = standing(),
                       .objectives = goals()};
    // Takes a cell's place under the block root to the world and from there to the screen. It is
    // worked out once, before the loop, since all the cells share that root and one view.
    const Transform toScreen = viewOf(gameProcess().gameBoard).toScreen() * gameProcess()._BlockRoot->worldTransform();
    for (const BlockManager* cell : grid().cells()) {
        // Only the code is given here, so a cell without a piece leaves the loop with its piece
        // empty and its numbers at their defaults.
        BoardReport::Cell& entry = report.cells.emplace_back(cell->_BlockType);
        entry.screen = toScreen.bounds(Rect::around(cell->position(), Vec2(ObjectBaseScale)));
        if (const Ref<Piece> piece = cell->_Candy) {
            entry.piece = {piece->kind, piece->colour, piece->variant};
            entry.values = piece->values;
            // A generator keeps its count with the hazard's record, and shows it on its label.
            if (piece->kind == PieceKind::ShellGenerator) entry.values.counter = piece->values.shown;
        }
    }
    return report;
}

bool hasBoard() { return GamePlay::instance && gamePlay().isBoardBuilt(); }

// A result screen takes the level away a moment after its result. A result called while a move's world acts, as a
// robot's escape is, leaves that move to be counted.
PerRun<std::optional<BoardReport>> result;

std::optional<BoardReport>& lastResult() { return *result; }

void keepResult() {
    // Without a board the kept reading is left alone, and that is what lets it outlast the level's
    // screen.
    if (!hasBoard()) return;
    if (!outcome().levelResultCalled) {
        // A level in play has no result yet. Dropping the old reading now keeps boardReport from
        // passing off the last level's result as this one's if this level is left early.
        lastResult().reset();
    } else if (!lastResult() || endOfMove().isWorldActing()) {
        // Taken on the first frame that ends with the result called, and then taken again on each
        // frame for as long as the move's world still acts, so that the move is counted. After
        // that it stays as it is.
        lastResult() = readBoard();
    }
}

// Kept from every run's first frame on, a run that follows an account switch too.
const BeginsEveryRun keepsResults{[] { Application::frameEnded.subscribe(thisRun(), keepResult); }};

}  // namespace

std::string_view nameOf(Standing standing) {
    return standing == Standing::Playing ? "playing" : standing == Standing::Won ? "won" : "lost";
}

BoardReport boardReport() {
    // A board that still stands goes before the kept reading, even after the result. The score may
    // still change then, as when the finale completes, and only a fresh reading shows it.
    if (hasBoard()) return readBoard();
    if (!lastResult()) fail("no level is open");
    return *lastResult();
}

}  // namespace puffmere::driver
