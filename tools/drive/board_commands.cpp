// Playing a level: entering it, touching and reading its board, and handing it to the bot.
#include "board/game_play.h"
#include "board/model/board_check.h"
#include "bot/bot.h"
#include "bot/lesson.h"
#include "drive/board_report.h"
#include "drive/commands.h"
#include "drive/level_play.h"
#include "engine/storage/safe_file.h"

namespace puffmere::driver {
namespace {

CellPos cellAt(const Arguments& arguments, size_t index) {
    return {arguments.integer(index), arguments.integer(index + 1)};
}

void enter(const Arguments& arguments, Json&) {
    if (arguments.count() < 2) return enterLevel(arguments.integer(0));
    const std::optional<std::string> text = readFile(arguments.rest(1));
    if (!text) fail("cannot read {}", arguments.rest(1));
    enterLevel(arguments.integer(0), LevelFile{arguments.rest(1), *text});
}

void settleDown(const Arguments&, Json& answer) {
    const double start = Time::now(Clock::Real);
    settle();
    answer["seconds"] = Time::now(Clock::Real) - start;
}

void autoplay(const Arguments& arguments, Json& answer) {
    bot::Orders orders;
    if (arguments.count() > 0) orders.moves = arguments.integer(0);
    if (!GamePlay::instance) settle();  // a loading tip may be on its way to one
    const bot::Game game = bot::play(orders);
    answer["outcome"] = nameOf(game.standing);
    answer["moves"] = game.moves;
    answer["seconds"] = game.seconds;
}

// Only the numbers that the piece uses.
Json valuesOf(const BoardReport::Cell& cell) {
    const PieceNumbers& values = cell.values;
    Json found = Json::object();
    for (const auto& [name, value] : {std::pair{"variant", cell.piece ? static_cast<int>(cell.piece->variant) : 0},
                                      {"counter", values.counter},
                                      {"health", values.health},
                                      {"damage", values.damage},
                                      {"layer", values.layer},
                                      {"direction", values.direction},
                                      {"power", values.power}}) {
        if (value != 0) found[name] = value;
    }
    return found;
}

Json toJson(const BoardReport::Cell& cell) {
    return {{"code", number(cell.code)},
            {"kind", cell.piece ? Json(number(cell.piece->kind)) : Json()},
            {"colour", cell.piece ? number(cell.piece->colour) : 0},
            {"values", valuesOf(cell)}};
}

void board(const Arguments&, Json& answer) {
    const BoardReport report = boardReport();
    const bool isOpen = GamePlay::instance && gamePlay().isBoardBuilt();
    const std::optional<bot::Lesson> lesson = isOpen ? bot::currentLesson() : std::nullopt;
    answer.update({{"rows", report.rows},
                   {"columns", report.columns},
                   {"score", report.score},
                   {"stars", report.stars},
                   {"moves", report.moves},
                   {"time", report.time},
                   {"outcome", nameOf(report.standing)},
                   {"objectives", Json::array()},
                   {"tutorial", lesson ? Json(lesson->name) : Json()},
                   {"faults", isOpen ? checkBoard() : std::vector<std::string>()}});
    for (const auto& [name, left] : report.objectives) answer["objectives"].push_back({{"name", name}, {"left", left}});
    for (size_t index = 0; index < report.cells.size(); ++index)
        answer["cells"][index / static_cast<size_t>(report.columns)].push_back(toJson(report.cells[index]));
}

const Commands commands{
    {"level", enter},
    {"settle", settleDown},
    {"autoplay", autoplay},
    {"board", board},
    {"tap-cell", [](const Arguments& a, Json&) { tapCell(cellAt(a, 0)); }},
    {"swipe", [](const Arguments& a, Json&) { swipe(cellAt(a, 0), cellAt(a, 2)); }},
    {"seed", [](const Arguments& a, Json&) { bot::seedGameAndBot(static_cast<std::uint64_t>(a.integer(0))); }, false},
};

}  // namespace
}  // namespace puffmere::driver
