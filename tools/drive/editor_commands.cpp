// Driver commands for the level editor of the creator build.
#include "app/core/game_editor.h"
#include "drive/commands.h"
#include "editor/copy_levels.h"
#include "editor/level_editor.h"

namespace puffmere::driver {
namespace {

using editor::LevelEditor;

LevelEditor& openEditor() {
    LevelEditor* open = LevelEditor::current();
    if (!open || !open->live()) fail("the level editor is not open");
    return *open;
}

void enter(const Arguments& arguments, Json&) {
    GameEditor::withCreator = true;
    if (arguments.count() > 0) LevelEditor::levelName = arguments.rest(0);
    loadScene("GameEditor");
    Application::run(0.2f);
}

void press(const Arguments& arguments, Json&) {
    openEditor().press(arguments.rest(0));
    Application::run(0.1f);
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

// As a failed version check leaves the editor: behind its unlock window.
void lock(const Arguments&, Json&) { openEditor().lockUntilUnlocked(); }

void state(const Arguments&, Json& answer) {
    const LevelEditor& editor = openEditor();
    answer["rows"] = editor.draft().cells.rows;
    answer["columns"] = editor.draft().cells.columns;
    answer["screen"] = int(editor.screen());
    answer["asking"] = editor.isAskingToSave();
    answer["locked"] = editor.isLocked();
    answer["messages"] = editor.messages();
    answer["level"] = LevelEditor::levelName;
}

const Commands editorCommands{
    {"editor", enter},         {"editor-press", press}, {"editor-touch", touch}, {"editor-code", code},
    {"editor-source", source}, {"editor-state", state}, {"editor-lock", lock},   {"editor-launcher", launcher},
};

}  // namespace
}  // namespace puffmere::driver
