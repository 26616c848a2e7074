/*
 * Tests the board edits and the lists of choices on plain drafts first, and then the whole editor
 * inside the running game. The scene tests send commands through drive, read the result from
 * LevelEditor::current(), and compare the files in the data folder with what the game's parser
 * makes of them. The level's name and the chosen source are static, so they outlive a single
 * editor: a test that needs another source sets it before it opens a level, because opening loads
 * at once. "Play" closes the editor and hands that same source and number to the game.
 */
#include "editor/level_editor.h"

#include "app/boot.h"
#include "board/setup/creator_levels.h"
#include "core/game_editor.h"
#include "core/profile.h"
#include "editor/board_edits.h"
#include "editor/choice_rows.h"
#include "editor/level_files.h"
#include "editor/level_loader.h"
#include "editor/pictures.h"
#include "engine/core/paths.h"
#include "engine/render/atlas.h"
#include "engine/storage/safe_file.h"
#include "level/level_pack.h"
#include "level/level_parser.h"
#include "level/level_text.h"
#include "locale/locale_text.h"
#include "save/stored_profile.h"
#include "support/drive.h"
#include "support/game.h"

namespace puffmere::editor {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The path in the data folder, which is the source called Local. The tests use it both to lay a
// level out before the editor opens and to see what was saved.
std::filesystem::path levelFile(std::string_view name) { return engine::dataFolder() / levelFileName(name); }

// The reference holds only while this editor is open. After "Play" current() is null, so nothing
// may be read through the reference then.
LevelEditor& editorOn(std::string_view level) {
    drive(fmt::format("editor {}", level));
    return *LevelEditor::current();
}

TEST(EditorBoard, ResizesUpToNineAndForgetsWhatLayOnARemovedLine) {
    LevelDraft draft = newLevel();
    // The edits return something true when they could not be done, so EXPECT_TRUE here means a
    // refusal and EXPECT_FALSE a success.
    EXPECT_TRUE(addRow(draft));  // already 9 x 9
    draft.teleports = {CellPos{8, 0}, CellPos{0, 0}, CellPos{1, 1}, CellPos{2, 2}};
    // This stick starts at row 7 and ends at row 8, so it goes when row 8 is removed, although it
    // starts on a row that stays. The next one, between rows 0 and 1, is the one left.
    EXPECT_FALSE(toggleStick(draft, {7, 3}, Axis::Row, true, 2));
    EXPECT_FALSE(toggleStick(draft, {0, 3}, Axis::Row, false, 1));
    EXPECT_FALSE(removeRow(draft));
    EXPECT_EQ(draft.cells.rows, 8);
    EXPECT_EQ(draft.sticks.size(), 1u);
    // The slot is emptied and not erased. Teleports are paired by their slots, so closing the gap
    // would give the others new partners; the one at (0, 0) is still number 2.
    EXPECT_EQ(draft.teleports[0], std::nullopt);
    EXPECT_EQ(teleportNumber(draft, {0, 0}), 2);
    // Nine columns less eight leave one, and the last cannot be removed.
    for (int i = 0; i < 8; ++i) ASSERT_FALSE(removeColumn(draft));
    EXPECT_TRUE(removeColumn(draft));
    EXPECT_EQ(draft.cells.columns, 1);
}

TEST(EditorBoard, NumbersTeleportsAndReusesTheFirstFreeSlot) {
    LevelDraft draft = newLevel();
    // The three cells get the numbers 1, 2 and 3. Taking away the second leaves slot 2 free, and a
    // number of 0 means that a cell has no teleport. The next new one gets number 2, and the cell
    // with number 3 keeps it.
    for (const CellPos cell : {CellPos{0, 0}, CellPos{1, 1}, CellPos{2, 2}}) toggleTeleport(draft, cell);
    toggleTeleport(draft, {1, 1});
    EXPECT_EQ(teleportNumber(draft, {1, 1}), 0);
    toggleTeleport(draft, {4, 4});
    EXPECT_EQ(teleportNumber(draft, {4, 4}), 2);
    EXPECT_EQ(teleportNumber(draft, {2, 2}), 3);
}

TEST(EditorBoard, StickModesAreOneFunctionOfAxisAndBreakability) {
    LevelDraft draft = newLevel();
    EXPECT_FALSE(toggleStick(draft, {2, 3}, Axis::Row, true, 2));
    EXPECT_FALSE(toggleStick(draft, {2, 3}, Axis::Column, false, 1));
    ASSERT_EQ(draft.sticks.size(), 2u);
    // A stick runs from the cell to its neighbour: in the next row for Axis::Row, from (2, 3) to
    // (3, 3), and in the next column for Axis::Column, from (2, 3) to (2, 4). The last value is
    // the number of layers given, but an unbreakable stick has "0" there whatever was passed.
    EXPECT_EQ(draft.sticks[0], (Stick{"2", "3", "3", "3", true, "2"}));
    EXPECT_EQ(draft.sticks[1], (Stick{"2", "3", "2", "4", false, "0"}));
    // There is at most one stick for a cell and an axis. Toggling with the other breakability
    // changes the stick in place, and toggling with the same one removes it.
    EXPECT_FALSE(toggleStick(draft, {2, 3}, Axis::Row, false, 1));  // the other kind replaces it
    EXPECT_FALSE(stickAt(draft, {2, 3}, Axis::Row)->breakable);
    EXPECT_FALSE(toggleStick(draft, {2, 3}, Axis::Row, false, 1));  // the same kind takes it away
    EXPECT_EQ(stickAt(draft, {2, 3}, Axis::Row), nullptr);

    ASSERT_FALSE(removeRow(draft));
    // Row 7 is the last one now, so the far end of this stick would lie outside the board. The
    // next line is the same case for the last column.
    EXPECT_TRUE(toggleStick(draft, {7, 0}, Axis::Row, true, 1));  // row 8 is gone
    EXPECT_TRUE(toggleStick(draft, {0, 8}, Axis::Column, true, 1));
}

TEST(EditorBoard, ResetMakesANewBoardAndKeepsWhatItDoesNotName) {
    LevelDraft draft = newLevel();
    // The board is made smaller first, so that comparing its cells with those of a new level also
    // shows that the full size came back.
    removeRow(draft);
    for (int i = 0; i < 3; ++i) removeColumn(draft);
    draft.teleports = {CellPos{0, 0}, CellPos{1, 1}};
    toggleStick(draft, {0, 0}, Axis::Row, true, 1);
    draft.author = "Ann";
    draft.objective(Objective::Orders) = draft.objective(Objective::Boss1) = true;
    draft.orders[3] = {true, "12"};
    draft.boss1.health = "300";
    // Two sections are switched on to show the difference: the reset turns the spider off and
    // leaves the good bug on.
    draft.posBug.on = draft.spider.on = true;
    draft.spider.list.chosen[1] = true;
    draft.fillBirds = true;
    draft.targetIngredient = "4";
    draft.eggPosAddMove = "2";
    draft.topMoving.on = draft.topMoving.kinds[2].on = true;
    // The board, teleports, sticks, objectives and orders start afresh. For the spider and the
    // moving pieces from the top only the main switch goes off, so their choices are there again
    // when the section is turned back on. The author and the boss's health are not touched.
    resetLevel(draft);
    EXPECT_EQ(draft.cells, newLevel().cells);
    EXPECT_TRUE(draft.teleports.empty());
    EXPECT_TRUE(draft.sticks.empty());
    EXPECT_EQ(draft.targetScore, "1000");
    EXPECT_EQ(draft.objectives, LevelDraft().objectives);
    EXPECT_FALSE(draft.orders[3].on);
    EXPECT_FALSE(draft.fillBirds);
    EXPECT_EQ(draft.targetIngredient, "");
    EXPECT_FALSE(draft.spider.on) << "the spider's list is off, but stays as it was";
    EXPECT_TRUE(draft.spider.list.chosen[1]);
    EXPECT_TRUE(draft.posBug.on);
    EXPECT_EQ(draft.author, "Ann");
    EXPECT_EQ(draft.boss1.health, "300");
    EXPECT_EQ(draft.eggPosAddMove, "2");
    EXPECT_FALSE(draft.topMoving.on);
    EXPECT_TRUE(draft.topMoving.kinds[2].on);
}

TEST(EditorRows, AreMadeFromTheGamesVocabulariesByFamilyAndColour) {
    const std::vector<ChoiceRow> positive = positiveRows();
    // The sizes and labels are pinned because drafts and tests address these rows by index, and
    // one row more or less would move all those after it. The odd spellings in the labels are part
    // of what is expected.
    ASSERT_EQ(positive.size(), 90u);
    EXPECT_EQ(positive[8].label, "Rainbow Balloon");
    EXPECT_EQ(positive[49].label, "Norma Key");
    EXPECT_EQ(positive[69].label, "Purpe Cross");
    // A count is a family and an index within it, so row 43 uses the third gift count. A row
    // without a count of its own, such as 65, has nullopt.
    EXPECT_EQ(positive[43].count, std::pair(CountFamily::Gift, std::size_t(2)));
    EXPECT_EQ(positive[65].count, std::nullopt);
    const std::vector<ChoiceRow> negative = negativeRows(CountFamily::LockCounter);
    ASSERT_EQ(negative.size(), 31u);
    EXPECT_EQ(negative[22].label, "Normal Lock");
    EXPECT_EQ(negative[29].count, std::pair(CountFamily::LockCounter, std::size_t(7)));
    EXPECT_EQ(bossAttackRows(CountFamily::LockFromBoss).size(), 37u);
    const std::vector<ChoiceRow> counter = counterRows();
    ASSERT_EQ(counter.size(), 45u);
    EXPECT_EQ(counter[36].label, "Wobble Blue");
    EXPECT_EQ(counter[44].label, "Double Shell");
    EXPECT_EQ(counter[30].position, 31u) << "a free line after the locks";
    const std::vector<ChoiceRow> webs = spiderRows();
    EXPECT_EQ(webs.back().id, 0u);
    EXPECT_EQ(webs.back().position, 3u);

    // A row in any colour has no picture; every other picture is one of the game's.
    EXPECT_EQ(positive[0].picture, "");
    EXPECT_EQ(negative[22].picture, "");
    EXPECT_EQ(positive[10].overlay, "Candy_1_Stripe_Up");
    // The rows of the second boss are looked through as well, so both families of locks from a
    // boss are used in this test.
    for (const auto& rows : {positive, negative, counter, bossAttackRows(CountFamily::LockFromBoss2)}) {
        for (const ChoiceRow& row : rows) {
            for (const std::string& picture : {row.picture, row.overlay})
                EXPECT_TRUE(picture.empty() || engine::atlas::has(creatorPicture(picture)))
                    << row.label << ": " << picture;
        }
    }
}

TEST(EditorScene, PaintsSavesAndPlaysTheSavedLevel) {
    // The variants that the data folder holds take the new stars and keep the rest; the others are not made.
    const std::string shipped = *engine::readFile(engine::contentFolder() / "packs/levels/Level-31.xml");
    // Both variants start as copies of the shipped level, so any change beyond the stars shows up
    // when they are compared below. Level 31 itself has no file in the data folder, so the editor
    // opens on a new board.
    for (const char* variant : {"31_1", "31_SPL"}) ASSERT_TRUE(engine::replaceFile(levelFile(variant), shipped));
    LevelEditor& editor = editorOn("31");
    EXPECT_THAT(editor.messages(), IsEmpty());
    // Code 1 makes (0, 0) a closed gap. Code 53 is the teleport, and its two touches make one
    // whole pair. "Candy" switches to the pieces, where a code has to be chosen again. "Del Col"
    // then takes the nine columns to eight, and the checks after the save count on these results.
    drive(
        "editor-code 1\neditor-touch 0 0\neditor-code 53\neditor-touch 2 2\neditor-touch 6 6\n"
        "editor-press Candy\neditor-code 3\neditor-touch 4 4\neditor-press Menu\neditor-press Del Col");
    editor.draft().stars = {"100", "200", "300"};
    drive("editor-press Save");
    EXPECT_THAT(editor.messages(), IsEmpty());
    const LevelDocument saved = parseLevel(*engine::readFile(levelFile("31")), "Level-31.xml");
    EXPECT_EQ(saved.board.columns, 8);
    EXPECT_EQ(saved.board.at({0, 0}).code, CellCode::ClosedGap);
    EXPECT_EQ(saved.board.teleports.size(), 1u);
    EXPECT_EQ(saved.general.starTarget, (std::array{100, 200, 300}));
    LevelDocument before = parseLevel(shipped, "Level-31.xml");
    // The expected variant is the shipped level with nothing but its stars replaced.
    before.general.starTarget = {100, 200, 300};
    for (const char* variant : {"31_1", "31_SPL"}) {
        const std::string name = levelFileName(variant);
        EXPECT_EQ(parseLevel(*engine::readFile(levelFile(variant)), "Level-31.xml"), before) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(levelFile("31_SP")));

    // "Play" starts the game again, which plays the saved level; the edit made since is left behind.
    drive("editor-press Add Col\neditor-press Play\nwait 4");
    EXPECT_EQ(session().LevelNo, 31);
    EXPECT_EQ(LevelEditor::current(), nullptr) << "the editor has made way for the game";
    const ChosenLevel played = creatorLevel();
    ASSERT_TRUE(played.text);
    EXPECT_EQ(parseLevel(*played.text, played.fileName), saved);
}

TEST(EditorScene, TheGamePlaysFromTheSourceThatTheEditorChose) {
    // The order of the entries is Other, Resource, Local, and the indices below depend on it. The
    // user's name and localPath together make up the source, so they are checked together:
    // Resource is "Res" with no local path.
    editorOn("12");
    const std::vector<SourceEntry> entries = sourceEntries();
    ASSERT_EQ(entries.size(), 3u) << "Other, Resource and Local, with no designers in the settings";
    LevelEditor::choose(entries[1]);
    EXPECT_EQ(GameEditor::currentUser, "Res");
    EXPECT_FALSE(GameEditor::localPath);
    // Choosing a source does not load anything by itself, so the level is loaded again from the
    // shipped files.
    drive("editor-press Load");
    EXPECT_EQ(LevelEditor::current()->draft(),
              loadDraft(*engine::readFile(engine::contentFolder() / "packs/levels/Level-12.xml")).draft);
    // "Play" must read from the source again. If it took the draft or saved it first, either the
    // text or the check for a local file below would fail.
    LevelEditor::current()->draft().cells.at(0, 0) = 1;  // not saved
    drive("editor-press Play\nwait 4");
    EXPECT_EQ(session().LevelNo, 12);
    const ChosenLevel played = creatorLevel();
    ASSERT_TRUE(played.text);
    EXPECT_EQ(*played.text, *LoadNormalLevel("Level-12")) << "the game's own level 12";
    EXPECT_FALSE(std::filesystem::exists(levelFile("12")));

    // A new run on another player's progress keeps the designer's whole choice of source, not half of it.
    replaceProfile(storedProfile());
    drive("wait 1");
    EXPECT_EQ(GameEditor::currentUser, "Res");
    EXPECT_FALSE(GameEditor::localPath);
    const ChosenLevel afterRun = creatorLevel();
    ASSERT_TRUE(afterRun.text) << "the level comes from the source that the editor chose, as " << afterRun.fileName;
    // Zero means that the name begins with "Level-", not just that it contains it.
    EXPECT_EQ(afterRun.fileName.find("Level-"), 0u);

    LevelEditor::choose(entries[0]);
    EXPECT_EQ(GameEditor::currentUser, "Other");
    LevelEditor::choose(entries[2]);
    EXPECT_EQ(GameEditor::currentUser, "Local");
    EXPECT_TRUE(GameEditor::localPath);
}

// A level that the chosen source does not hold, played from the editor: the map that opens it by itself gives it up
// once, says so, and offers the level selector, rather than open it again and again.
TEST(EditorScene, PlayingALevelThatTheSourceLacksReturnsToTheMapOnce) {
    editorOn("5000");
    LevelEditor::choose(sourceEntries()[1]);  // Resource, whose levels end well before
    drive("editor-press Play\nwait 4\ntap btn-agree\nwait 1");
    // The capture starts after the editor's own "Play", so the count covers what the map does from
    // here on. The long wait leaves time for a second try, which would raise the count to two.
    testing::internal::CaptureStderr();
    drive("tap btn-play\nwait 12");
    const std::string log = testing::internal::GetCapturedStderr();
    int givenUp = 0;
    for (std::size_t at = log.find("the level cannot be played"); at != log.npos;
         at = log.find("the level cannot be played", at + 1)) {
        ++givenUp;
    }
    EXPECT_EQ(givenUp, 1) << log;
    const Json state = drive("state");
    // The last screen in the list is the one on top.
    EXPECT_EQ(state["screens"].back(), "EpisodeScreen");
    EXPECT_EQ(textOf("txt-main-msg"), LocaleText::GetLocaleString("txt_level_unavailable"));
    EXPECT_TRUE(GameEditor::isReturnedToEpisode) << "the map shows the level selector";
}

// The back key opens nothing of the screen that the editor was opened from, whose popups it would hide.
TEST(EditorScene, TheBackKeyLeavesTheEditorAlone) {
    // The editor is opened from the launcher here and not by its own command, so that there is a
    // screen beneath it that could react to the key.
    drive("editor-launcher\nwait 2\nclose\neditor-press Edit\nwait 2\nback\nwait 1");
    EXPECT_THAT(drive("state")["popups"], IsEmpty());
    ASSERT_NE(LevelEditor::current(), nullptr);
    EXPECT_EQ(drive("editor-state")["window"], "Menu");
}

TEST(EditorScene, PreAndNextStepThroughTheLevelNumbers) {
    // A name with a suffix counts by its number alone. "Pre" has nowhere to go from 1 and leaves
    // the whole name as it is, while "Next" goes to 2 and drops the suffix.
    editorOn("1_SPL");
    testing::internal::CaptureStderr();
    drive("editor-press Pre");
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("error: GUI.skin : EditorSkin"))
        << "a line at the error level, which counts no error";
    EXPECT_EQ(LevelEditor::levelName, "1_SPL") << "there is no level before the first";
    drive("editor-press Next");
    EXPECT_EQ(LevelEditor::levelName, "2");
    drive("editor-press Next\neditor-press Pre");
    EXPECT_EQ(LevelEditor::levelName, "2");
}

