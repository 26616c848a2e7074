/*
 * Checks the editor's windows for bird cages, rings and moving objects, from the typed fields to
 * the saved level. Some tests call birdPieces and ringCells on a draft directly. Others drive the
 * editor by button presses, change the draft in between, save, and read the file back with the
 * game's own parser. The fields hold text, so bad input has to end in no cells. The last test
 * watches the copy of the board, which changes at certain presses only.
 */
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
using testing::IsEmpty;

LevelDocument savedLevel(std::string_view name) {
    return parseLevel(*engine::readFile(engine::dataFolder() / levelFileName(name)), "saved");
}

// Keeps the cell and its number and drops the mirror flag, so that cages can be compared as plain
// pairs in the order in which they were listed.
std::vector<std::pair<CellPos, int>> shown(const std::vector<CagePiece>& pieces) {
    std::vector<std::pair<CellPos, int>> cells;
    cells.reserve(pieces.size());
    for (const CagePiece& piece : pieces) cells.emplace_back(piece.cell, piece.piece);
    return cells;
}

// Row, column and shape are text, as in the editor's fields, so a test can pass "a" or nothing at
// all.
Cage outline(std::string row, std::string column, const std::string& shape, bool flip = false) {
    Cage cage{std::move(row), std::move(column)};
    setCageShape(cage, shape);
    cage.flip = flip;
    return cage;
}

TEST(EditorCages, NumberTheBirdsPiecesAsTheBoardShowsThem) {
    LevelDraft draft = newLevel();
    // Shape 1 is a square of two by two cells, numbered row by row from the upper left.
    EXPECT_THAT(shown(birdPieces(draft, outline("2", "3", "1"))),
                ElementsAre(std::pair(CellPos{2, 3}, 1), std::pair(CellPos{2, 4}, 2), std::pair(CellPos{3, 3}, 3),
                            std::pair(CellPos{3, 4}, 4)));
    // Mirroring keeps the order of the cells and swaps the numbers within each row, so 1, 2, 3, 4
    // become 2, 1, 4, 3.
    const std::vector<CagePiece> mirrored = birdPieces(draft, outline("2", "3", "1", true));
    EXPECT_THAT(shown(mirrored), ElementsAre(std::pair(CellPos{2, 3}, 2), std::pair(CellPos{2, 4}, 1),
                                             std::pair(CellPos{3, 3}, 4), std::pair(CellPos{3, 4}, 3)));
    EXPECT_TRUE(mirrored[0].mirrored);
    // A cage cut by the lower edge keeps only its cells on the board, numbered anew.
    EXPECT_THAT(shown(birdPieces(draft, outline("7", "0", "5"))),
                ElementsAre(std::pair(CellPos{7, 0}, 1), std::pair(CellPos{8, 0}, 2)));
    // Shapes 11 and 17 are the same outline.
    EXPECT_EQ(shown(birdPieces(draft, outline("0", "0", "11"))), shown(birdPieces(draft, outline("0", "0", "17"))));
    // 0 and 26 lie just outside the shapes that a bird's cage can have, and text that is no number
    // counts as no shape.
    for (const char* shape : {"-1", "0", "26", "x", ""})
        EXPECT_THAT(birdPieces(draft, outline("0", "0", shape)), IsEmpty());
    EXPECT_THAT(birdPieces(draft, outline("a", "0", "1")), IsEmpty());
    // The third and fourth fields are rows and columns here, as setCageShape was not called to
    // make them stand for an outline.
    Cage plain{"1", "1", "2", "3"};  // a plain 2 x 3 box
    EXPECT_EQ(birdPieces(draft, plain).size(), 6u);

    EXPECT_THAT(ringCells(draft, outline("3", "4", "2")),
                ElementsAre(CellPos{3, 4}, CellPos{3, 5}, CellPos{4, 4}, CellPos{4, 5}));
    // Shape 3 covers three by three cells. From row 7 and column 7 only rows 7 and 8 and columns 7
    // and 8 are on the board, which leaves four.
    EXPECT_EQ(ringCells(draft, outline("7", "7", "3")).size(), 4u) << "cut by the edge";
    // In turn a missing shape, a column before the first, a shape above 3 and a row past the last.
    for (const Cage& ring :
         {outline("3", "4", ""), outline("3", "-1", "2"), outline("3", "4", "4"), outline("9", "0", "1")})
        EXPECT_THAT(ringCells(draft, ring), IsEmpty());
}

