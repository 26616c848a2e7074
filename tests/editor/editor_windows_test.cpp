// Each window of the editor as a designer uses it, through the driver: values typed, ticked and chosen, saved,
// loaded again and shown as they were, and the level then played by the game.
#include <pugixml.hpp>

#include "board/setup/creator_levels.h"
#include "editor/level_editor.h"
#include "editor/level_files.h"
#include "editor/level_loader.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "level/level_parser.h"
#include "support/drive.h"

namespace puffmere::editor {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// What the window shows of a control, by its caption: a toggle's state where "on" or "off" is expected, else a
// field's text.
std::string shown(const Json& state, std::string_view window, std::string_view caption, std::string_view expected) {
    // A toggle and a field may share a caption, so the expected text decides which is read. In the
    // objectives window "Yellow" is both: expecting "on" reads the toggle, and expecting "12"
    // reads the field beside it.
    const std::string_view kind = expected == "on" || expected == "off" ? "toggle" : "field";
    for (const Json& each : state["windows"]) {
        if (each["name"] != window) continue;
        for (const Json& control : each["controls"]) {
            if (control["kind"] != kind) continue;
            // A control answers to the caption drawn beside it or to its full caption, so the
            // third line of the row moves may be asked for as "2" or "Move Row 2". The first match
            // in the order of the state wins.
            if (control["caption"] == caption || control.value("fullCaption", "") == caption)
                return control["value"].get<std::string>();
        }
    }
    // A control that is missing gives a text that no test expects, so the comparison fails with a
    // readable message instead of an exception.
    return "(not shown)";
}

// The tests fill this by position, so the order of the fields matters: the window, the commands
// used in it, then pairs of caption and expected value.
struct WindowCase {
    // Serves twice: as the name given to "editor-open" and as the name looked for in the state.
    std::string window;
    // The designer's uses, in the window, which the test opens first.
    std::string uses;
    // What the window shows once the saved level is loaded again.
    std::vector<std::pair<std::string, std::string>> reloaded;
};

// "Play" starts the game anew, from its main screen, and the level is entered from there.
ChosenLevel playSaved() {
    // "Play" has to come first, since the driver refuses "level" while the editor is open. It is
    // pressed in the main menu, so that window is opened whatever the test left showing.
    drive("editor-open Menu\neditor-press Play\nwait 4\nlevel 77\nsettle");
    EXPECT_THAT(drive("state")["screens"].dump(), testing::HasSubstr("GamePlay"));
    // The game stays in the level after this returns, so a test can go on to ask the driver for
    // the "board" or the "boss" as they are played.
    return creatorLevel();
}

// Level 77 has no file in the data folder, so the editor starts from the new level, and the game plays what it saves.
LevelDocument setSaveReloadAndPlay(const WindowCase& use) {
    // The uses may end in another window, so the main menu is opened again before "Save" is
    // pressed there. The newline after the uses is added here, and a case need not end with one.
    drive("editor 77\neditor-open " + use.window + "\n" + use.uses + "\neditor-open Menu\neditor-press Save");
    // A message left by the loading, the uses or the saving fails the test here, before the file
    // is read back.
    EXPECT_THAT(LevelEditor::current()->messages(), IsEmpty());
    // The second "editor 77" loads the file just saved, so what the window shows next has been
    // through writing and reading and is not left over from the typing.
    const Json state = drive("editor 77\neditor-open " + use.window + "\neditor-state");
    // The value goes to shown() as well as to the comparison, because it also picks between the
    // toggle and the field of that caption.
    for (const auto& [caption, value] : use.reloaded)
        EXPECT_EQ(shown(state, use.window, caption, value), value) << caption;
    // The file is read before the game starts, so the comparison below sets the level the game was
    // given against the level as the editor wrote it.
    const LevelDocument saved =
        parseLevel(*engine::readFile(engine::dataFolder() / levelFileName("77")), "Level-77.xml");
    const ChosenLevel played = playSaved();
    EXPECT_TRUE(played.text);
    // The expectation above does not stop the function, and a fatal assertion cannot be used in
    // one that returns a value, so an absent text is replaced by an empty one here instead of
    // being dereferenced.
    const LevelDocument document = parseLevel(played.text.value_or(""), played.fileName);
    EXPECT_EQ(document, saved) << "the game plays the level as saved";
    // The tests get the level as the game was given it, not the editor's draft, so what they check
    // further has passed through the whole chain.
    return document;
}

// A piece of the candy window's palette on a cell, chosen from its list as a designer does.
std::string piece(std::string_view item, std::string_view cell) {
    // The item is quoted because it contains spaces, and the cell is row then column, counted from
    // zero. The text ends with a newline so that pieces can be joined to each other and to further
    // commands. It leaves the candy window open, so uses for another window must open that one
    // again.
    return fmt::format("editor-open Candy\neditor-choose Candy List \"{}\"\neditor-touch {}\n", item, cell);
}

// "Yellow" is ticked and then set, the first reaching the toggle and the second the field of the
// same caption.
TEST(EditorWindows, Objectives) {
    const LevelDocument level = setSaveReloadAndPlay(
        {"Objectives",
         "editor-tick Objectives Order on\neditor-tick Objectives Yellow on\neditor-set Objectives Yellow 12",
         {{"Order", "on"}, {"Yellow", "12"}}});
    // Yellow is the order with id 3, and the typed 12 becomes its count.
    EXPECT_THAT(level.goals.orders, ElementsAre(OrderSetup{OrderId(3), 12}));
    const Json board = drive("board");
    EXPECT_EQ(board["objectives"].size(), 2u) << board["objectives"].dump();
}

// "Boss Mode" is ticked before anything else, since the window shows no "Boss Health" field while
// it is off.
TEST(EditorWindows, Bosses) {
    const LevelDocument level = setSaveReloadAndPlay(
        {"Boss",
         "editor-tick Boss \"Boss Mode\" on\neditor-set Boss \"Boss Health\" 300\neditor-set Boss \"Attack Interval\" "
         "3\n"
         "editor-tick Boss Red on\neditor-tick Boss \"Blue Lock\" on\neditor-set Boss \"Blue Lock Prob\" 5\n"
         "editor-set Boss \"Blue Lock Count\" 4",
         {{"Boss Mode", "on"}, {"Boss Health", "300"}, {"Red", "on"}, {"Blue Lock Prob", "5"}}});
    EXPECT_EQ(level.boss.health, 300);
    EXPECT_THAT(level.boss.ColorForBossHit, ElementsAre(Colour::Red));
    // The lock count is not among the values looked up in the reloaded window, so it is checked in
    // the played level instead.
    EXPECT_EQ(level.boss.lockCountFromBoss[Colour::Blue], 4);
    // This asks the running game, which setSaveReloadAndPlay() left in level 77, so it shows that
    // the boss was really set up from the level.
    const Json boss = drive("boss");
    EXPECT_EQ(boss["mode"], "first");
    EXPECT_EQ(boss["fullHealth"], 300);
    EXPECT_EQ(boss["attackInterval"], 3);
}

TEST(EditorWindows, SecondBoss) {
    const LevelDocument level =
        setSaveReloadAndPlay({"Boss2",
                              "editor-tick Boss2 \"Boss2 Mode\" on\neditor-set Boss2 \"Boss2 Health\" 200\n"
                              "editor-tick Boss2 Sticky on\neditor-set Boss2 \"Sticky Prob\" 60",
                              {{"Boss2 Mode", "on"}, {"Boss2 Health", "200"}, {"Sticky Prob", "60"}}});
    // Ticking the mode in this window is enough to make the level's boss the second one; nothing
    // is set in the window "Boss".
    EXPECT_EQ(level.boss.mode, BossMode::Second);
    EXPECT_EQ(drive("boss")["fullHealth"], 200);
}

TEST(EditorWindows, BirdsAndCages) {
    const LevelDocument level = setSaveReloadAndPlay(
        {"Bird",
         "editor-tick Bird Bird on\neditor-set Bird \"Place Row 1\" 2\neditor-set Bird \"Place Col 1\" 3\n"
         "editor-set Bird \"Shape 1\" 1",
         {{"Bird", "on"}, {"Place Row 1", "2"}, {"Place Col 1", "3"}, {"Shape 1", "1"}}});
    ASSERT_THAT(level.cages.birds, SizeIs(1));
    // Row 2 and column 3 arrive as typed, with no shift by one, since rows and columns count from
    // zero here too. The first cell of the cage is the one named by the fields.
    EXPECT_EQ(level.cages.birds[0].cells.front(), (CellPos{2, 3}));
}

TEST(EditorWindows, Rings) {
    const LevelDocument level = setSaveReloadAndPlay(
        {"Ring",
         "editor-tick Ring Ring on\neditor-set Ring \"Place Row 1\" 3\neditor-set Ring \"Place Col 1\" 4\n"
         "editor-set Ring \"Shape 1\" 2",
         {{"Ring", "on"}, {"Place Row 1", "3"}, {"Shape 1", "2"}}});
    ASSERT_THAT(level.cages.rings, SizeIs(1));
    // As with the birds, the first cell is the typed place, row before column.
    EXPECT_EQ(level.cages.rings[0].cells.front(), (CellPos{3, 4}));
}

// This window needs no toggle: filling the fields that end in 1 is enough for one gummy to be
// saved.
TEST(EditorWindows, Gummies) {
    const LevelDocument level = setSaveReloadAndPlay(
        {"Gummy",
         "editor-set Gummy \"Place Row 1\" 1\neditor-set Gummy \"Place Col 1\" 2\neditor-set Gummy \"Place Id 1\" 1",
         {{"Place Row 1", "1"}, {"Place Col 1", "2"}, {"Place Id 1", "1"}}});
    ASSERT_THAT(level.board.gummies, SizeIs(1));
    EXPECT_EQ(level.board.gummies[0].cells.front(), (CellPos{1, 2}));
}

// The caption "1" belongs to a toggle and to a field here. Expecting "on" after the reload looks
// up the toggle; the 100 typed in the field is not looked up.
TEST(EditorWindows, PositiveAreas) {
    const LevelDocument level =
        setSaveReloadAndPlay({"PosArea",
                              "editor-set PosArea \"Place Row 1\" 0\neditor-set PosArea \"Place Col 1\" 0\n"
                              "editor-set PosArea \"Place width 1\" 2\neditor-set PosArea \"Place height 1\" 3\n"
                              "editor-tick PosArea 1 on\neditor-set PosArea 1 100",
                              {{"Place width 1", "2"}, {"1", "on"}}});
    ASSERT_THAT(level.board.positiveAreas, SizeIs(1));
    // A width of 2 and a height of 3 cover 2 * 3 = 6 cells, and the area lists each of them.
    EXPECT_THAT(level.board.positiveAreas[0], SizeIs(6));
    EXPECT_FALSE(level.surprises.posAreaPowers.empty());
}

TEST(EditorWindows, MovingObjects) {
    const LevelDocument level = setSaveReloadAndPlay(
        {"MovingObj",
         "editor-tick MovingObj MovingObjectFromTop on\neditor-tick MovingObj Blue on\n"
         "editor-set MovingObj \"Blue Count\" 2\neditor-set MovingObj \"Blue Interval\" 3\n"
         "editor-set MovingObj \"Exit At Bottom\" 4",
         {{"MovingObjectFromTop", "on"}, {"Blue Count", "2"}, {"Blue Interval", "3"}, {"Exit At Bottom", "4"}}});
    ASSERT_THAT(level.creatures.topMovingObj, SizeIs(1));
    EXPECT_EQ(level.creatures.topMovingObj[0].count, 2);
    // The interval is held as a list, so a single typed number comes back as a list of one.
    EXPECT_THAT(level.creatures.topMovingObj[0].interval.numbers, ElementsAre(3));
}

// Sticks are placed by touching the board, so their reload is checked in the draft instead of
// through captions, and the steps of setSaveReloadAndPlay() are written out here.
TEST(EditorWindows, Sticks) {
    // A vertical stick stands between the touched cell and the next column: touching 2 3 gives the
    // wall from {2, 3} to {2, 4}.
    drive("editor 77\neditor-open Sticks\neditor-tick Sticks \"NonBreakable V\" on\neditor-touch 2 3");
    // A horizontal stick lies between the touched cell and the next row, so 4 4 gives {4, 4} to
    // {5, 4}. The count is set before the touch, because the stick takes what the window holds
    // when it is placed.
    drive("editor-tick Sticks \"Breakable H\" on\neditor-set Sticks \"Breakable H\" 2\neditor-touch 4 4");
    drive("editor-open Menu\neditor-press Save\neditor 77");
    EXPECT_THAT(LevelEditor::current()->draft().sticks, SizeIs(2));
    const ChosenLevel played = playSaved();
    const LevelDocument level = parseLevel(played.text.value_or(""), played.fileName);
    // The unbreakable stick had no count typed and is saved with 1, while the breakable one keeps
    // its 2.
    EXPECT_THAT(level.board.walls,
                ElementsAre(WallSetup{{2, 3}, {2, 4}, false, 1}, WallSetup{{4, 4}, {5, 4}, true, 2}));

    // A count that the game cannot give a stick says beside it what the sticks placed now take.
    const std::pair<const char*, const char*> counts[]{{"5", "taken as 2"}, {"0", "taken as 1"}, {"x", "taken as 1"}};
    // The count is held between 1 and 2: 5 is taken as 2, 0 as 1, and text that is no number as 1.
    for (const auto& [typed, taken] : counts) {
        // Each round opens the editor anew, so the text typed in the round before cannot affect
        // it.
        const Json state =
            drive(fmt::format("editor 77\neditor-open Sticks\neditor-tick Sticks \"Breakable V\" on\neditor-set Sticks "
                              "\"Breakable V\" {}\n"
                              "editor-state",
                              typed));
        // The captions of all the labels are joined, so the check does not depend on how many
        // there are or in which order they come.
        std::string said;
        for (const Json& control : state["windows"][0]["controls"])
            if (control["kind"] == "label") said += control["caption"].get<std::string>();
        EXPECT_THAT(said, testing::HasSubstr(taken)) << typed;
    }
    // This goes on in the window that the last round left with "x" typed, so it shows that the
    // label goes away once the count is one the game can give.
    const Json plain = drive("editor-set Sticks \"Breakable V\" 2\neditor-state");
    for (const Json& control : plain["windows"][0]["controls"]) EXPECT_NE(control["kind"], "label");
}

// The commands use the full captions, such as "Move Row 2 Interval", and the reloaded values are
// looked up by the short ones drawn in the window, such as "2 Interval".
TEST(EditorWindows, RowAndColumnMoves) {
    const LevelDocument level = setSaveReloadAndPlay(
        {"MoveCandy",
         "editor-tick MoveCandy \"Move Row\" on\neditor-tick MoveCandy \"Move Row 2\" on\n"
         "editor-tick MoveCandy \"Move Row 2 L\" on\neditor-set MoveCandy \"Move Row 2 Interval\" 3",
         {{"Move Row", "on"}, {"2", "on"}, {"L", "on"}, {"2 Interval", "3"}}});
    ASSERT_THAT(level.conveyors.lines, SizeIs(1));
    EXPECT_EQ(level.conveyors.lines[0].line, 2);
    EXPECT_EQ(level.conveyors.lines[0].interval, 3);
}

// The three weights add up to 100 (40 + 30 + 30), and "Candy_1" is the weight of blue, which the
// last check reads by colour.
TEST(EditorWindows, ProbabilitiesByMove) {
    const LevelDocument level =
        setSaveReloadAndPlay({"ByMove",
                              "editor-tick ByMove \"Candy Probability By Move\" on\neditor-set ByMove Interval 1\n"
                              "editor-set ByMove Move 10\neditor-set ByMove Candy_1 40\neditor-set ByMove Candy_2 30\n"
                              "editor-set ByMove Candy_3 30",
                              {{"Interval", "1"}, {"Move", "10"}, {"Candy_1", "40"}}});
    // With "Interval" at 1 the level has one window of moves, and the typed "Move" is the move on
    // which it ends.
    ASSERT_THAT(level.colours.windows, SizeIs(1));
    EXPECT_EQ(level.colours.windows[0].endMove, 10);
    EXPECT_EQ(level.colours.windows[0].weights[Colour::Blue], 40);
}

TEST(EditorWindows, SpecialObjects) {
    // One row of the table below: what setSaveReloadAndPlay() needs, and a check to run on the
    // level that it returns.
    struct Special {
        std::string window, uses;
        std::vector<std::pair<std::string, std::string>> reloaded;
        // Gets the level as the game was given it, so the checks in the table look at the played
        // level and not at the editor.
        std::function<void(const LevelDocument&)> played;
    };
    const Special specials[]{
        {"BubbleFish",
         "editor-set BubbleFish \"fish Move\" 3\neditor-tick BubbleFish \"Fish From Top\" on\n"
         "editor-set BubbleFish \"Fish Count\" 2",
         {{"fish Move", "3"}, {"Fish Count", "2"}},
         [](const LevelDocument& level) {
             EXPECT_EQ(level.creatures.bubbleFishInterval, 3);
             EXPECT_EQ(level.creatures.topBubbleFish.count, 2);
         }},
        {"ColorGenerator",
         "editor-set ColorGenerator Count 4",
         {{"Count", "4"}},
         [](const LevelDocument& level) { EXPECT_THAT(level.pieceValues.ColorGeneratorCountList, ElementsAre(4)); }},
        {"Beetle",
         "editor-set Beetle BeetleMoveCount 5",
         {{"BeetleMoveCount", "5"}},
         [](const LevelDocument& level) { EXPECT_THAT(level.pieceValues.BeetleCountList, ElementsAre(5)); }},
        {"PowerCharger",
         "editor-set PowerCharger \"Object Counter\" 3\neditor-set PowerCharger \"Power Inside\" 2",
         {{"Object Counter", "3"}, {"Power Inside", "2"}},
         [](const LevelDocument& level) {
             EXPECT_THAT(level.pieceValues.PowerChargerCounterList, ElementsAre(3));
             EXPECT_THAT(level.pieceValues.PowerChargerPowerList, ElementsAre(2));
         }},
        {"ColorSuck",
         "editor-tick ColorSuck \"Use In Game\" on\neditor-set ColorSuck \"Colors To Suck\" 2\n"
         "editor-set ColorSuck Interval 4",
         {{"Use In Game", "on"}, {"Colors To Suck", "2"}, {"Interval", "4"}},
         [](const LevelDocument& level) {
             EXPECT_EQ(level.creatures.suckCount, 2);
             EXPECT_EQ(level.creatures.suckingObjectInterval, 4);
         }},
        {"DblCounter",
         "editor-tick DblCounter Blue on\neditor-set DblCounter \"Blue 1\" 50\n"
         "editor-set DblCounter \"Blue 2\" 3",
         {{"Blue", "on"}, {"Blue 1", "50"}, {"Blue 2", "3"}},
         [](const LevelDocument& level) { EXPECT_FALSE(level.surprises.planes.empty()); }},
    };
    // The counts of the colour generator, the beetle, the double counter box and the power charger are kept for a
    // board that has them.
    drive("editor 77\n" + piece("122 blue colour generator", "0 0") + piece("84 jumper", "0 1") +
          piece("86 double counter", "0 2") + piece("136 blue power charger", "0 3") +
          "editor-open Menu\neditor-press Save");
    // From here on level 77 has a file, so each round loads what the round before it saved. The
    // four pieces stay on the board and the settings of earlier windows add up; a row must
    // therefore not rely on a new level.
    for (const Special& special : specials) {
        // Names the window in failures raised inside the shared helper, which would otherwise read
        // the same for each row.
        SCOPED_TRACE(special.window);
        // The level is set, saved and played before the row's own check runs on it.
        special.played(setSaveReloadAndPlay({special.window, special.uses, special.reloaded}));
    }
}

// The window under test is the main menu itself, which the helper opens again before saving, with
// no effect on the values set.
TEST(EditorWindows, MainWindowAndItsPalette) {
    const LevelDocument level = setSaveReloadAndPlay(
        {"Menu",
         "editor-set Menu \"3 Star\" 9000\neditor-tick Menu Time on\neditor-set Menu \"Total Time\" 90\n"
         "editor-tick Menu Extra on\neditor-choose Menu List \"43 jelly\"\neditor-touch 0 0",
         {{"3 Star", "9000"}, {"Time", "on"}, {"Total Time", "90"}}});
    EXPECT_EQ(level.general.mode, LevelMode::Time);
    EXPECT_EQ(level.general.seconds, 90);
    // The star targets count from zero, so "3 Star" is entry 2.
    EXPECT_EQ(level.general.starTarget[2], 9000);
    // The number at the start of a palette item is its code: "43 jelly" put on cell 0 0 gives code
    // 43 there in the running game.
    EXPECT_EQ(drive("board")["cells"][0][0]["code"], 43) << "the jelly cell chosen from the palette";
}

// The caption "|" belongs to a toggle and to a field. It is ticked and then set to 40, and
// expecting "40" after the reload reads the field.
TEST(EditorWindows, CandyCountersAndWhatComesFromTheTop) {
    const LevelDocument level = setSaveReloadAndPlay(
        {"Candy",
         piece("18 +moves", "1 1") + piece("28 blue gift", "2 2") +
             "editor-set Candy \"Extra Move\" 3\neditor-set Candy Gift 4\neditor-tick Candy | on\n"
             "editor-set Candy | 40\neditor-tick Candy \"From Top\" on\neditor-tick Candy Rainbow on\n"
             "editor-set Candy \"Rainbow Count\" 2\neditor-set Candy \"Rainbow Interval\" 5",
         {{"Extra Move", "3"}, {"|", "40"}, {"From Top", "on"}, {"Rainbow Count", "2"}, {"Rainbow Interval", "5"}}});
    EXPECT_EQ(level.general.extraMove, 3);
    // The cells lie row after row in one list, so row 1 and column 1 are at 1 * columns + 1. The
    // item "18 +moves" put there gives piece 18.
    EXPECT_EQ(level.board.cells[1 * level.board.columns + 1].piece, PieceCode(18));
    EXPECT_FALSE(level.surprises.surprisePowers.empty());
    // "Rainbow" is the one kind ticked under "From Top", so it is the one entry saved, with its
    // count of 2.
    ASSERT_THAT(level.fromTop.entries, SizeIs(1));
    EXPECT_EQ(level.fromTop.entries[0].count, 2);
}

// piece() goes to the candy window to place the angel, so the uses open BugMode again before they
// touch its controls. The tests of the mystery objects, counter objects and shell generators do
// the same.
TEST(EditorWindows, Bugs) {
    const LevelDocument level = setSaveReloadAndPlay(
        {"BugMode",
         piece("51 angel", "0 0") +
             "editor-open BugMode\neditor-tick BugMode \"Positive Bug Probablity\" on\n"
             "editor-tick BugMode \"Blue Balloon\" on\neditor-set BugMode \"Blue Balloon Prob\" 100\n"
             "editor-set BugMode \"Pos Bug Move\" 2",
         {{"Positive Bug Probablity", "on"}, {"Blue Balloon Prob", "100"}, {"Pos Bug Move", "2"}}});
    EXPECT_EQ(level.creatures.posBugInterval, 2);
    EXPECT_FALSE(level.surprises.posBugSurprise.empty());
}

// "Positive Probablity" is a toggle and a field: it is ticked first, then given its chance, and
// the reload looks up the field with 60.
TEST(EditorWindows, MysteryObjects) {
    const LevelDocument level = setSaveReloadAndPlay(
        {"MysteryObj",
         piece("129 blue mystery", "0 0") +
             "editor-open MysteryObj\neditor-tick MysteryObj \"Positive Probablity\" on\n"
             "editor-set MysteryObj \"Positive Probablity\" 60\neditor-tick MysteryObj \"Blue Balloon\" on\n"
             "editor-set MysteryObj \"Blue Balloon Prob\" 100",
         {{"Positive Probablity", "60"}, {"Blue Balloon Prob", "100"}}});
    EXPECT_FALSE(level.surprises.posMysterySurprise.empty());
    // This asks that a chance reached the game at all; the exact 60 was already compared in the
    // window and by the comparison of the saved and played levels.
    EXPECT_GT(level.surprises.posMysteryProb, 0);
}

// The controls of the window that end past the edge of what shows them, a scroll view's or their own, by caption.
std::vector<std::string> cutControls(const Json& state, std::string_view window) {
    // A window that is not in the state gives an empty list, just as one with nothing cut does, so
    // a caller must make sure by other means that the window was there.
    std::vector<std::string> cut;
    for (const Json& each : state["windows"]) {
        if (each["name"] != window) continue;
        for (const Json& control : each["controls"]) {
            // The state may leave the mark out, and a control without it counts as whole.
            if (control.value("cut", false)) cut.push_back(control["caption"]);
        }
    }
    return cut;
}

// Every row of the weighted lists, chosen, reads whole beside its picture and shows its weight and count in its view
// without a sideways scroll, as every line of the row and column moves shows its interval: in the window of a creator
// build, and in the game's first window, upright, which shows the editor smaller.
TEST(EditorWindows, ListRowsReadWholeAndShowTheirFieldsWithoutScrollingSideways) {
    // Each window with the toggles that bring up its rows. They are ticked before the rows are
    // gathered, since the rows are read from what the window then shows.
    const std::pair<std::string, std::vector<std::string>> windows[]{
        {"MysteryObj", {"Positive Probablity", "Negative Probablity"}},
        {"BugMode", {"Positive Bug Probablity", "Spider Probablity", "Negative Bug Probablity"}},
        {"Boss", {"Boss Mode"}},
        {"CounterObject", {"Counter Object Probablity"}},
        {"MoveCandy", {"Move Row", "Move Column"}},
    };
    // The size is set before the editor and the window are opened, so they are laid out for it
    // from the start.
    for (const char* size : {"720 480", "640 960"}) {
        for (const auto& [window, halves] : windows) {
            drive(fmt::format("resize {}\neditor 77\neditor-open {}", size, window));
            for (const std::string& half : halves) drive(fmt::format("editor-tick {} \"{}\" on", window, half));
            std::string ticks;
            int rows = 0;
            // Taken after the toggles above are on, so it lists the rows that they brought up.
            const Json before = drive("editor-state");
            for (const Json& each : before["windows"]) {
                for (const Json& control : each["controls"]) {
                    if (each["name"] != window || control["kind"] != "toggle") continue;
                    // The commands are gathered first and sent together, so the layout is judged
                    // with all the rows ticked at once. The toggles above are among them, and "on"
                    // leaves a toggle that is on as it is.
                    ticks += fmt::format("editor-tick {} \"{}\" on\n", window, control["caption"].get<std::string>());
                    ++rows;
                }
            }
            // Without this a window that showed no rows, or was not found, would pass the next
            // check with nothing looked at.
            EXPECT_GT(rows, 15) << window;
            EXPECT_THAT(cutControls(drive(ticks + "editor-state"), window), IsEmpty())
                << window << " in a window of " << size;
        }
    }
    drive("resize 640 960");
}

// "Shell" has to be ticked besides the toggle for the whole list, and its weight goes in the
// separate field "Shell Prob".
TEST(EditorWindows, CounterObjects) {
    const LevelDocument level = setSaveReloadAndPlay(
        {"CounterObject",
         piece("97 counter object", "0 0") +
             "editor-open CounterObject\neditor-tick CounterObject \"Counter Object Probablity\" on\n"
             "editor-tick CounterObject Shell on\neditor-set CounterObject \"Shell Prob\" 100",
         {{"Counter Object Probablity", "on"}, {"Shell", "on"}, {"Shell Prob", "100"}}});
    EXPECT_FALSE(level.surprises.counterSurprise.empty());
}

TEST(EditorWindows, ShellGenerators) {
    const LevelDocument level =
        setSaveReloadAndPlay({"ShellGenerate",
                              piece("87 shell generator", "0 0") +
                                  "editor-open ShellGenerate\neditor-set ShellGenerate \"Place OnCount 1\" 3\n"
                                  "editor-set ShellGenerate \"Place ThrowCount 1\" 2\n"
                                  "editor-set ShellGenerate \"Place Shell Pro 1\" 40/60",
                              {{"Place OnCount 1", "3"}, {"Place ThrowCount 1", "2"}, {"Place Shell Pro 1", "40/60"}}});
    // No row or column is typed: the one generator on the board is the piece placed on cell 0 0,
    // and the fields ending in 1 are its.
    ASSERT_THAT(level.pieceValues.shellGenerators, SizeIs(1));
    EXPECT_EQ(level.pieceValues.shellGenerators[0].OnCount, 3);
    EXPECT_EQ(level.pieceValues.shellGenerators[0].ThrowCnt, 2);
    // The field keeps "40/60" whole, as the reload shows, while the level holds the part before
    // the slash, 40, as this number.
    EXPECT_EQ(level.pieceValues.shellGenerators[0].SingleShellPro, 40);
}

// What comes from the top is listed in ascending order of its kinds, however the level listed them and whenever a
// kind was ticked, and the counters follow the kinds that have them.
TEST(EditorWindows, ListsWhatComesFromTheTopInAscendingOrder) {
    // The level is the default one with a list added by hand, because the editor itself would
    // write the kinds in order and the test needs them out of order.
    std::string text = *engine::readFile(defaultLevelFile());
    text.insert(text.rfind("</"),
                "<FromTop><No>20,4,46,48</No><Counts>2,1,3,4</Counts><Interval>6,5,7,8</Interval>"
                "<Counter>7,9</Counter></FromTop>");
    // With this file in place "editor 77" loads it instead of starting from the new level.
    ASSERT_TRUE(engine::replaceFile(engine::dataFolder() / levelFileName("77"), text));
    drive(
        "editor 77\neditor-open Candy\neditor-tick Candy \"ObjBreak Auto\" on\n"
        "editor-set Candy \"ObjBreak Auto Counter\" 5\neditor-open Menu\neditor-press Save");
    // The file is read as plain XML, since the order in which the lists are written is what is
    // tested. A missing element gives an empty text in pugixml, so the comparisons below would
    // fail and not crash.
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file((engine::dataFolder() / levelFileName("77")).c_str()));
    const pugi::xml_node top = saved.document_element().child("FromTop");
    // The ticked kind, 38, takes its place between 20 and 46 instead of going to the end.
    EXPECT_STREQ(top.child_value("No"), "4,20,38,46,48");
    // The counts move with their kinds: 20,4,46,48 had 2,1,3,4, so 4 now leads with 1 and 20
    // follows with 2. The 3 in the middle belongs to 38, for which no count was typed.
    EXPECT_STREQ(top.child_value("Counts"), "1,2,3,3,4");
    // The same move turns 6,5,7,8 into 5,6,7,8, with 10 put in for 38, whose interval was not
    // typed either.
    EXPECT_STREQ(top.child_value("Interval"), "5,6,10,7,8");
    // This list is shorter than the others, as not all kinds have a counter. The typed 5 of kind
    // 38 lands between 7, which belongs to a lower kind, and 9, which belongs to a higher one.
    EXPECT_STREQ(top.child_value("Counter"), "7,5,9");
}

