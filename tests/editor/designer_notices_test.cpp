// What the editor says, where it is typed and at "Save", of what a designer typed that the level does not hold as
// typed, and which document "Play" plays.
#include <fmt/ranges.h>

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

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

// The window's controls of that kind, by caption: a label's caption is its text.
std::vector<std::string> captions(const Json& state, std::string_view window, std::string_view kind) {
    std::vector<std::string> found;
    for (const Json& each : state["windows"]) {
        if (each["name"] != window) continue;
        for (const Json& control : each["controls"]) {
            if (control["kind"] == kind) found.push_back(control["caption"]);
        }
    }
    return found;
}

// A toggle's "on" or "off", or a field's text.
std::string value(const Json& state, std::string_view window, std::string_view kind, std::string_view caption) {
    for (const Json& each : state["windows"]) {
        if (each["name"] != window) continue;
        for (const Json& control : each["controls"]) {
            if (control["kind"] == kind && control["caption"] == caption) return control["value"];
        }
    }
    return "(not shown)";
}

// What the window's labels say, one after the other.
std::string said(const Json& state, std::string_view window) {
    std::string text;
    for (const std::string& label : captions(state, window, "label")) text += (text.empty() ? "" : " ") + label;
    return text;
}

LevelDocument savedLevel(std::string_view name) {
    const std::string file = levelFileName(name);
    return parseLevel(engine::readFile(engine::dataFolder() / file).value_or(""), file);
}

TEST(EditorNotices, BossModeKeepsTheOtherObjectivesAndSaysTheyAreNotSaved) {
    drive(
        "editor 77\neditor-open Objectives\neditor-tick Objectives Score on\neditor-set Objectives Score 5000\n"
        "editor-tick Objectives Order on\neditor-tick Objectives Yellow on\neditor-set Objectives Yellow 12");
    Json state = drive("editor-open Boss\neditor-tick Boss \"Boss Mode\" on\neditor-state");
    EXPECT_THAT(said(state, "Boss"),
                HasSubstr("A boss level has no other objective: Score and Order are kept here, not saved."));

    drive("editor-open Menu\neditor-press Save");
    EXPECT_THAT(LevelEditor::current()->messages(),
                ElementsAre("Score and Order are kept here but not saved: a boss level has no other objective."));
    LevelDocument level = savedLevel("77");
    EXPECT_EQ(level.boss.mode, BossMode::First);
    EXPECT_FALSE(level.goals.objectives[puffmere::Objective::Score]);
    EXPECT_THAT(level.goals.orders, IsEmpty());

    state = drive("editor-press Ok\neditor-open Objectives\neditor-state");
    EXPECT_THAT(said(state, "Objectives"), HasSubstr("Score and Order are kept here, not saved."));
    EXPECT_EQ(value(state, "Objectives", "toggle", "Score"), "on");
    EXPECT_EQ(value(state, "Objectives", "field", "Score"), "5000");
    EXPECT_EQ(value(state, "Objectives", "toggle", "Order"), "on");
    EXPECT_EQ(value(state, "Objectives", "field", "Yellow"), "12");

    // Without the boss, what was kept is saved again, and nothing needs saying.
    state = drive("editor-open Boss\neditor-tick Boss \"Boss Mode\" off\neditor-open Objectives\neditor-state");
    EXPECT_THAT(said(state, "Objectives"), Not(HasSubstr("boss")));
    drive("editor-open Menu\neditor-press Save");
    EXPECT_THAT(LevelEditor::current()->messages(), IsEmpty());
    level = savedLevel("77");
    EXPECT_EQ(level.boss.mode, BossMode::None);
    EXPECT_EQ(level.goals.targetScore, 5000);
    EXPECT_THAT(level.goals.orders, ElementsAre(OrderSetup{OrderId(3), 12}));
}