TEST(EditorCages, TheBirdWindowSavesItsFifteenthPlaceAndLeavesPlainSizesAlone) {
    drive("editor 61");
    LevelEditor& editor = *LevelEditor::current();
    LevelDraft& draft = editor.draft();
    drive("editor-press Objectives\neditor-press Bird\nwait 0.1");
    EXPECT_EQ(editor.screen(), LevelEditor::Screen::Birds);
    draft.objective(Objective::Birds) = true;
    draft.birds[0] = {"0", "0", "2", "3"};  // a plain box, as loaded
    // The last of the fifteen places, with a mirror flag that its shape does not allow.
    draft.birds[14] = outline("5", "2", "25", true);
    drive("wait 0.1\neditor-press check");
    EXPECT_FALSE(draft.birds[14].flip) << "shape 25 cannot be mirrored";
    drive("editor-press Back\neditor-press Menu\neditor-press Save");
    EXPECT_THAT(editor.messages(), IsEmpty());
    const LevelDocument saved = savedLevel("61");
    // Empty places are left out, so the cage from place 15 comes second in the saved level.
    ASSERT_EQ(saved.cages.birds.size(), 2u);
    EXPECT_EQ(saved.cages.birds[0].cells.size(), 6u) << "still a plain 2 x 3 box";
    EXPECT_EQ(saved.cages.birds[1].shape, 25);
    // The cage was placed at row 5 and column 2, but the first cell that this shape covers lies
    // two columns further right.
    EXPECT_EQ(saved.cages.birds[1].cells.front(), (CellPos{5, 4}));
    EXPECT_FALSE(saved.cages.birds[1].mirrored);

    draft.birds[3].flip = true;
    // Reset empties the cages but leaves the mirror flags and the tick of the objective.
    resetBirds(draft);
    EXPECT_TRUE(std::ranges::none_of(draft.birds, &Cage::complete));
    EXPECT_TRUE(draft.birds[3].flip) << "the mirror flags stay";
    EXPECT_TRUE(draft.objective(Objective::Birds));
    draft.birds[3].row = draft.birds[3].column = "1";
    // The same two fields can mean a size or an outline. After the reset "1" and "1" are read as
    // shape 1 with its four cells, where a plain box of one by one would have a single cell.
    draft.birds[3].sizeRows = draft.birds[3].sizeColumns = "1";
    EXPECT_EQ(birdPieces(draft, draft.birds[3]).size(), 4u) << "an emptied place is an outline again";
}

TEST(EditorCages, TheRingWindowSavesItsRingsAndResetEmptiesThem) {
    drive("editor 62");
    LevelEditor& editor = *LevelEditor::current();
    LevelDraft& draft = editor.draft();
    drive("editor-press Objectives\neditor-press Ring\nwait 0.1");
    EXPECT_EQ(editor.screen(), LevelEditor::Screen::Rings);
    draft.ringsUsed = true;
    draft.rings[3] = outline("3", "4", "2");
    // Row 9 is one past the last row, so the saved level holds only the ring before it.
    draft.rings[4] = outline("9", "4", "1");  // past the edge: named and left out
    drive("wait 0.1\neditor-press Back\neditor-press Menu\neditor-press Save");
    const LevelDocument saved = savedLevel("62");
    ASSERT_EQ(saved.cages.rings.size(), 1u);
    // The number is that of the shape, 2, and not the place in the draft, which is index 3.
    EXPECT_EQ(saved.cages.rings[0].number, 2);
    EXPECT_EQ(saved.cages.rings[0].cells.front(), (CellPos{3, 4}));
    resetRings(draft);
    EXPECT_TRUE(draft.ringsUsed);
    EXPECT_TRUE(std::ranges::none_of(draft.rings, &Cage::complete));
}

