/*
 * Plays a tour script against the running game, one line at a time, and calls the given look with
 * a caption wherever there is something to see. A line's first word picks a handler here, and a
 * line with any other first word goes whole to the driver as a command. The tutorial handlers
 * share one loop, which lets the bot act between looks. Failures travel as exceptions up to the
 * line reader, which adds the tour's name and the line's number and ends the walk.
 */
#include "sheets/tour.h"

#include <set>
#include <sstream>

#include "bot/bot.h"
#include "bot/lesson.h"
#include "core/game_controller.h"
#include "core/screen_stack.h"
#include "drive/commands.h"
#include "drive/level_play.h"
#include "engine/core/paths.h"
#include "pack/host.h"
#include "screens/boost/loading_tips.h"
#include "tutorials/attachable/attachable.h"
#include "tutorials/runner/tutorial.h"
#include "tutorials/scripts.h"

namespace puffmere::sheets {
namespace {

namespace fs = std::filesystem;
using driver::Arguments;
using Look = std::function<void(const std::string&)>;

constexpr float popupArrival = 2;
constexpr float tipAction = 0.5f;

// Beside the build's programs, in the build tree.
fs::path toursFolder() { return programFolder().parent_path() / "tours"; }

// The driver reports failure in its answer, so it is turned into an exception here; otherwise the
// tour would go on from the wrong state.
void command(std::string_view line) {
    const driver::Json answer = driver::run(line);
    if (!answer["ok"]) throw std::runtime_error(answer["error"].get<std::string>());
}

void showPopup(const Arguments& line, const Look& look) {
    command("close");
    if (!windows().open("Prefabs/" + line.word(1))) driver::fail("it did not open");
    Application::run(popupArrival);
    look(fs::path(line.word(1)).filename());
}

void film(const Arguments& line, const Look& look) {
    for (int frame = 1; frame <= line.integer(1); ++frame) {
        Application::run(line.number(2));
        look(fmt::format("{} {:.2f} s", line.rest(3), static_cast<float>(frame) * line.number(2)));
    }
}

void showTips(const Look& look) {
    for (int tip = 1; tip <= tipCount; ++tip) {
        Object& panel = instantiate("Screens/LoadingPanel", controller().UICanvas);
        SetLoadingTip(panel, tip);
        Application::run(tipAction);
        look(fmt::format("tip {}", tip));
        panel.destroy();
    }
}

// Follows the tutorial that has started, and looks at each of its steps once.
void followLesson(std::string_view title, const Look& look) {
    // Holds stages, but captions use its size: if only stages 2 and 5 show a step, they become
    // step 1 and step 2.
    std::set<std::size_t> seen;
    // The game must settle before the tutorial is asked for, as the last move may have ended it.
    for (driver::Rest rest; (rest = driver::settle()) != driver::Rest::Popup && Tutorial::running();) {
        const Tutorial& tutorial = *Tutorial::running();
        // It lets the player play until there is something to show.
        if (tutorial.letsPlay()) {
            // A single move, so that the loop can notice a step that appears after it.
            bot::play({.moves = 1});
            continue;
        }
        if (rest != driver::Rest::Lesson) break;
        if (tutorial.shownStep() && seen.insert(tutorial.stage()).second)
            look(fmt::format("{}, step {}", title, seen.size()));
        bot::follow(bot::currentLesson().value());
    }
}

void showLesson(int level, const Look& look) {
    command(fmt::format("progress {}", level));
    driver::enterLevel(level);
    followLesson(fmt::format("level {}", level), look);
}

void showLessons(const Look& look) {
    for (const Script& script : levelScripts()) showLesson(script.level, look);
}

// The tutorials that no level starts, each on its own board: all, or those that the line names.
void showAttached(const Arguments& line, const Look& look) {
    std::set<std::string> names;
    for (size_t word = 1; word < line.count(); ++word) names.insert(line.word(word));
    for (const Attachable* row : attachables()) {
        if (!row->script || (!names.empty() && !names.contains(std::string(row->name)))) continue;
        // Each starts from the same place, as a player who has just reached the level would.
        command(fmt::format("progress {}", attachedLevel));
        command(fmt::format("attach {}", row->name));
        followLesson(row->name, look);
        // The steps that only an entry plays, from the first shown step on.
        for (const Entry& entry : row->script().entries) {
            // The run before has used the tutorial up, so each entry needs progress and attachment
            // afresh.
            command(fmt::format("progress {}", attachedLevel));
            command(fmt::format("attach {}", row->name));
            if (driver::settle() != driver::Rest::Lesson || !Tutorial::running()) continue;
            Tutorial::running()->call(entry.name);
            followLesson(fmt::format("{} from {}", row->name, entry.name), look);
        }
    }
}

void stage(const Arguments& line) {
    driver::LevelFile level{line.word(2), pack::readFile(toursFolder() / line.word(2))};
    // Each word from the third on fills the first '?' still left: "a?b?" with 7 and 9 becomes
    // "a7b9". A word too many finds none, and replace throws.
    for (size_t blank = 3; blank < line.count(); ++blank) level.text.replace(level.text.find('?'), 1, line.word(blank));
    driver::enterLevel(line.integer(1), level);
}

void follow(const std::string& text, const Look& look) {
    const Arguments line(text);
    if (line.count() == 0 || line.word(0).starts_with('#')) return;
    const std::string verb = line.word(0);
    if (verb == "look") return look(line.rest(1));
    if (verb == "film") return film(line, look);
    if (verb == "show") return showPopup(line, look);
    if (verb == "tips") return showTips(look);
    if (verb == "stage") return stage(line);
    if (verb == "lessons") return showLessons(look);
    if (verb == "attached") return showAttached(line, look);
    command(text);
}

}  // namespace

std::vector<std::string> tourNames() {
    std::vector<std::string> names;
    for (const fs::path& file : pack::filesUnder(toursFolder(), ".tour")) names.push_back(file.stem());
    return names;
}

bool isFilm(std::string_view tour) { return tour.starts_with("film"); }

void walk(const std::string& tour, const Look& look) {
    bot::seedGameAndBot(1);
    std::istringstream script(pack::readFile(toursFolder() / (tour + ".tour")));
    int number = 1;
    // Blank lines and '#' lines count too, so the number reported matches the script's own.
    for (std::string line; std::getline(script, line); ++number) {
        try {
            follow(line, look);
        } catch (const std::exception& error) {
            driver::fail("{}.tour:{}: {}: {}", tour, number, line, error.what());
        }
    }
}

}  // namespace puffmere::sheets