// The first boss wins over the second, which the editor keeps as it was set.
// The longest notice, of all three objectives beside a boss, reads whole in each window that gives it.
TEST(EditorNotices, TheBossNoticeReadsWhole) {
    drive(
        "resize 720 480\neditor 77\neditor-open Objectives\neditor-tick Objectives Ing on\n"
        "editor-tick Objectives Score on\neditor-set Objectives Score 5000\neditor-tick Objectives Order on");
    const std::pair<const char*, const char*> windows[]{
        {"Boss", "Objectives"}, {"Boss", "Boss"}, {"Boss2", "Objectives"}, {"Boss2", "Boss2"}};
    for (const auto& [boss, window] : windows) {
        drive(fmt::format(
            "editor-open Boss\neditor-tick Boss \"Boss Mode\" {0}\neditor-open Boss2\n"
            "editor-tick Boss2 \"Boss2 Mode\" {1}",
            boss == std::string_view("Boss") ? "on" : "off", boss == std::string_view("Boss2") ? "on" : "off"));
        const Json state = drive(fmt::format("editor-open {}\neditor-state", window));
        EXPECT_THAT(said(state, window), HasSubstr("Ing, Score and Order are kept here, not saved.")) << window;
        for (const Json& control : state["windows"][0]["controls"])
            EXPECT_FALSE(control.value("cut", false)) << window << ": " << control["caption"];
    }
    drive("resize 640 960");
}

TEST(EditorNotices, TheSecondBossIsKeptBesideTheFirst) {
    drive("editor 78\neditor-open Boss2\neditor-tick Boss2 \"Boss2 Mode\" on\neditor-set Boss2 \"Boss2 Health\" 200");
    const Json state = drive("editor-open Boss\neditor-tick Boss \"Boss Mode\" on\neditor-state");
    EXPECT_THAT(said(state, "Boss"), HasSubstr("Boss2 Mode is kept here, not saved."))
        << "a new level's score of 1000 is no loss";
    drive("editor-open Menu\neditor-press Save");
    EXPECT_EQ(savedLevel("78").boss.mode, BossMode::First);
    EXPECT_TRUE(LevelEditor::current()->draft().objective(Objective::Boss2));
    EXPECT_EQ(LevelEditor::current()->draft().boss2.health, "200");
}

// A number the game cannot read is marked beside its field, and at "Save" the designer learns what went in its place;
// the editor keeps the text to be mended.
TEST(EditorNotices, MarksWhatIsNoNumberAndSaysAtSaveWhatWasWritten) {
    Json state = drive(
        "editor 77\neditor-open Objectives\neditor-tick Objectives Score on\neditor-set Objectives Score 5e3x\n"
        "editor-tick Objectives Order on\neditor-tick Objectives Yellow on\neditor-set Objectives Yellow 1x\n"
        "editor-tick Objectives Ing on\neditor-set Objectives \"Ing Count\" 2\neditor-state");
    std::vector<std::string> labels = captions(state, "Objectives", "label");
    EXPECT_EQ(std::ranges::count(labels, "not a number"), 2) << "the score and the yellow count, not the ingredients";
    drive("editor-open Menu\neditor-press Save");
    EXPECT_THAT(LevelEditor::current()->messages(),
                ElementsAre("The score target \"5e3x\" is not a whole number and is saved as 1000.",
                            "The count of the order Yellow \"1x\" is not a whole number and is saved as 10."));
    LevelDocument level = savedLevel("77");
    EXPECT_EQ(level.goals.targetScore, 1000);
    EXPECT_THAT(level.goals.orders, ElementsAre(OrderSetup{OrderId(3), 10}));
    EXPECT_EQ(LevelEditor::current()->draft().targetScore, "5e3x");

    state = drive(
        "editor 79\neditor-open Boss\neditor-tick Boss \"Boss Mode\" on\neditor-set Boss \"Boss Health\" 3OO\n"
        "editor-set Boss \"Attack Interval\" 3\neditor-state");
    labels = captions(state, "Boss", "label");
    EXPECT_EQ(std::ranges::count(labels, "not a number"), 1);
    drive("editor-open Menu\neditor-press Save");
    EXPECT_THAT(LevelEditor::current()->messages(),
                ElementsAre("The boss's health \"3OO\" is not a whole number and is saved as 100."));
    level = savedLevel("79");
    EXPECT_EQ(level.boss.health, 100);
    EXPECT_EQ(level.boss.attackInterval, 3);
}