// Read by the game's reader too, so that the level plays as it is.
TEST(EditorScene, PaintsOnlyWithWhatThePaletteHasChosen) {
    LevelEditor& editor = editorOn("77");
    // This is a copy, whereas draft() refers to the live draft, so later edits can be compared
    // with how the level was opened.
    const LevelDraft opened = editor.draft();
    EXPECT_EQ(editor.chosenCode(), std::nullopt);
    drive("editor-touch 0 0");
    EXPECT_EQ(editor.draft(), opened) << "the first press after opening paints nothing";
    drive("editor-code 1\neditor-touch 0 0\neditor-press Candy\neditor-touch 1 1");
    EXPECT_EQ(editor.draft().cells.at(0, 0), 1);
    EXPECT_EQ(editor.draft().pieces, opened.pieces) << "\"Candy\" empties the choice";
    // Each change of window empties the choice. Code 3 is therefore painted at (1, 1) among the
    // pieces, but the touch after "Menu" changes nothing.
    drive("editor-code 3\neditor-touch 1 1\neditor-press Menu\neditor-touch 2 2");
    EXPECT_EQ(editor.draft().pieces.at(1, 1), 3);
    EXPECT_EQ(editor.draft().cells.at(2, 2), opened.cells.at(2, 2)) << "the cells' choice went with \"Candy\"";
    drive("editor-code 1\neditor-press Reset\neditor-touch 3 3");
    EXPECT_EQ(editor.chosenCode(), std::nullopt);
    // 46 is the cell of a new board. Had code 1 survived the reset, the touch would have left a 1
    // here.
    EXPECT_EQ(editor.draft().cells.at(3, 3), 46);
}

