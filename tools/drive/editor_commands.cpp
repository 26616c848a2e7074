// Driver commands for the level editor of the creator build.
#include "core/game_editor.h"
#include "drive/commands.h"
#include "drive/level_road.h"
#include "editor/board_edits.h"
#include "editor/copy_levels.h"
#include "editor/level_editor.h"

namespace puffmere::driver {
namespace {

using editor::LevelEditor;
using gui::ControlKind;

LevelEditor& openEditor() {
    LevelEditor* open = LevelEditor::current();
    if (!open || !open->live()) fail("the level editor is not open");
    return *open;
}

// A window runs the GUI's controls at every picture. The driver draws none, so every frame runs them as a window
// would, which is where the designer's uses reach them.
const BeginsEveryRun runsTheGui{[] { Application::frameEnded.subscribe(thisRun(), gui::runWithoutWindow); }};

// The words of a line, where a word in double quotes may hold spaces: `Boss "Attack Interval" 3`.
std::vector<std::string> quotedWords(const Arguments& arguments) {
    std::vector<std::string> words;
    if (arguments.count() == 0) return words;
    const std::string text = arguments.rest(0);
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == ' ' || text[at] == '\t') {
            ++at;
            continue;
        }
        if (text[at] == '"') {
            const std::size_t end = text.find('"', at + 1);
            if (end == text.npos) fail("a quote is not closed");
            words.push_back(text.substr(at + 1, end - at - 1));
            at = end + 1;
            continue;
        }
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

std::string joinedFrom(const std::vector<std::string>& words, std::size_t first) {
    std::string text;
    for (std::size_t index = first; index < words.size(); ++index) text += (index > first ? " " : "") + words[index];
    return text;
}

// As a designer uses a control: it takes effect in the next picture, and the game then has a moment to act on it.
// The controls as they stand now: the last picture may have been drawn before what the last command changed.
void drawNow() {
    gui::runWithoutWindow();
    gui::runWithoutWindow();
}

void useControl(const std::string& window, ControlKind kind, const std::string& caption, const std::string& value) {
    drawNow();
    gui::use(window, kind, caption, value);
    for (int frame = 0; frame < 10 && gui::isUsePending(); ++frame) Application::step();
    if (gui::isUsePending()) fail("\"{}\" of {} went away before it could be used", caption, window);
    Application::run(0.1f);
    awaitLevelServer();
}

void set(const Arguments& arguments, Json&) {
    const std::vector<std::string> words = quotedWords(arguments);
    if (words.size() < 2) fail("give the window, the caption and the value");
    useControl(words[0], ControlKind::Field, words[1], joinedFrom(words, 2));
}

void tick(const Arguments& arguments, Json&) {
    std::vector<std::string> words = quotedWords(arguments);
    std::string state;
    if (words.size() > 2 && (words.back() == "on" || words.back() == "off")) {
        state = words.back();
        words.pop_back();
    }
    if (words.size() < 2) fail("give the window and the caption");
    useControl(words[0], ControlKind::Toggle, joinedFrom(words, 1), state);
}

void choose(const Arguments& arguments, Json&) {
    const std::vector<std::string> words = quotedWords(arguments);
    if (words.size() < 3) fail("give the window, the caption and the item");
    useControl(words[0], ControlKind::List, words[1], joinedFrom(words, 2));
}

// The way to each window of the editor from the main one, by the buttons that open them.
std::string_view parentOf(std::string_view window) {
    static const std::map<std::string_view, std::string_view> under{
        {"Person", "Menu"},      {"Candy", "Menu"},           {"Extra", "Menu"},        {"CounterObject", "Menu"},
        {"BugMode", "Menu"},     {"Objectives", "Menu"},      {"Boss", "Objectives"},   {"Boss2", "Objectives"},
        {"Bird", "Objectives"},  {"Ring", "Objectives"},      {"ByMove", "Objectives"}, {"Sticks", "Extra"},
        {"MysteryObj", "Extra"}, {"Gummy", "Extra"},          {"PosArea", "Extra"},     {"ShellGenerate", "Extra"},
        {"BubbleFish", "Extra"}, {"ColorGenerator", "Extra"}, {"Beetle", "Extra"},      {"PowerCharger", "Extra"},
        {"ColorSuck", "Extra"},  {"DblCounter", "Extra"},     {"MoveCandy", "Extra"},   {"MovingObj", "Extra"}};
    const auto found = under.find(window);
    return found == under.end() ? "" : found->second;
}

bool isShown(const std::string& window) {
    drawNow();
    return std::ranges::any_of(gui::shownControls(), [&](const gui::ShownControl& c) { return c.window == window; });
}

// Presses its way there as a designer would: back towards the main window, then down the buttons that lead to it.
void openWindow(const std::string& window) {
    if (window == "Update Levels") {
        if (!isShown(window)) useControl("Launcher", ControlKind::Button, "Button", "");
        return;
    }
    if (window != "Menu" && parentOf(window).empty()) fail("the editor has no window \"{}\"", window);
    std::vector<std::string> way{window};
    while (way.back() != "Menu") way.emplace_back(parentOf(way.back()));
    for (int step = 0; step < 10; ++step) {
        const std::string shown(LevelEditor::windowName(openEditor().shownScreen()));
        if (shown == window) return;
        const auto at = std::ranges::find(way, shown);
        if (at != way.end()) {
            useControl(shown, ControlKind::Button, *std::prev(at), "");
            continue;
        }
        try {
            useControl(shown, ControlKind::Button, "Menu", "");
        } catch (const std::exception&) {
            useControl(shown, ControlKind::Button, "Back", "");
        }
    }
    fail("{} could not be reached", window);
}

void open(const Arguments& arguments, Json& answer) {
    const std::vector<std::string> words = quotedWords(arguments);
    if (words.empty()) fail("give the window");
    openWindow(joinedFrom(words, 0));
    answer["window"] = joinedFrom(words, 0);
}

std::string_view kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button: return "button";
        case ControlKind::Toggle: return "toggle";
        case ControlKind::Field: return "field";
        case ControlKind::List: return "list";
        case ControlKind::Label: return "label";
    }
    return "";
}