TEST(EditorMovingObjects, SavesTheRobotsOfEachSideAndResetKeepsTheRows) {
    drive("editor 63\neditor-press Extra\neditor-press MovingObj\nwait 0.1");
    LevelEditor& editor = *LevelEditor::current();
    EXPECT_EQ(editor.screen(), LevelEditor::Screen::MovingObjects);
    LevelDraft& draft = editor.draft();
    draft.topMoving.on = true;
    // Index 5 is the red robot, and the "4" is the count that the saved level must show.
    draft.topMoving.kinds[5] = {true, "4", "3/5", "2"};
    draft.movingObjTopExitCol = "1,2";
    drive("wait 0.1\neditor-press Menu\neditor-press Menu\neditor-press Save");
    EXPECT_EQ(editor.screen(), LevelEditor::Screen::Block);
    const LevelDocument saved = savedLevel("63");
    ASSERT_EQ(saved.creatures.topMovingObj.size(), 1u);
    EXPECT_EQ(saved.creatures.topMovingObj[0].count, 4);
    EXPECT_EQ(saved.creatures.topMovingObj[0].colour, Colour::Red);
    // The text "1,2" names two columns, and each becomes an exit.
    EXPECT_EQ(saved.board.robotExitsTop.size(), 2u);
    // Reset switches the side off and clears its exits, while the row of the red robot stays
    // ticked.
    resetMovingObjects(draft);
    EXPECT_FALSE(draft.topMoving.on);
    EXPECT_TRUE(draft.movingObjTopExitCol.empty());
    EXPECT_TRUE(draft.topMoving.kinds[5].on);
}

// The copy of the board beside the bird and ring windows draws their cages when the window opens and at "check",
// not while their fields are typed; "Reset" takes them off at once.
TEST(EditorCages, TheCopyOfTheBoardRedrawsThemAtCheck) {
    // Fetches the editor's state anew on each call, so every check sees the board as it is drawn
    // at that moment.
    const auto grid = [](const char* kind) { return drive("editor-state")["innerGrid"][kind]; };
    drive(
        "editor 77\neditor-open Bird\neditor-tick Bird Bird on\neditor-set Bird \"Place Row 1\" 2\n"
        "editor-set Bird \"Place Col 1\" 3\neditor-set Bird \"Shape 1\" 1");
    EXPECT_THAT(grid("birds"), IsEmpty()) << "typing draws nothing";
    // One cage with four entries, each made of row, column and the number as text. Rings are
    // listed in the same way but without a number.
    const Json cage = Json::parse(R"([[[2, 3, "1"], [2, 4, "2"], [3, 3, "3"], [3, 4, "4"]]])");
    drive("editor-press check");
    EXPECT_EQ(grid("birds"), cage);
    drive("editor-set Bird \"Place Row 1\" 5\neditor-set Bird \"Shape 1\" 4");
    // Row 5 and shape 4 are typed but not checked, so the square from before is still drawn.
    EXPECT_EQ(grid("birds"), cage) << "until the next check";
    drive("editor-press check");
    // Shape 4 is three cells in a row, here in row 5 from column 3 on.
    EXPECT_EQ(grid("birds"), Json::parse(R"([[[5, 3, "1"], [5, 4, "2"], [5, 5, "3"]]])"));
    drive("editor-press Reset");
    EXPECT_THAT(grid("birds"), IsEmpty());

    drive(
        "editor-open Ring\neditor-tick Ring Ring on\neditor-set Ring \"Place Row 1\" 3\n"
        "editor-set Ring \"Place Col 1\" 4\neditor-set Ring \"Shape 1\" 1");
    EXPECT_THAT(grid("rings"), IsEmpty());
    drive("editor-press check");
    EXPECT_EQ(grid("rings"), Json::parse("[[[3, 4], [3, 5], [4, 4], [4, 5]]]"));
    drive("editor-set Ring \"Shape 1\" 3");
    // Shape 3 is typed, yet the four cells of shape 1 remain, as no check was pressed.
    EXPECT_THAT(grid("rings")[0], testing::SizeIs(4));
    // Going to another window and back draws the ring from the fields without a check, now with
    // the nine cells of shape 3.
    drive("editor-open Objectives\neditor-open Ring");
    EXPECT_THAT(grid("rings")[0], testing::SizeIs(9)) << "opening the window draws them anew";
}

}  // namespace
}  // namespace puffmere::editor