TEST(EditorNotices, MarksTheMainWindowsNumbersAndTheWeightedListsToo) {
    drive(
        "editor 80\neditor-set Menu \"No of Moves\" 2x\neditor-set Menu \"2 Star\" 5e3\neditor-open Objectives\n"
        "editor-tick Objectives Ing on\neditor-set Objectives \"Ing Count\" 3\neditor-set Objectives \"Ing Exit\" 1;2");
    EXPECT_THAT(captions(drive("editor-state"), "Objectives", "label"), Contains("Exit: no number"));
    // All three marked at once, over lines that end before "ByMove".
    const Json marked = drive(
        "resize 720 480\neditor-set Objectives \"Ing Count\" x\neditor-set Objectives \"Ing Entry\" y\neditor-state");
    EXPECT_THAT(said(marked, "Objectives"), HasSubstr("Count, Entry and Exit: no numbers"));
    for (const Json& control : marked["windows"][0]["controls"])
        EXPECT_FALSE(control.value("cut", false)) << control["caption"];
    drive("resize 640 960\neditor-set Objectives \"Ing Count\" 3\neditor-set Objectives \"Ing Entry\" \"\"");
    const Json state = drive("editor-open Menu\neditor-state");
    EXPECT_THAT(captions(state, "Menu", "label"), IsSupersetOf({"Moves: no number", "Star 2: no number"}));
    drive("editor-press Save");
    EXPECT_THAT(LevelEditor::current()->messages(),
                ElementsAre("The number of moves \"2x\" is not a whole number and is saved as 25.",
                            "The score of star 2 \"5e3\" is not a whole number and is saved as 2000.",
                            "The ingredients' exit columns \"1;2\" are no list of column numbers and are not saved: "
                            "they come in and leave by every column."));
    const LevelDocument level = savedLevel("80");
    EXPECT_EQ(level.general.moves, 25);
    EXPECT_EQ(level.general.starTarget[1], 2000);
    EXPECT_EQ(level.goals.totalIng, 3);

    const std::vector<std::string> labels =
        captions(drive("editor 81\neditor-open Boss\neditor-tick Boss \"Boss Mode\" on\neditor-tick Boss 2s-2j-c on\n"
                       "editor-set Boss \"2s-2j-c Prob\" 1y\neditor-tick Boss \"Blue Lock\" on\n"
                       "editor-set Boss \"Blue Lock Prob\" 5\neditor-set Boss \"Blue Lock Count\" 4z\neditor-state"),
                 "Boss", "label");
    EXPECT_THAT(labels, IsSupersetOf({"wrong", "Count: no number"}));

    const Json darts = drive(
        "editor 82\neditor-open Boss2\neditor-tick Boss2 \"Boss2 Mode\" on\neditor-tick Boss2 TNT on\n"
        "editor-set Boss2 \"TNT Prob\" 5q\neditor-set Boss2 Count w\neditor-state");
    EXPECT_EQ(std::ranges::count(captions(darts, "Boss2", "label"), "wrong"), 2) << "the TNT's weight and count";
    drive("editor-open Menu\neditor-press Save");
    EXPECT_THAT(LevelEditor::current()->messages(),
                Contains("The second boss's TNT count \"w\" is not a whole number and is saved as 5."));
    EXPECT_EQ(savedLevel("82").boss.boss2AttackTNTCount, 5);
}

