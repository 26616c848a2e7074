/*
 * Locks the editor of level 65, tries a wrong code and then the code of the settings, and follows
 * what the preferences keep under passwordKey. doSavePassword decides whether Continue keeps an
 * entry, so it is set before the press that it governs.
 */
#include "core/settings.h"
#include "editor/level_editor.h"
#include "editor/level_files.h"
#include "engine/core/paths.h"
#include "engine/storage/preferences.h"
#include "support/drive.h"

namespace puffmere::editor {
namespace {

TEST(EditorUpdateGate, OpensOnlyForTheCodeOfTheSettingAndRemembersADigest) {
    ASSERT_EQ(settings().editorUnlockCode, "") << "empty by default";
    drive("editor 65");
    LevelEditor& editor = *LevelEditor::current();
    editor.lockUntilUnlocked();
    editor.typeUnlockCode("nope");
    drive("editor-press Continue\nwait 0.1");
    EXPECT_TRUE(editor.isLocked()) << "a wrong code changes nothing";
    EXPECT_FALSE(driver::run("editor-press Save")["ok"]) << "the gate hides every other window";
    EXPECT_FALSE(std::filesystem::exists(engine::dataFolder() / levelFileName("65")));

    editor.typeUnlockCode("");
    LevelEditor::doSavePassword = true;
    drive("editor-press Continue\nwait 0.1");
    EXPECT_FALSE(editor.isLocked());
    const auto* stored = engine::preferences().find(LevelEditor::passwordKey);
    ASSERT_NE(stored, nullptr);
    const std::string& kept = std::get<std::string>(*stored);
    // 64 characters, a colon at index 64 and 64 more make 129.
    EXPECT_EQ(kept.size(), 64u + 1 + 64u) << "a salt and a digest, never the code: " << kept;
    EXPECT_EQ(kept[64], ':');

    // The entry stored above is still there at this point, so its absence at the end shows that it
    // was removed, not merely never written.
    editor.lockUntilUnlocked();
    LevelEditor::doSavePassword = false;
    drive("editor-press Continue");
    EXPECT_EQ(engine::preferences().find(LevelEditor::passwordKey), nullptr) << "forgotten without Remember Me!";
}

}  // namespace
}  // namespace puffmere::editor