// A level with something set that each window's "Reset" puts back, and something that only the main menu's does.
LevelDraft everythingSet(LevelDraft d) {
    // These first values, with the cell below, belong to the main menu, so no window's "Reset" in
    // the test that follows may change them.
    d.colours = "5";
    d.movesOrTime = "30";
    d.cells.at(0, 0) = 1;
    d.pieces.at(1, 1) = 3;
    // The same counters are listed again under "Candy" in the table of resets, which expects "0"
    // for each; a counter added to one list belongs in the other.
    for (std::string* counter :
         {&d.rocketDir, &d.posBugMove, &d.negBugMove, &d.spiderMove, &d.bubbleFishMove, &d.colorGeneratorCount,
          &d.beetleMoveCount, &d.extraMove, &d.extraTime, &d.rockMove, &d.lockCounter, &d.dartCounter,
          &d.surprisePowerCount, &d.colorBlastCount, &d.counterObjCount})
        *counter = "7";
    // No entry in the table of resets names this value, so it must come through each of them
    // unchanged. The same holds for the gift count, the ids for the reverse and the suck count
    // below.
    d.eggPosAddMove = "4";
    d.surprisePowers.chosen[2] = true;
    d.surprisePowers.weights[2] = "30";
    d.fromTop = true;
    d.top[4] = {true, "2", "8", "0"};
    d.posMystery.on = d.negMystery.on = true;
    d.posMystery.list.chosen[3] = d.negMystery.list.chosen[1] = true;
    d.posMystery.list.weights[3] = "20";
    d.posMysteryChance = d.negMysteryChance = "40";
    d.count(CountFamily::Gift, 2) = "6";
    d.topMoving.on = d.bottomMoving.on = d.onBoardReverse = true;
    d.topMoving.kinds[1] = {true, "2", "5", "1"};
    d.movingObjTopExitCol = d.movingObjBottomExitCol = "1,2";
    d.onBoardReverseIds = "1";
    d.objective(Objective::Birds) = d.objective(Objective::Jelly) = d.objective(Objective::Orders) = true;
    d.birds[0] = {"2", "3", "1", "1", true, true};
    d.ringsUsed = true;
    d.rings[0] = {"4", "4", "2", "2", true};
    d.targetScore = "500";
    d.orders[3] = {true, "12"};
    d.byMove = true;
    d.windowCount = "1";
    d.windows[0].weights[0] = "50";
    d.gummies.rows[0] = d.areas.rows[0] = d.shells.rows[0] = {"1", "1", "1", "1"};
    d.areaPowers.chosen[0] = true;
    d.sticks.push_back({"2", "3", "3", "3", true, "2"});
    d.swipeRows.on = d.swipeColumns.on = true;
    d.swipeRows.lines[2] = {true, "1", "4"};
    // Off counts as the set state here, since the "Reset" of MoveCandy turns this one on.
    d.swipesByMove = false;
    d.bubbleFishFromTop = true;
    d.topBubbleFishCounter = "3";
    d.powerChargerCounters = d.powerChargerPowers = "1,2";
    d.useSuckingObject = true;
    d.suckCount = "3";
    d.doubleCounter[2] = {true, "50", "4"};
    return d;
}