// Every window that the last picture showed, in drawing order, with its controls.
Json shownWindows() {
    drawNow();
    Json windows = Json::array();
    for (const gui::ShownControl& control : gui::shownControls()) {
        if (windows.empty() || windows.back()["name"] != control.window)
            windows.push_back({{"name", control.window}, {"controls", Json::array()}});
        Json entry{{"kind", kindName(control.kind)}, {"caption", control.caption}};
        // Where only its number sets it apart, the name that also keeps when more lines show.
        if (control.names.empty() && control.fullCaption != control.caption) entry["fullCaption"] = control.fullCaption;
        if (control.kind != ControlKind::Button && control.kind != ControlKind::Label) entry["value"] = control.value;
        if (control.kind == ControlKind::List) entry["items"] = control.items;
        if (control.cut) entry["cut"] = true;
        windows.back()["controls"].push_back(std::move(entry));
    }
    return windows;
}

void enter(const Arguments& arguments, Json&) {
    GameEditor::withCreator = true;
    if (arguments.count() > 0) LevelEditor::levelName = arguments.rest(0);
    loadScene("GameEditor");
    Application::run(0.2f);
    awaitLevelServer();
}

// The windows that a press may name before its caption: the editor's, its dialogs and the launcher's.
bool isWindowName(const std::string& name) {
    if (std::ranges::any_of(LevelEditor::windows(), [&](const auto& window) { return window.first == name; }))
        return true;
    drawNow();
    return std::ranges::any_of(gui::shownControls(), [&](const gui::ShownControl& c) { return c.window == name; });
}

// Presses a button as a designer would: the one of that caption in the window named first, or else in the first
// window shown that has one, in drawing order, so that a dialog's buttons come before those of the window behind it.
void press(const Arguments& arguments, Json& answer) {
    const std::vector<std::string> words = quotedWords(arguments);
    if (words.empty()) fail("give the caption");
    const bool named = words.size() > 1 && isWindowName(words[0]);
    const std::string caption = joinedFrom(words, named ? 1 : 0);
    std::string window = named ? words[0] : "";
    if (!named) {
        drawNow();
        for (const gui::ShownControl& control : gui::shownControls()) {
            if (control.kind != ControlKind::Button || control.caption != caption) continue;
            window = control.window;
            break;
        }
        if (window.empty()) fail("no window shown has a button \"{}\"", caption);
    }
    useControl(window, ControlKind::Button, caption, "");
    answer["window"] = window;
}

