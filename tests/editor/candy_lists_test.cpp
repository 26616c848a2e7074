/*
 * Drives the level editor by text commands and by direct writes to its live draft, then checks
 * what the Candy window's lists become in a saved level. A saving test opens its own numbered
 * level, fills the draft, presses Save and reads the file back from the data folder. Where it
 * parses that text too, writer and parser are checked together. The first test needs no editor and
 * looks at the table of rows alone.
 */
#include "editor/board_edits.h"
#include "editor/level_editor.h"
#include "editor/level_files.h"
#include "editor/pictures.h"
#include "engine/core/paths.h"
#include "engine/render/atlas.h"
#include "engine/storage/safe_file.h"
#include "level/level_parser.h"
#include "support/drive.h"

namespace puffmere::editor {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(EditorCandyLists, FromTopRowsNameTheirKindsByCodeNotByPosition) {
    std::vector<std::size_t> kinds;
    std::map<std::size_t, float> ys;
    for (const FromTopLine& line : fromTopLines()) {
        kinds.push_back(line.kind);
        ys[line.kind] = line.y;
        EXPECT_TRUE(engine::atlas::has(creatorPicture(line.icon))) << line.kind << ": " << line.icon;
    }
    EXPECT_EQ(kinds.size(), 61u);
    // Kind 38 stands in the third place, where counting by position would give 2. A row's index is
    // therefore no index into draft.top; line.kind is.
    EXPECT_THAT(std::vector(kinds.begin(), kinds.begin() + 4), ElementsAre(0, 1, 38, 3));
    for (const std::size_t missing : {2, 11, 39, 44, 46}) EXPECT_EQ(std::ranges::count(kinds, missing), 0);
    EXPECT_EQ(kinds.back(), 69u);
    // A line is left free after "Move Add" and after "objA".
    const std::pair<std::size_t, float> places[]{{10, 250},  {12, 300},  {37, 925},  {45, 975}, {47, 1000},
                                                 {48, 1025}, {55, 1200}, {62, 1375}, {69, 1550}};
    // Rows step by 25, so y tells the place in the list: kind 69 at 1550 is place 62, counted from
    // 0. That makes 63 places, for 61 rows and two free lines. Kind 12 is at 300 and not 275
    // because of the first free line.
    for (const auto& [kind, y] : places) EXPECT_EQ(ys[kind], y) << kind;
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
    // Entries are saved in order of kind: 5 comes before 38, though 38 was set first and its row
    // stands higher.
    EXPECT_EQ(saved.fromTop.entries[0].id, FromTopId(5));
    // The typed "0" is not saved as zero; the default of 3 takes its place.
    EXPECT_EQ(saved.fromTop.entries[0].count, 3);
    EXPECT_EQ(saved.fromTop.entries[1].id, FromTopId(38));
    EXPECT_EQ(saved.fromTop.entries[1].count, 2);

    draft.pieces.at(0, 0) = 3;
    draft.lockCounter = "4";
    draft.surprisePowers.chosen[5] = true;
    draft.top[2].on = true;  // a kind without a row
    resetCandyLayer(draft);
    EXPECT_TRUE(std::ranges::all_of(draft.pieces.codes, [](int code) { return code == 0; }));
    // all_of also holds for an empty list, so the row count shows that the layer still fits the
    // board.
    EXPECT_EQ(draft.pieces.rows, draft.cells.rows);
    EXPECT_EQ(draft.lockCounter, "0");
    EXPECT_FALSE(draft.surprisePowers.any());
    EXPECT_FALSE(draft.fromTop);
    EXPECT_FALSE(draft.top[2].on);
    EXPECT_EQ(draft.eggPosAddMove, "6");
    // A second reset must change nothing, which comparing whole drafts proves for every field that
    // equality covers.
    const LevelDraft once = draft;
    resetCandyLayer(draft);
    EXPECT_EQ(draft, once);
}

// As a designer types them: a level without the pieces saves none of these, and Save says so rather than nothing.
TEST(EditorCandyLists, SaveSaysWhichTypedCountersAndPowersTheLevelHasNoPieceFor) {
    drive("editor 66\neditor-open Candy");
    drive("editor-set Candy \"Extra Move\" 7\neditor-set Candy \"Extra Time\" 9\neditor-set Candy Gift 3");
    drive("editor-tick Candy W on\neditor-open Menu\neditor-press Save");
    const Json messages = drive("editor-state")["messages"];
    for (const char* left : {"Extra Move \"7\"", "Extra Time \"9\"", "Gift \"3\"", "The surprise powers"})
        EXPECT_THAT(messages, Contains(HasSubstr(left))) << left;
    const std::string text = *engine::readFile(engine::dataFolder() / levelFileName("66"));
    EXPECT_THAT(text, Not(HasSubstr("MoveAddValue")));
    EXPECT_EQ(LevelEditor::current()->draft().extraMove, "7") << "kept in the editor";
}

// The powers 1 to 4 and 9 to 11 by list position; only those that are on are written, and only for a level with gifts.
TEST(EditorCandyLists, SavesTheSurprisePowersThatAreOnWithTheirWeights) {
    drive("editor 65\neditor-press Candy\nwait 0.1");
    LevelEditor& editor = *LevelEditor::current();
    LevelDraft& draft = editor.draft();
    const auto saved = [&] {
        drive("editor-open Menu\neditor-press Save");
        return *engine::readFile(engine::dataFolder() / levelFileName("65"));
    };
    Choice& powers = draft.surprisePowers;
    // List positions 0 to 3 are powers 1 to 4, and 4 to 6 are 9 to 11, so 0, 4 and 5 are saved as
    // 1, 9 and 10. An empty weight becomes -1. So does "1,5", with a message, since a comma
    // separates the weights in the saved list.
    for (const auto& [entry, weight] : {std::pair{0, "30"}, {4, ""}, {5, "1,5"}}) {
        powers.chosen[entry] = true;
        powers.weights[entry] = weight;
    }
    powers.weights[2] = "50";  // off: not written
    EXPECT_THAT(saved(), Not(HasSubstr("SurprisePowerList"))) << "no gift on the board";

    // The chosen powers are unchanged since the save above; this piece alone makes the list
    // appear.
    draft.pieces.at(0, 0) = 28;
    const std::string text = saved();
    EXPECT_THAT(text, HasSubstr("<SurprisePowerList>1,9,10</SurprisePowerList>"));
    EXPECT_THAT(text, HasSubstr("<SurprisePowerProb>30,-1,-1</SurprisePowerProb>"));
    EXPECT_THAT(editor.messages(), Contains(HasSubstr("1,5")));
    const LevelDocument level = parseLevel(text, "Level-65.xml");
    ASSERT_EQ(level.surprises.surprisePowers.entries.size(), 3u);
    EXPECT_EQ(level.surprises.surprisePowers.entries[2].id, PowerType(10));
    EXPECT_EQ(level.surprises.surprisePowers.entries[0].percent, 30);
    EXPECT_THAT(text, HasSubstr("<TimeAddValue>")) << "a +time power is a use of the +time piece";
}

}  // namespace
}  // namespace puffmere::editor