// Each window's "Reset", pressed in that window through the driver, sets back what its own rules name and nothing
// else: neither the board's cells nor the main menu's values, which only the main menu's "Reset" sets back.
TEST(EditorWindows, EachWindowsResetSetsBackItsOwnValues) {
    // A draft as first constructed, from which the table takes most of the values that a "Reset"
    // goes back to.
    const LevelDraft fresh;
    // A cage that is reset has its custom mark on, so the empty cages are spelled out here, one
    // for each slot.
    const std::vector<Cage> noCages(placementSlots, Cage{.custom = true});
    // Each entry states by hand what one window's "Reset" should do to a draft. The test applies
    // it to a copy and compares whole drafts, so a value that the "Reset" changes and the entry
    // does not name fails as well.
    const std::vector<std::pair<std::string, std::function<void(LevelDraft&)>>> resets{
        {"Candy",
         [&](LevelDraft& d) {
             // The pieces go back to an open grid of the same size as the cells, which themselves
             // stay as they are.
             d.pieces = openGrid(d.cells.rows, d.cells.columns, 0);
             for (std::string* counter :
                  {&d.rocketDir, &d.posBugMove, &d.negBugMove, &d.spiderMove, &d.bubbleFishMove, &d.colorGeneratorCount,
                   &d.beetleMoveCount, &d.extraMove, &d.extraTime, &d.rockMove, &d.lockCounter, &d.dartCounter,
                   &d.surprisePowerCount, &d.colorBlastCount, &d.counterObjCount})
                 *counter = "0";
             d.surprisePowers = fresh.surprisePowers;
             d.fromTop = false;
             d.top = fresh.top;
         }},
        {"MysteryObj",
         [&](LevelDraft& d) {
             d.posMystery = fresh.posMystery;
             d.negMystery = fresh.negMystery;
             // These two chances go back to "-1", not to "0" as the counters do.
             d.posMysteryChance = d.negMysteryChance = "-1";
         }},
        {"MovingObj",
         [](LevelDraft& d) {
             // The switches and the exit columns are put back, but the kinds chosen for the top
             // and the ids for the reverse are not named and must stay.
             d.topMoving.on = d.bottomMoving.on = d.onBoardReverse = false;
             d.movingObjTopExitCol = d.movingObjBottomExitCol = "";
         }},
        {"Objectives",
         [&](LevelDraft& d) {
             // This "Reset" reaches furthest: besides the objectives it puts back the
             // probabilities by move, the birds and rings that have windows of their own, the
             // target score and the orders.
             d.objectives = fresh.objectives;
             d.byMove = false;
             d.windowCount = "0";
             d.windowEnds = fresh.windowEnds;
             d.windows = fresh.windows;
             // Here the birds lose their flip too, unlike with the "Reset" of the window "Bird"
             // below.
             d.birds = d.rings = noCages;
             d.ringsUsed = d.fillBirds = d.doubleLayerBirds = false;
             d.birdsAreObjective = true;
             d.targetScore = "1000";
             d.orders = fresh.orders;
             d.orderChances = fresh.orderChances;
         }},
        {"Bird",
         [](LevelDraft& d) {
             // A bird is emptied but keeps its flip, so the new value is built from the old one,
             // cage by cage.
             for (Cage& bird : d.birds) bird = {.custom = true, .flip = bird.flip};
         }},
        {"Ring", [&](LevelDraft& d) { d.rings = noCages; }},
        {"Gummy", [](LevelDraft& d) { d.gummies = Placements(); }},
        {"PosArea",
         [&](LevelDraft& d) {
             d.areas = Placements();
             d.areaPowers = fresh.areaPowers;
         }},
        {"ShellGenerate", [](LevelDraft& d) { d.shells = Placements(); }},
        {"Sticks", [](LevelDraft& d) { d.sticks.clear(); }},
        {"MoveCandy",
         [](LevelDraft& d) {
             d.swipeRows = d.swipeColumns = Swipes();
             d.swipesByMove = true;
         }},
        {"BubbleFish",
         [](LevelDraft& d) {
             // The counter of the fish from the top is not named here, so the "3" that
             // everythingSet() gave it must remain.
             d.bubbleFishFromTop = false;
             d.bubbleFishMove = "0";
         }},
        {"ColorGenerator", [](LevelDraft& d) { d.colorGeneratorCount = "0"; }},
        {"Beetle", [](LevelDraft& d) { d.beetleMoveCount = "0"; }},
        {"PowerCharger", [](LevelDraft& d) { d.powerChargerCounters = d.powerChargerPowers = ""; }},
        {"ColorSuck", [](LevelDraft& d) { d.useSuckingObject = false; }},
        {"DblCounter", [&](LevelDraft& d) { d.doubleCounter = fresh.doubleCounter; }},
        {"Person", [](LevelDraft&) {}},
    };
    drive("editor 77");
    LevelEditor& editor = *LevelEditor::current();
    // Built once from the draft of level 77 and never changed, so each window starts from the same
    // values.
    const LevelDraft set = everythingSet(editor.draft());
    for (const auto& [window, reset] : resets) {
        // The source is moved away from local in each round, so that a "Reset" that sets it back
        // can be told from one that leaves it alone.
        drive("editor-source resource\neditor-open " + window);
        // The draft is replaced after the window is open and just before the press, so nothing
        // that opening does to the draft can enter the comparison.
        editor.draft() = set;
        EXPECT_EQ(drive("editor-press Reset")["window"], window);
        LevelDraft expected = set;
        reset(expected);
        EXPECT_TRUE(editor.draft() == expected) << window << "'s Reset";
        // The "Reset" of "Person" changes nothing in the draft but sets the source back to local;
        // each of the others must leave the source as it was.
        EXPECT_EQ(LevelEditor::source == LevelSource::Local, window == "Person") << window << "'s Reset";
        // Asked again after the press, as a "Reset" must leave its window open.
        EXPECT_EQ(drive("editor-state")["window"], window);
    }
    // The source is static and outlasts the editor, so it is set back for the tests that run after
    // this one in the same program.
    drive("editor-source local");
}