// The editor refuses the colours by move by the game's own rule, naming the window as its rows count: each window must
// let three colours fall, counting those that the board brings into every window as far as the weights leave them a
// share, however uneven their weights. A level that gave its one window in the short form, where the colours without a
// weight share the rest, is saved in that form.
TEST(EditorNotices, RefusesColoursByMoveAsTheGameDoes) {
    const std::filesystem::path file = engine::dataFolder() / levelFileName("77");
    const auto save = [](std::string_view typed) {
        drive(fmt::format("{}\neditor-open Menu\neditor-press Save", typed));
        return LevelEditor::current()->messages();
    };
    const auto refusal = [](std::string_view window, std::string_view falling) {
        return fmt::format(
            "Not saved: in ByMove, {} lets {} fall, where a board needs 3 colours to come to rest: give "
            "more colours a weight.",
            window, falling);
    };
    // Two colours on a new nine by nine board, which would cascade and score by themselves.
    EXPECT_THAT(save("editor 77\neditor-open ByMove\neditor-tick ByMove \"Candy Probability By Move\" on\n"
                     "editor-set ByMove Interval 1\neditor-set ByMove Move 0\neditor-set ByMove Candy_1 40\n"
                     "editor-set ByMove Candy_3 60"),
                ElementsAre(refusal("window 1 (to move 0)", "only Blue and Purple")));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The window that opens next shows whole, without what was said in the one before.
    const Json shown = drive("editor-open ByMove\neditor-state")["windows"];
    EXPECT_THAT(LevelEditor::current()->messages(), IsEmpty());
    EXPECT_TRUE(std::ranges::none_of(shown, [](const Json& window) { return window["name"] == "Messages"; }));

    LevelEditor& editor = *LevelEditor::current();
    editor.draft().pieces.at(0, 0) = 5;  // a green balloon on the board, which the weights leave no share
    EXPECT_THAT(save("editor-open ByMove"), ElementsAre(refusal("window 1 (to move 0)", "only Blue and Purple")));
    EXPECT_THAT(save("editor-open ByMove\neditor-set ByMove Candy_3 30\neditor-set ByMove Interval 2\n"
                     "editor-set ByMove \"Move 1\" 10\neditor-set ByMove \"Move 2\" 20"),
                ElementsAre(refusal("window 2 (to move 20)", "only Green")));
    EXPECT_THAT(save("editor-open ByMove\neditor-set ByMove \"Candy_2 2\" 50\neditor-set ByMove \"Candy_4 2\" 50"),
                ElementsAre(refusal("window 2 (to move 20)", "only Orange and Yellow")));
    EXPECT_FALSE(std::filesystem::exists(file));

    // Three colours, one of them far above the others, come to rest as three alike do.
    EXPECT_THAT(save("editor-open ByMove\neditor-set ByMove \"Candy_6 2\" 10\neditor-set ByMove \"Candy_4 2\" 20\n"
                     "editor-set ByMove \"Candy_2 2\" 70"),
                IsEmpty());
    EXPECT_EQ(parseLevel(*engine::readFile(file), "Level-77.xml").colours.windows.at(1).weights[Colour::Orange], 70);

    // The green balloon takes what the first window's weights leave, and shares the second's with a third colour.
    EXPECT_THAT(save("editor-open ByMove\neditor-set ByMove \"Candy_6 2\" -1\neditor-set ByMove \"Candy_4 2\" 30\n"
                     "editor-set ByMove \"Candy_2 2\" 30"),
                IsEmpty());
    const ColourSettings saved = parseLevel(*engine::readFile(file), "Level-77.xml").colours;
    ASSERT_EQ(saved.windows.size(), 2u);
    EXPECT_EQ(saved.windows[0].weights[Colour::Purple], 30);
    EXPECT_EQ(saved.windows[1].weights[Colour::Red], -1);
    editor.draft().pieces.at(0, 0) = 0;
    EXPECT_THAT(save("editor-open ByMove\neditor-set ByMove \"Candy_1 1\" 70"),
                ElementsAre(refusal("window 1 (to move 10)", "only Blue and Purple")));

    std::string text = *engine::readFile(defaultLevelFile());
    text.insert(text.rfind("</"),
                "<ColorToDisplay><ColorNo>1,3</ColorNo><ColorProb>40,30</ColorProb></ColorToDisplay>");
    ASSERT_TRUE(engine::replaceFile(file, text));
    drive("editor 77\neditor-press Save");
    EXPECT_THAT(LevelEditor::current()->messages(), IsEmpty());
    EXPECT_EQ(parseLevel(*engine::readFile(file), "Level-77.xml").colours, parseLevel(text, "Level-77.xml").colours);
}