TEST(EditorScene, AddsRowsAndColumnsUpToNineAndThenSaysNothing) {
    LevelEditor& editor = editorOn("77");
    // The new level already has nine rows and columns. The edits refuse to go further, as the
    // first test shows, but the scene does not pass that on as a message.
    drive("editor-press Add Row\neditor-press Add Col");
    EXPECT_EQ(editor.draft().cells.rows, 9);
    EXPECT_EQ(editor.draft().cells.columns, 9);
    EXPECT_THAT(editor.messages(), IsEmpty());
    drive("editor-press Del Row\neditor-press Add Row\neditor-press Add Row");
    EXPECT_EQ(editor.draft().cells.rows, 9);
    EXPECT_THAT(editor.messages(), IsEmpty());
}

// A level whose colours change with the moves opens their window behind the main menu, which always hides it.
TEST(EditorScene, ALoadOpensTheColourWindowsBehindTheMainMenu) {
    // The source is set first, because the level is loaded as soon as the editor opens. Level 6 is
    // used for its colours that change by move.
    drive("editor-source resource");
    LevelEditor& editor = editorOn("6");
    ASSERT_TRUE(editor.draft().byMove);
    EXPECT_TRUE(editor.areColourWindowsOpened());
    // Open and shown are two things: the windows count as opened while the main menu's screen is
    // what the designer sees.
    EXPECT_EQ(editor.shownScreen(), LevelEditor::Screen::Block);
    drive("editor-press Extra");
    EXPECT_FALSE(editor.areColourWindowsOpened()) << "leaving the main menu closes them";
    EXPECT_EQ(editor.shownScreen(), LevelEditor::Screen::Extra);
    EXPECT_TRUE(editorOn("6").areColourWindowsOpened());
    drive("editor-press Reset");
    EXPECT_FALSE(LevelEditor::current()->areColourWindowsOpened());
}