// Typing stops where the field does, a click turns a toggle over, and a caption that no window shows is refused
// with the captions that it does show.
TEST(EditorDriver, UsesControlsAsADesignerWouldAndRefusesWhatNoWindowShows) {
    // "editor-tick" without "on" or "off" clicks, which turns the toggle over, here from off to
    // on. The five characters then typed are cut to "12" by the field.
    drive("editor 77\neditor-open Boss\neditor-tick Boss \"Boss Mode\"\neditor-set Boss \"Attack Interval\" 12345");
    // With "on" the command names the state wanted, so a toggle that is already on stays on.
    Json state = drive("editor-tick Boss \"Boss Mode\" on\neditor-state");
    EXPECT_EQ(shown(state, "Boss", "Boss Mode", "on"), "on");
    EXPECT_EQ(shown(state, "Boss", "Attack Interval", ""), "12") << "the field takes two characters";
    // The draft holds the text as the field cut it, not as it was typed.
    EXPECT_EQ(LevelEditor::current()->draft().boss1.attackInterval, "12");
    state = drive("editor-tick Boss \"Boss Mode\"\neditor-state");
    EXPECT_EQ(shown(state, "Boss", "Boss Mode", "off"), "off");

    // The calls that should be refused go through driver::run(), whose answer carries "ok" and
    // "error". The mode was just turned off, so the health field is not shown.
    EXPECT_THAT(driver::run("editor-set Boss \"Boss Health\" 3")["error"].get<std::string>(),
                testing::HasSubstr("shows no control of that kind"));
    // The fields are shown again, so the next refusal is about the caption: "Health" is not
    // accepted for "Boss Health".
    drive("editor-tick Boss \"Boss Mode\" on");
    const Json unknown = driver::run("editor-set Boss Health 3");
    EXPECT_FALSE(unknown["ok"]);
    EXPECT_THAT(unknown["error"].get<std::string>(), testing::HasSubstr("\"Attack Interval\""));
    // The open window is "Boss", and a control can be used only in a window that is shown.
    EXPECT_THAT(driver::run("editor-tick Candy Gift on")["error"].get<std::string>(),
                testing::HasSubstr("no window \"Candy\" is shown"));
    EXPECT_FALSE(driver::run("editor-choose Menu List \"999 nothing\"")["ok"]);
    EXPECT_FALSE(driver::run("editor-open Nowhere")["ok"]);
    // A level cannot be entered over the open editor, and the refusal points to "Play", which is
    // why playSaved() presses it first.
    EXPECT_THAT(driver::run("level 77")["error"].get<std::string>(), testing::HasSubstr("Play"));
}

