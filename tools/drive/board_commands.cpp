// Playing a level: entering it, touching and reading its board, and handing it to the bot.
#include "board/game_play.h"
#include "board/help_state.h"
#include "board/input/board_input.h"
#include "board/model/block_manager.h"
#include "board/model/board_check.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/moves.h"
#include "board/objectives/score.h"
#include "board/powers/boosters.h"
#include "board/setup/document_choice.h"
#include "bot/bot.h"
#include "bot/lesson.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "drive/board_report.h"
#include "drive/commands.h"
#include "drive/level_play.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "level/level_document.h"
#include "level/number_series.h"

namespace puffmere::driver {
namespace {

// Two neighbouring arguments make one cell, which is why swipe reads its second cell from index 2.
CellPos cellAt(const Arguments& arguments, size_t index) {
    return {arguments.integer(index), arguments.integer(index + 1)};
}

void enter(const Arguments& arguments, Json& answer) {
    // A single word is a level's number, or "reached" for the profile's last unlocked level. With
    // more, the first is the number and the rest is the path of a document to play as that level.
    if (arguments.count() < 2) {
        enterLevel(arguments.word(0) == "reached" ? profile().LastUnlockedLevel : arguments.integer(0));
    } else {
        const int number = arguments.integer(0);
        const std::filesystem::path file = arguments.rest(1);
        const std::string name = file.filename().string();
        // Off a tournament's track, where the run draws the level that its documents are named by, a document named
        // as another level's is one that this level never reads.
        if (const std::optional<int> named = levelNamedBy(name);
            named && *named != number && currentLevelTrack() != LevelTrack::Event)
            fail("{} is named as level {}'s document, which level {} never reads: give the file another name", name,
                 *named, number);
        // The document is read before the level is entered, so a path that cannot be read fails
        // here and leaves the game where it was.
        const std::optional<std::string> text = readFile(file);
        if (!text) fail("cannot read {}", file.string());
        enterLevel(number, LevelFile{name, *text});
    }
    answer["closed"] = closedOnArrivalAtTheMap();
}

void episode(const Arguments& arguments, Json& answer) {
    const std::string track = arguments.word(0);
    if (track != "normal" && track != "special") fail("an episode is normal or special");
    showEpisode(track == "special" ? LevelTrack::Special : LevelTrack::Normal);
    answer["closed"] = closedOnArrivalAtTheMap();
}

void settleDown(const Arguments&, Json& answer) {
    const double start = Time::now(Clock::Real);
    answer["rest"] = nameOf(settle());
    answer["seconds"] = Time::now(Clock::Real) - start;
}

// The lessons that a player is taught once, and then never again. A level's own tutorial plays every time it is
// played, until this run is told to leave it out.
constexpr std::array onceOnlyLessons{"BoostHelpDone",        "WatchVideoHelp",     "Show_PreviousLevel_Help",
                                     "HelpPowerComboNormal", "HelpPowerComboBoss", "IsComboPowerFirstTime",
                                     "GamePlayVideoHelp",    "PowerBlastByTap",    "rainbowTapedOnce",
                                     "shownBossAttack"};

void tutorials(const Arguments& arguments, Json&) {
    if (arguments.word(0) != "off") fail("tutorials can only be turned off");
    // Two kinds of lesson need two means. Those taught once are marked as taught in their saved
    // preferences, one key each, while the levels' own tutorials, which would play again
    // regardless of such marks, are left out by a switch.
    for (const char* key : onceOnlyLessons) IntPref(key).set(1);
    tutorialSwitches().levelLessons = false;
}

// Searches from the start again after each cut, so a part that forms where two halves meet is
// erased as well. The part must not be empty: an empty one is found at 0 for ever and the loop
// would not end.
void eraseEach(std::string& text, std::string_view part) {
    for (size_t at; (at = text.find(part)) != text.npos;) text.erase(at, part.size());
}

// The rule that awarded it, by the name of its function in the code.
std::string causeOf(const std::source_location& place) {
    // For example, "void puffmere::(anonymous namespace)::award(int)" becomes "void
    // puffmere::award(int)", then "void puffmere::award", then "puffmere::award", and at last
    // "award". The anonymous part has to go first, because it holds a bracket and a space itself,
    // and the two cuts below would stop at those.
    std::string name = place.function_name();
    eraseEach(name, "(anonymous namespace)::");
    name = name.substr(0, name.find('('));
    // A name without a space is kept whole: rfind then gives npos, and npos + 1 wraps round to 0.
    name = name.substr(name.rfind(' ') + 1);
    eraseEach(name, "puffmere::");
    return name;
}

// The file and line, from the game's source folder.
std::string placeOf(const std::source_location& place) {
    const std::string_view file = place.file_name();
    // The last "src/" counts, so a folder of that name higher up does no harm:
    // "/home/src/game/src/board/a.cpp" gives "board/a.cpp". The 4 below is the length of "src/",
    // and a path without it is given whole.
    const size_t source = file.rfind("src/");
    return fmt::format("{}:{}", source == file.npos ? file : file.substr(source + 4), place.line());
}

// A long run is not asked after every move. What an award says is written out only when asked: a cascade at a high
// level awards thousands, and writing each one at once cost a thirtieth of the bot's play.
constexpr size_t mostKeptAwards = 10000;
// The award as it came, with the frame and the real time stamped on it by keepAward, since neither
// could be found out later when takeAwards writes it out.
struct KeptAward {
    ScoreAward award;
    std::int64_t frame = 0;
    double seconds = 0;
};
std::vector<KeptAward> awards;
int droppedAwards = 0;

void keepAward(const ScoreAward& award) {
    // Once the list is full, newcomers are counted and not kept. It therefore holds the first
    // 10000 awards since the last "awards" command, not the latest ones, and a gap lies after its
    // end and never in its middle.
    if (awards.size() >= mostKeptAwards) return void(++droppedAwards);
    awards.push_back({award, Time::frame(), Time::now(Clock::Real)});
}

// The list and the count outlive a run, so each run starts by emptying them; otherwise awards of
// the run before would be reported as this one's. The subscription is made anew for the run that
// thisRun() names.
const BeginsEveryRun recordsAwards{[] {
    awards.clear();
    droppedAwards = 0;
    Score::awarded.subscribe(thisRun(), keepAward);
}};

void takeAwards(const Arguments&, Json& answer) {
    Json taken = Json::array();
    // The exchange empties the list while the loop goes through the old one, so an award is
    // reported once, and a full list has room again from here on. The count of dropped awards
    // starts over in the same way below, to stay in step with the list.
    for (const KeptAward& kept : std::exchange(awards, {}))
        taken.push_back({{"points", kept.award.added},
                         {"asked", kept.award.asked},
                         {"cause", causeOf(kept.award.awardedBy)},
                         {"where", placeOf(kept.award.awardedBy)},
                         {"frame", kept.frame},
                         {"seconds", kept.seconds}});
    answer["awards"] = std::move(taken);
    answer["dropped"] = std::exchange(droppedAwards, 0);
}

void bossReport(const Arguments&, Json& answer) {
    // The level's settings and the boss's health are read only behind this check, and the instance
    // is tested first because gamePlay() needs one.
    if (!GamePlay::instance || !gamePlay().isBoardBuilt()) fail("no level is open");
    const BossSettings& settings = level().boss;
    if (settings.mode == BossMode::None) fail("this level has no boss");
    answer["mode"] = settings.mode == BossMode::First ? "first" : "second";
    answer["health"] = bossHealth().bossHealthCounter;
    answer["healthShown"] = bossHealth().bossHealthCounterForBar;
    answer["fullHealth"] = settings.health;
    answer["stunned"] = bossHealth().jokerStunedMoveCount;
    answer["attackInterval"] = settings.attackInterval;
    // Moves from now until the one after which he attacks.
    Json next;
    // Tries the coming moves one by one and stops at the first that is due, looking no further
    // than one whole interval. With an interval of 0 or less the loop never runs, so isDue is not
    // asked about such an interval, and the answer stays null.
    for (int ahead = 1; settings.attackInterval > 0 && ahead <= settings.attackInterval && next.is_null(); ++ahead)
        if (isDue(settings.attackInterval, moves().made() + ahead)) next = ahead;
    answer["nextAttack"] = next;
}

void autoplay(const Arguments& arguments, Json& answer) {
    bot::Orders orders;
    // The words may come in any order and are optional; what is not named keeps the default of the
    // orders. If several numbers are given, the last one counts.
    for (size_t word = 0; word < arguments.count(); ++word) {
        if (arguments.word(word) == "decided") {
            orders.waitsForResult = false;
        } else if (arguments.word(word) == "skip") {
            orders.patienceWithFinale = 0;
        } else {
            orders.moves = arguments.integer(word);
        }
    }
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
    // The variant belongs to the piece and not to its numbers, so a cell without a piece counts as
    // variant 0 here. Zeros are left out, so a reader must take a missing name as 0.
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
    // A cell without a piece has a null kind. Its colour is 0 then, so the kind is what tells an
    // empty cell, not the colour.
    return {{"code", number(cell.code)},
            {"kind", cell.piece ? Json(number(cell.piece->kind)) : Json()},
            {"colour", cell.piece ? number(cell.piece->colour) : 0},
            {"values", valuesOf(cell)},
            {"rect", rectAnswer(cell.screen)}};
}

void board(const Arguments&, Json& answer) {
    // This comes first because it fails when there is neither an open level nor a kept result.
    // After a level has closed it still gives the kept one, which is why isOpen is worked out
    // apart from it.
    const BoardReport report = boardReport();
    const bool isOpen = GamePlay::instance && gamePlay().isBoardBuilt();
    const std::optional<bot::Lesson> lesson = isOpen ? bot::currentLesson() : std::nullopt;
    // All these names are set whether or not a level is open, so the answer keeps its shape.
    // Tutorial, faults, boosters and selection are not part of the report and can only be read
    // from a live board; they stay null or empty for a kept one.
    answer.update({{"rows", report.rows},
                   {"columns", report.columns},
                   {"score", report.score},
                   {"stars", report.stars},
                   {"moves", report.moves},
                   {"time", report.time},
                   {"outcome", nameOf(report.standing)},
                   {"objectives", Json::array()},
                   {"tutorial", lesson ? Json(lesson->name) : Json()},
                   {"faults", isOpen ? checkBoard() : std::vector<std::string>()},
                   {"boosters", Json::array()},
                   {"freeBooster", Json()},
                   {"selected", Json::array()}});
    if (isOpen) {
        for (const BlockManager* cell : boardInput().selection().cells())
            answer["selected"].push_back({cell->_RowID, cell->_ColumnID});
        for (const GameRewardType booster : boosters().appliedBoosters)
            answer["boosters"].push_back(static_cast<int>(booster));
        if (const auto free = boosters().appliedFreeBooster) answer["freeBooster"] = static_cast<int>(*free);
    }
    for (const auto& [name, left] : report.objectives) answer["objectives"].push_back({{"name", name}, {"left", left}});
    // The cells come in one list, row by row, and are dealt into rows: with 9 columns, cell 20
    // goes to row 2. The arrays come into being on the first push, so a report without cells has
    // no "cells" at all, and nothing is divided by its column count.
    for (size_t index = 0; index < report.cells.size(); ++index)
        answer["cells"][index / static_cast<size_t>(report.columns)].push_back(toJson(report.cells[index]));
}

const Commands commands{
    {"level", enter},
    {"episode", episode},
    {"tutorials", tutorials},
    {"settle", settleDown},
    {"boss", bossReport},
    {"awards", takeAwards},
    {"autoplay", autoplay},
    {"board", board},
    {"tap-cell", [](const Arguments& a, Json&) { tapCell(cellAt(a, 0)); }},
    {"swipe", [](const Arguments& a, Json&) { swipe(cellAt(a, 0), cellAt(a, 2)); }},
    {"seed", [](const Arguments& a, Json&) { bot::seedGameAndBot(static_cast<std::uint64_t>(a.integer(0))); }, false},
};

}  // namespace
}  // namespace puffmere::driver