void touch(const Arguments& arguments, Json&) {
    LevelEditor& editor = openEditor();
    const CellPos cell{arguments.integer(0), arguments.integer(1)};
    if (!editor.draft().cells.contains(cell.row, cell.column)) fail("there is no cell {} {}", cell.row, cell.column);
    editor.touch(cell);
}

void code(const Arguments& arguments, Json&) { openEditor().chooseCode(arguments.integer(0)); }

void source(const Arguments& arguments, Json&) {
    const std::string name = arguments.word(0);
    if (name == "local")
        LevelEditor::chooseSource(editor::LevelSource::Local);
    else if (name == "resource")
        LevelEditor::chooseSource(editor::LevelSource::Resource);
    else
        LevelEditor::chooseSource(editor::LevelSource::Server, name);
}

// The main screen of a creator build, with the launcher of the editor and, with "open", its "Update Levels" window.
void launcher(const Arguments& arguments, Json&) {
    GameEditor::withCreator = true;
    loadScene("MainScreen");
    Application::run(3);
    const Ref<Object> tool = Object::root().findDeep("CopyLevels");
    if (!tool) fail("the main screen has no launcher");
    tool->get<editor::CopyLevels>().toggle = arguments.count() > 0 && arguments.word(0) == "open";
    Application::run(0.1f);
}

// The cages that the copy of the board beside the bird and ring windows shows: each bird's pieces, as row, column
// and piece number ("<" before it when mirrored), and each ring's cells.
Json innerGrid(const LevelEditor& editor) {
    const editor::LevelDraft& draft = editor.draft();
    Json birds = Json::array(), rings = Json::array();
    if (draft.objective(editor::Objective::Birds)) {
        for (const editor::Cage& bird : editor.checkedBirds()) {
            Json pieces = Json::array();
            for (const editor::CagePiece& piece : editor::birdPieces(draft, bird))
                pieces.push_back(
                    {piece.cell.row, piece.cell.column, fmt::format("{}{}", piece.mirrored ? "<" : "", piece.piece)});
            if (!pieces.empty()) birds.push_back(std::move(pieces));
        }
    }
    if (draft.ringsUsed) {
        for (const editor::Cage& ring : editor.checkedRings()) {
            Json cells = Json::array();
            for (const CellPos cell : editor::ringCells(draft, ring)) cells.push_back({cell.row, cell.column});
            if (!cells.empty()) rings.push_back(std::move(cells));
        }
    }
    return {{"birds", birds}, {"rings", rings}};
}

// Whatever the editor or its launcher shows; the editor's own members only while it is open.
void state(const Arguments&, Json& answer) {
    answer["windows"] = shownWindows();
    const LevelEditor* editor = LevelEditor::current();
    if (!editor || !editor->live()) {
        if (answer["windows"].empty()) fail("the level editor is not open");
        return;
    }
    answer["rows"] = editor->draft().cells.rows;
    answer["columns"] = editor->draft().cells.columns;
    answer["screen"] = int(editor->screen());
    answer["window"] = LevelEditor::windowName(editor->shownScreen());
    answer["asking"] = editor->isAskingToSave();
    answer["locked"] = editor->isLocked();
    answer["messages"] = editor->messages();
    answer["found"] = editor->whereFound();
    answer["level"] = LevelEditor::levelName;
    if (editor->shownScreen() == LevelEditor::Screen::Birds || editor->shownScreen() == LevelEditor::Screen::Rings)
        answer["innerGrid"] = innerGrid(*editor);
}

void serverRequests(const Arguments&, Json& answer) {
    awaitLevelServer();
    answer["requests"] = levelServerRequests();
}

// As a failed version check leaves the editor: behind its unlock window.
void lock(const Arguments&, Json&) { openEditor().lockUntilUnlocked(); }

const Commands editorCommands{
    {"editor", enter},
    {"editor-press", press},
    {"editor-touch", touch},
    {"editor-code", code},
    {"editor-source", source},
    {"editor-state", state},
    {"editor-lock", lock},
    {"editor-launcher", launcher},
    {"editor-set", set},
    {"editor-tick", tick},
    {"editor-choose", choose},
    {"editor-open", open},
    {"level-server", serverRequests},
};

}  // namespace
}  // namespace puffmere::driver
