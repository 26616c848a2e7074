#include "editor/board_edits.h"
#include "editor/level_editor.h"
#include "editor/level_files.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "level/level_parser.h"
#include "support/drive.h"

namespace puffmere::editor {
namespace {

using testing::ElementsAre;

TEST(EditorCandyLists, FromTopRowsNameTheirKindsByCodeNotByPosition) {
    const std::vector<std::size_t> kinds = fromTopRowKinds();
    EXPECT_EQ(kinds.size(), 61u);
    EXPECT_THAT(std::vector(kinds.begin(), kinds.begin() + 4), ElementsAre(0, 1, 38, 3));
    for (const std::size_t missing : {2, 11, 39, 44, 46}) EXPECT_EQ(std::ranges::count(kinds, missing), 0);
    EXPECT_EQ(kinds.back(), 69u);
}

TEST(EditorCandyLists, SavesWhatComesFromTopAndResetEmptiesTheCandyLayer) {
    drive("editor 64\neditor-press Candy\nwait 0.1");
    LevelEditor& editor = *LevelEditor::current();
    LevelDraft& draft = editor.draft();
    draft.fromTop = true;
    draft.top[38] = {true, "2", "4", "3"};  // "ObjBreak Auto": its match count stands in the interval
    draft.top[5] = {true, "0", "", "0"};    // left empty: the writer's defaults
    draft.eggPosAddMove = "6";
    drive("wait 0.1\neditor-press Menu\neditor-press Save");
    const LevelDocument saved =
        parseLevel(*engine::readFile(engine::dataFolder() / levelFileName("64")), "Level-64.xml");
    ASSERT_EQ(saved.fromTop.entries.size(), 2u);
    EXPECT_EQ(saved.fromTop.entries[0].id, FromTopId(5));
    EXPECT_EQ(saved.fromTop.entries[0].count, 3);
    EXPECT_EQ(saved.fromTop.entries[1].id, FromTopId(38));
    EXPECT_EQ(saved.fromTop.entries[1].count, 2);

    draft.pieces.at(0, 0) = 3;
    draft.lockCounter = "4";
    draft.surprisePowers.chosen[5] = true;
    draft.top[2].on = true;  // a kind without a row
    resetCandyLayer(draft);
    EXPECT_TRUE(std::ranges::all_of(draft.pieces.codes, [](int code) { return code == 0; }));
    EXPECT_EQ(draft.pieces.rows, draft.cells.rows);
    EXPECT_EQ(draft.lockCounter, "0");
    EXPECT_FALSE(draft.surprisePowers.any());
    EXPECT_FALSE(draft.fromTop);
    EXPECT_FALSE(draft.top[2].on);
    EXPECT_EQ(draft.eggPosAddMove, "6");
    const LevelDraft once = draft;
    resetCandyLayer(draft);
    EXPECT_EQ(draft, once);
}

}  // namespace
}  // namespace puffmere::editor