// "Play" plays the document of the chosen source, which the main window names, and a save to Local from another
// source says that Play does not play it.
TEST(EditorNotices, NamesTheDocumentThatPlayPlays) {
    const auto play = [] {
        drive("editor-press Play\nwait 4\nlevel 12\nsettle");
        return creatorLevel();
    };
    Json state = drive("editor-source resource\neditor 12\neditor-state");
    const std::vector<std::string> labels = captions(state, "Menu", "label");
    const auto named = std::ranges::find_if(labels, [](const std::string& text) { return text.starts_with("Play: "); });
    ASSERT_NE(named, labels.end());
    const std::string resourceLabel = *named;
    drive("editor-press Save\neditor-press \"Save To Local\" Save");
    ASSERT_TRUE(std::filesystem::exists(engine::dataFolder() / "Level-12.xml"));
    EXPECT_THAT(LevelEditor::current()->messages(),
                Contains(fmt::format("Saved to Local; Play plays {}, not this file, until Local is chosen.",
                                     resourceLabel.substr(6))));
    ChosenLevel played = play();
    EXPECT_EQ(resourceLabel, fmt::format("Play: {} of Resource", played.fileName));

    state = drive("editor-source local\neditor 12\neditor-state");
    EXPECT_THAT(captions(state, "Menu", "label"), Contains("Play: Level-12.xml of Local"));
    played = play();
    EXPECT_EQ(played.fileName, "Level-12.xml");
    EXPECT_EQ(played.text.has_value() ? parseLevel(*played.text, played.fileName) : LevelDocument{}, savedLevel("12"));
}

// A server's folder makes the name long, which then goes on over a second line.
TEST(EditorNotices, NamesTheServersDocumentWhole) {
    const Json state = drive("editor-source Other\neditor 12\nwait 1\neditor-state");
    // Its lines come one after the other, before the colours' caption.
    std::string named;
    for (const std::string& caption : captions(state, "Menu", "label")) {
        if (caption == "Colors :") break;
        if (caption.starts_with("Play: ") || !named.empty()) named += (named.empty() ? "" : " ") + caption;
    }
    for (const Json& each : state["windows"]) {
        for (const Json& control : each["controls"]) {
            EXPECT_FALSE(control["kind"] == "label" && control.value("cut", false)) << control["caption"];
        }
    }
    EXPECT_EQ(named, "Play: Level-12.xml of Other on the level server");
}

// The game plays a level by its number and a variant that it knows: a name that it reads otherwise is named so on the
// main window, and saving under it says that Play plays another document, or none.
TEST(EditorNotices, NamesTheDocumentThatPlayPlaysForANameThatTheGameReadsOtherwise) {
    struct Case {
        const char* name;
        const char* played;
        const char* saved;
    };
    for (const Case& named : {
             Case{"12_SPL", "Level-12_SPL.xml", ""},
             Case{"007", "Level-7.xml", "Saved as Level-007.xml; Play plays Level-7.xml of Local, not this file."},
             Case{"12_X", "Level-12.xml", "Saved as Level-12_X.xml; Play plays Level-12.xml of Local, not this file."},
             Case{"abc", "",
                  "Saved as Level-abc.xml, which Play cannot play: a level is named by its number, as 12 or 12_SPL."},
         }) {
        const Json state =
            drive(fmt::format("editor-source local\neditor {}\neditor-press Save\neditor-state", named.name));
        const std::string label =
            *named.played ? fmt::format("Play: {} of Local", named.played) : "Play: nothing (no level number)";
        EXPECT_THAT(captions(state, "Menu", "label"), Contains(label)) << named.name;
        EXPECT_EQ(fmt::format("{}", fmt::join(LevelEditor::current()->messages(), " ")), named.saved) << named.name;
        if (!*named.played) continue;
        if (*named.saved) drive("editor-press Ok");
        drive("editor-press Play\nwait 4");
        EXPECT_EQ(creatorLevel().fileName, named.played) << named.name;
    }
}

}  // namespace
}  // namespace puffmere::editor