TEST(EditorScene, ALevelWithoutAFileStartsFromTheDefaultLevel) {
    const std::optional<std::string> text = engine::readFile(defaultLevelFile());
    ASSERT_TRUE(text);
    EXPECT_EQ(parseLevel(*text, "DefaultLevel.xml").board.columns, 9);
    LevelEditor& editor = editorOn("77");
    EXPECT_THAT(editor.messages(), IsEmpty());
    // Comparing with the loader's own result shows that nothing is changed between reading the
    // default file and showing it.
    EXPECT_EQ(editor.draft(), loadDraft(*text).draft);
    EXPECT_EQ(editor.draft().cells.rows, 9);
}

TEST(EditorScene, SetsObjectivesAndABossThatTheSavedLevelHas) {
    LevelEditor& editor = editorOn("40");
    drive("editor-press Objectives");
    EXPECT_EQ(editor.screen(), LevelEditor::Screen::Objectives);
    // The order is set before the boss, to see what a save does with both. Its row 3 later comes
    // back as order id 3 with a count of 12.
    editor.draft().objective(Objective::Orders) = true;
    editor.draft().orders[3] = {true, "12"};
    drive("editor-press Boss2\neditor-press Back\neditor-press Boss");
    EXPECT_EQ(editor.screen(), LevelEditor::Screen::Boss);
    LevelDraft& draft = editor.draft();
    draft.objective(Objective::Boss1) = true;
    draft.boss1.health = "300";
    // Colour index 2 is orange and, in the count below, index 1 is blue. The checks on the saved
    // level name the colours, so they also pin this numbering.
    draft.boss1.hitColours[2] = true;
    draft.boss1.surprise.chosen[23] = true;
    draft.count(CountFamily::LockFromBoss, 1) = "4";
    drive("editor-press Back\neditor-press Menu\neditor-press Save");
    // The list must match exactly, so a second warning would fail here as well.
    EXPECT_THAT(editor.messages(),
                ElementsAre("Order is kept here but not saved: a boss level has no other objective."));
    const LevelDocument saved = parseLevel(*engine::readFile(levelFile("40")), "Level-40.xml");
    EXPECT_EQ(saved.boss.mode, BossMode::First);
    EXPECT_EQ(saved.boss.health, 300);
    EXPECT_THAT(saved.boss.ColorForBossHit, ElementsAre(Colour::Orange));
    EXPECT_EQ(saved.boss.lockCountFromBoss[Colour::Blue], 4);
    EXPECT_TRUE(saved.goals.orders.empty()) << "a boss displaces the other objectives";

    drive("editor-press Objectives");
    EXPECT_TRUE(draft.objective(Objective::Orders)) << "the editor keeps the orders for a level without the boss";
    // With the boss off, the orders that were kept go into the file without being entered again.
    draft.objective(Objective::Boss1) = false;
    drive("editor-open Menu\neditor-press Save");
    EXPECT_THAT(parseLevel(*engine::readFile(levelFile("40")), "").goals.orders,
                ElementsAre(OrderSetup{OrderId(3), 12}));
}