// The launcher's note, where a run of "Update Levels" says what it did once the window has gone.
std::string launcherNote(const Json& state) {
    std::string note;
    for (const Json& window : state["windows"]) {
        if (window["name"] != "Launcher") continue;
        for (const Json& control : window["controls"]) {
            // The launcher's fixed label "Level" is passed over. If several others were shown the
            // last would win, and with none, or without the launcher, the note is empty.
            if (control["kind"] == "label" && control["caption"] != "Level") note = control["caption"];
        }
    }
    return note;
}

bool showsUpdateLevels(const Json& state) {
    // Looks through all the windows of the state, as the launcher may be listed beside this one.
    return std::ranges::any_of(state["windows"], [](const Json& window) { return window["name"] == "Update Levels"; });
}

// The driver's level server serves a folder: "Update Levels" copies from it, asking for the ten files of each level
// of the range one after the other, closes as the run ends and leaves what it did beside the launcher; the editor
// loads from the server's folders.
TEST(EditorDriver, UpdatesLevelsAndLoadsFromTheLevelServerFolder) {
    // The server's folder and the program's data folder are kept apart, so a level found in the
    // second can only have been copied there.
    const TemporaryFolder server, data;
    // All four files on the server hold this one text, so each copy can be compared with the same
    // string later.
    const std::string shipped = *engine::readFile(engine::contentFolder() / "packs/levels/Level-31.xml");
    for (const char* file :
         {"BetaTesting/Level-5.xml", "BetaTesting/Level-6_SPL.xml", "Alpha/Level-7.xml", "Other/Levels/Level-12.xml"}) {
        std::filesystem::create_directories((server.path() / file).parent_path());
        ASSERT_TRUE(engine::replaceFile(server.path() / file, shipped));
    }
    // There is one answer for each command, in order, so the numbers below follow from this list:
    // the first "editor-state" is answer 8 and the first "level-server" is answer 9. A command
    // added or taken out moves all the answers after it.
    const std::vector<Json> answers = driveProgram(data.path(),
                                                   "editor-launcher\n"
                                                   "editor-open Update Levels\n"
                                                   "editor-tick \"Update Levels\" \"LoadFrom BetaTesting?\" off\n"
                                                   "editor-set \"Update Levels\" \"Load Level From\" Alpha\n"
                                                   "editor-set \"Update Levels\" From 7\n"
                                                   "editor-set \"Update Levels\" To 7\n"
                                                   "editor-press REPLACE LEVELS\n"
                                                   "wait 12\n"
                                                   "editor-state\n"
                                                   "level-server\n"
                                                   "editor-open Update Levels\n"
                                                   "editor-tick \"Update Levels\" \"LoadFrom BetaTesting?\" on\n"
                                                   "editor-set \"Update Levels\" From 5\n"
                                                   "editor-set \"Update Levels\" To 6\n"
                                                   "editor-press REPLACE LEVELS\n"
                                                   "editor-state\n"
                                                   "level-server\n"
                                                   "editor-open Update Levels\n"
                                                   "editor-set \"Update Levels\" From 9\n"
                                                   "editor-set \"Update Levels\" To 8\n"
                                                   "editor-press REPLACE LEVELS\n"
                                                   "editor-state\n"
                                                   "level-server\n"
                                                   "editor-source Other\n"
                                                   "editor 12\n"
                                                   "editor-state\n",
                                                   fmt::format("--level-server '{}'", server.path().string()));
    // Fatal, because the checks below index the answers by position.
    ASSERT_THAT(answers, SizeIs(26));
    EXPECT_FALSE(showsUpdateLevels(answers[8])) << "the window closes as the run ends";
    // Ten files were asked for and the folder Alpha has one of them, so one is counted: the note
    // gives the files copied, not the files asked for.
    EXPECT_EQ(launcherNote(answers[8]), "REPLACE DONE : 1 FILES");
    // The "level-server" command answers with the requests since it was last asked, which is why
    // the second run's list starts at level 5 and not with these ten.
    const std::vector<std::string> seven = answers[9]["requests"];
    ASSERT_THAT(seven, SizeIs(10));
    EXPECT_THAT(seven[0], testing::EndsWith("/Alpha/Level-7.xml"));
    EXPECT_THAT(seven[9], testing::EndsWith("/Alpha/Level-7_M.xml"));
    EXPECT_FALSE(showsUpdateLevels(answers[15]));
    // Level-5.xml and Level-6_SPL.xml were found among the twenty asked for.
    EXPECT_EQ(launcherNote(answers[15]), "REPLACE DONE : 2 FILES");
    const std::vector<std::string> fiveAndSix = answers[16]["requests"];
    ASSERT_THAT(fiveAndSix, SizeIs(20));
    EXPECT_THAT(fiveAndSix[0], testing::EndsWith("/BetaTesting/Level-5.xml"));
    // Two levels make 2 * 10 = 20 requests, and level 6 starts at index 10. Its plain file is
    // asked for although the server does not have it.
    EXPECT_THAT(fiveAndSix[10], testing::EndsWith("/BetaTesting/Level-6.xml"));
    EXPECT_FALSE(showsUpdateLevels(answers[21])) << "a range that runs backwards asks for nothing and closes too";
    EXPECT_EQ(launcherNote(answers[21]), "REPLACE DONE : 0 FILES");
    EXPECT_THAT(answers[22]["requests"], IsEmpty());
    // The copies lie directly in the data folder, without the name of the server's folder they
    // came from.
    for (const char* file : {"Level-5.xml", "Level-6_SPL.xml", "Level-7.xml"})
        EXPECT_EQ(engine::readFile(data.path() / file), shipped) << file;
    // A file that the server does not have leaves nothing behind, not even an empty file.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "Level-6.xml"));
    EXPECT_THAT(answers[25]["messages"], IsEmpty()) << "level 12 came from the server's folder Other";
    // The columns match those of the text served as level 12, so the editor shows that level and
    // did not merely open without a message.
    EXPECT_EQ(answers[25]["columns"], parseLevel(shipped, "Level-31.xml").board.columns);
}

}  // namespace
}  // namespace puffmere::editor
