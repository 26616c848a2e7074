/*
 * Draws the launcher or the update window, and runs the replacement as a routine that spans many
 * frames. The run asks the server for one file at a time, writes each acceptable one over the
 * local copy, and at the end waits for the writer before it counts. The run and the window share
 * `text_`, which is the start button's caption as well as the progress line, and `running_`, which
 * bars a second run. `note` belongs to the launcher and outlasts the run.
 */
#include "editor/copy_levels.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <memory>
#include <set>

#include "core/game_editor.h"
#include "core/profile.h"
#include "core/settings.h"
#include "editor/level_editor.h"
#include "editor/level_files.h"
#include "editor/level_loader.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "platform/http.h"
#include "prelude/parse.h"

namespace puffmere::editor {
namespace {

// Each level costs ten requests, in this order; the default range of 1 to 2000 makes 20000.
constexpr std::array suffixes{".xml",    "_THM_1.xml", "_THM_2.xml", "_THM_3.xml", "_1.xml",
                              "_SP.xml", "_H.xml",     "_MP.xml",    "_SPL.xml",   "_M.xml"};

// A body replaces a level only when it is a level document; an absent variant is normal.
bool isLevelDocument(const std::string& body) { return !loadDraft(body).error; }

}  // namespace

// Steps from the number before any underscore and drops the variant: "12_H" with a step of 1
// becomes "13". Below 1 it stays at 1. The name and the session's level number are set together so
// that they agree.
void CopyLevels::stepLevel(int step) {
    const std::optional<int> number =
        parseInt(std::string_view(LevelEditor::levelName).substr(0, LevelEditor::levelName.find('_')));
    if (!number) {
        note = fmt::format("\"{}\" is no level number.", LevelEditor::levelName);
        return;
    }
    note.clear();
    LevelEditor::levelName = std::to_string(std::max(1, *number + step));
    session().LevelNo = std::max(1, *number + step);
}

// A name with a problem leaves the current scene in place and shows the reason in the launcher.
void CopyLevels::edit() {
    if (const std::optional<std::string> problem = levelNameProblem(LevelEditor::levelName)) {
        note = *problem;
        return;
    }
    note.clear();
    loadScene("GameEditor");
}

void CopyLevels::addTo(Object& mainScreen) {
    if (!GameEditor::withCreator) return;
    Object::create("CopyLevels", &mainScreen).add<CopyLevels>();
}

// For level 7 the list runs from "Level-7.xml" to "Level-7_M.xml". The same names serve for the
// request and for the local file.
std::vector<std::string> CopyLevels::fileNames(int level) {
    std::vector<std::string> names;
    names.reserve(suffixes.size());
    for (const char* suffix : suffixes) names.push_back(fmt::format("Level-{}{}", level, suffix));
    return names;
}

void CopyLevels::onStart() {
    // An address set before the start is kept; the settings only fill an empty one.
    if (remoteLocation.empty()) remoteLocation = settings().host("serverPath");
    gui::show(this, [this] {
        if (live()) draw();
    });
}

// The canvas comes first because the positions of both views are given in its units. A press that
// flips `toggle` shows the other view at the next draw.
void CopyLevels::draw() {
    gui::useCanvas(launcherCanvas);
    gui::panel("Launcher");
    if (toggle)
        window();
    else
        launcher();
}

void CopyLevels::launcher() {
    const LauncherLayout& at = launcherLayout;
    if (gui::button(at.openWindow, "")) toggle = !toggle;
    // The button comes before the test, so it is drawn in either build and does nothing outside a
    // creator build.
    if (gui::button(at.edit, "Edit") && GameEditor::withCreator) edit();
    gui::label(at.label, "Level");
    if (gui::button(at.previous, "Pre")) stepLevel(-1);
    if (gui::button(at.next, "Next")) stepLevel(1);
    gui::textField(at.field, LevelEditor::levelName, 20);
    if (!note.empty()) gui::label(at.note, note.c_str());
}

void CopyLevels::window() {
    // Makes room for the folder field, which ends at 110: the start button moves from 50 to 115.
    // The "To" field then ends at 260 instead of 200, hence the taller window.
    const float shift = doLoadBetaTesting ? 0 : 60;
    windowRect_.height = doLoadBetaTesting ? 220 : 270;
    gui::window("Update Levels", windowRect_, [this, shift] {
        gui::toggle({10, 20, 200, 30}, " LoadFrom BetaTesting?", doLoadBetaTesting);
        if (gui::button({200, 0, 20, 20}, "X")) toggle = !toggle;
        if (doLoadBetaTesting) {
            // Repeated at each draw while the box is ticked, so a folder typed earlier is lost,
            // and unticking starts from this name.
            folderName = "BetaTesting";
        } else {
            gui::label({20, 50, 220, 40}, ("Load Level From : " + folderName).c_str());
            gui::textField({10, 70, 180, 40}, folderName, 100);
        }
        if (gui::button({10, 50 + shift + (doLoadBetaTesting ? 0 : 5), 180, 40}, text_)) startRun();
        if (running_) {
            if (gui::button({10, 100 + shift + (doLoadBetaTesting ? 0 : 5), 180, 40}, "STOP")) stopRun();
        } else if (gui::button({10, 100 + shift + (doLoadBetaTesting ? 0 : 5), 180, 40}, "CANCEL")) {
            toggle = !toggle;
        }
        gui::label({10, 150 + shift, 100, 20}, "From : ");
        gui::textField({80, 150 + shift, 100, 20}, inputFrom, 10);
        gui::label({10, 180 + shift, 100, 20}, "To : ");
        gui::textField({80, 180 + shift, 100, 20}, inputTo, 10);
    });
}

// A range that runs backwards is accepted and ends with a note of 0 files.
void CopyLevels::startRun() {
    if (running_) return;  // one run at a time
    const std::optional<int> from = parseInt(inputFrom), to = parseInt(inputTo);
    if (!from || !to) {
        text_ = "FROM AND TO MUST BE NUMBERS";
        return;
    }
    // The routine gets its own copy of the folder, and `stopRun` finds it by this name, so the two
    // strings must match.
    restart(ReplaceAllLevelsFromRemote(*from, *to, folderName), "ReplaceAllLevelsFromRemote");
}

// Cuts the routine off before its own ending, so the flag and the caption are reset here. Files
// already replaced stay replaced, and no note is written.
void CopyLevels::stopRun() {
    stop("ReplaceAllLevelsFromRemote");
    running_ = false;
    toggle = !toggle;
    text_ = "REPLACE LEVELS";
}

// `folder` is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first wait.
Routine CopyLevels::ReplaceAllLevelsFromRemote(int from, int to, std::string folder) {
    text_ = "REPLACING...";
    running_ = true;
    co_await seconds(0);
    int replaced = 0;
    // A set, so a level with several bad files is named once, and in ascending order.
    std::set<int> failed;
    std::vector<std::pair<int, std::filesystem::path>> saved;
    // Copied so that the whole run uses one address, even if the public member changes while it
    // waits.
    const std::string base = remoteLocation;
    for (int level = from; level <= to; ++level) {
        for (const std::string& name : fileNames(level)) {
            const std::string url = serverFileUrl(base, folder, name);
            // Shared with the callback, which can come after the routine has been stopped; a
            // captured local would be gone by then. A new one for each file keeps a late answer
            // from passing for the next.
            auto answer = std::make_shared<std::optional<HttpResponse>>();
            http().send({url}, [answer](const HttpResponse& response) { *answer = response; });
            co_await engine::until([answer] { return answer->has_value(); });
            const HttpResponse& response = **answer;
            // A level has only some of the variants: one that the server lacks shows in the caption as it is
            // asked for, and is no failure of the run.
            if (response.status == 404) {
                text_ = fmt::format("ERROR : {}", level);
                continue;
            }
            const std::filesystem::path file = engine::dataFolder() / name;
            // The order matters: size is checked before the body is parsed, and `replaceFile`
            // comes last, so a rejected body leaves the local file untouched.
            const bool good = response.ok() && response.body.size() <= largestDocument &&
                              isLevelDocument(response.body) && engine::replaceFile(file, response.body);
            if (good) {
                ++replaced;
                saved.emplace_back(level, file);
                text_ = fmt::format("REPLACING : {}", level);
            } else {
                failed.insert(level);
                text_ = fmt::format("ERROR : {}", level);
            }
        }
    }
    // What the disk refused is learnt once the writer has answered.
    const auto answered = std::make_shared<bool>(false);
    // The overall result is ignored, since the loop below asks about each file to learn which
    // levels failed.
    engine::afterWrites([answered](bool) { *answered = true; });
    co_await engine::until([answered] { return *answered; });
    // Takes back what was counted too early: with 12 files accepted and one of level 5 still
    // waiting, the note reads "11 FILES, ERRORS AT 5".
    for (const auto& [level, file] : saved) {
        if (!engine::waitsToBeSaved(file)) continue;
        --replaced;
        failed.insert(level);
    }
    text_ = "REPLACE DONE";
    co_await seconds(0);
    // The window goes as the run ends; what it did stays beside the launcher, failures and all.
    note = failed.empty() ? fmt::format("REPLACE DONE : {} FILES", replaced)
                          : fmt::format("{} FILES, ERRORS AT {}", replaced, fmt::join(failed, ","));
    toggle = !toggle;
    text_ = "REPLACE LEVELS";
    running_ = false;
}

}  // namespace puffmere::editor