TEST(EditorScene, ASourceOtherThanTheDataFolderAsksFirstAndCancelWritesNothing) {
    drive("editor-source resource");
    LevelEditor& editor = editorOn("5");
    EXPECT_THAT(editor.messages(), IsEmpty());
    EXPECT_EQ(editor.draft(), loadDraft(*engine::readFile(engine::contentFolder() / "packs/levels/Level-5.xml")).draft);
    drive("editor-press Save");
    // Save always writes to the data folder. For a level that came from elsewhere this would make
    // a new local file, so the editor asks before it writes.
    EXPECT_TRUE(editor.isAskingToSave());
    drive("editor-touch 0 0\neditor-press Cancel");
    EXPECT_FALSE(editor.isAskingToSave());
    EXPECT_FALSE(std::filesystem::exists(levelFile("5")));
    // The window's name comes first, in quotes because of its spaces, since the menu behind it has
    // a "Save" button too.
    drive("editor-press Save\neditor-press \"Save To Local\" Save");
    EXPECT_TRUE(std::filesystem::exists(levelFile("5")));
}

TEST(EditorScene, TellsWhyALevelCouldNotBeLoadedOrSavedAndKeepsTheOldFile) {
    // The file can be read up to the cell "x", so the editor opens with part of the level. Saving
    // that part would lose the rest, which is why Save asks although the source is local.
    ASSERT_TRUE(engine::replaceFile(levelFile("8"), levelText("", "46,46/46,x")));
    LevelEditor& editor = editorOn("8");
    EXPECT_THAT(editor.messages(), Contains(HasSubstr("\"x\"")));
    drive("editor-press Save");
    EXPECT_TRUE(editor.isAskingToSave()) << "a level read in part is saved only when asked";
    drive("editor-press Cancel");
    EXPECT_EQ(*engine::readFile(levelFile("8")), levelText("", "46,46/46,x"));

    // The name is set directly, past any check on typing, so it is the load that has to refuse it.
    LevelEditor::levelName = "../8";
    drive("editor-press Load");
    EXPECT_THAT(editor.messages(), Contains(HasSubstr("cannot name a file")));
    // Stepping needs a number before the suffix, and "x" is none.
    LevelEditor::levelName = "x_1";
    drive("editor-press Next");
    EXPECT_THAT(editor.messages(), Contains(HasSubstr("no level number")));
}

TEST(EditorScene, OnlyTheCreatorBuildOffersTheLauncher) {
    // The flag is set before the main screen appears. After it is changed, the screen is loaded
    // anew by way of the editor, and then the button is there.
    GameEditor::withCreator = false;
    drive("wait 3\ntap btn-agree\nwait 2");
    EXPECT_FALSE(Object::root().findDeep("CopyLevels"));
    GameEditor::withCreator = true;
    drive("editor 1\nwait 0.5");
    loadScene("MainScreen");
    drive("wait 3");
    EXPECT_TRUE(Object::root().findDeep("CopyLevels"));
}

// A designer who types a level's number learns where its document was found, and where else it is when it was not.
TEST(EditorScene, SaysWhereTheLevelWasFoundOrThatItWasNot) {
    // Level 31 is put into the data folder, so it is the one level of the cases below that Local
    // holds.
    ASSERT_TRUE(engine::replaceFile(levelFile("31"), *LoadNormalLevel("Level-31")));
    struct Case {
        const char* source;
        const char* level;
        const char* found;
    };
    // The expected lines differ in two ways. A level missing from Local gives a new board, and the
    // shipped level is mentioned when there is one, as for 12 but not for 9999. Resource just says
    // that the level is missing.
    for (const Case& look : {
             Case{"local", "12", "Level-12.xml is not in Local: a new board. Resource has the game's."},
             Case{"local", "31", "Level-31.xml from Local"},
             Case{"local", "9999", "Level-9999.xml is not in Local: a new board."},
             Case{"resource", "12", "Level-12.xml from Resource"},
             Case{"resource", "9999", "Level-9999.xml is not in Resource."},
             Case{"local", "1234_SPL", "Level-1234_SPL.xml is not in Local: a new board."},
         }) {
        drive(fmt::format("editor-source {}", look.source));
        EXPECT_EQ(editorOn(look.level).whereFound(), look.found) << look.source << " " << look.level;
        // Under the board, beside the buttons, each line whole.
        std::string shown;
        const Json state = drive("editor-state");
        const auto menu = std::ranges::find(state["windows"], "Menu", [](const Json& each) { return each["name"]; });
        ASSERT_NE(menu, state["windows"].end());
        for (const Json& control : (*menu)["controls"]) {
            const std::string caption = control["caption"];
            // Labels before the one that starts with "Level-" are skipped. Once it is found, the
            // labels after it are taken as further lines of the same text, except the one that
            // starts with "Play: ".
            if (control["kind"] != "label" || (!caption.starts_with("Level-") && shown.empty())) continue;
            if (caption.starts_with("Play: ")) continue;
            EXPECT_FALSE(control.value("cut", false)) << caption;
            shown += (shown.empty() ? "" : " ") + caption;
        }
        std::string read = look.found;
        // On the screen a new line stands in place of the stop between two sentences, so "board.
        // Resource" is compared as "board Resource". A stop at the very end has no space after it
        // and stays, and so do those in the file names. Each pass removes one stop, so the loop
        // ends.
        for (std::size_t stop = read.find(". "); stop != read.npos; stop = read.find(". ")) read.erase(stop, 1);
        EXPECT_EQ(shown, read);
    }
    drive("editor-source local\neditor 12\neditor-press Save");
    // The same line then tells where the level was saved, in place of where it was found.
    EXPECT_EQ(LevelEditor::current()->whereFound(), "Level-12.xml saved to Local");
}

}  // namespace
}  // namespace puffmere::editor
