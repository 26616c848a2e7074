/*
 * Follows a level through the editor: its XML text is loaded into a draft, normalised, written as
 * XML again and read back by the game's own parser. Normalising gives four results that the tests
 * look at apart: the draft to write, the draft that the editor keeps, the warnings for the
 * designer, and a refusal when nothing can be written. A value can thus be missing from the file
 * and still stand in the kept draft. The later tests go on to real files in a folder below the
 * data folder, and to the address of a level on a server.
 */
#include <functional>
#include <set>

#include "editor/level_files.h"
#include "editor/level_loader.h"
#include "editor/level_writer.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "level/level_text.h"
#include "support/test.h"

namespace puffmere::editor {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The message after EXPECT_FALSE is evaluated only when the check fails, so the error is not
// dereferenced when there is none. A failure does not stop the test: the caller then goes on with
// whatever part of the draft was read. The std::move matters, since a member of a local is copied
// when it is returned by name alone.
LevelDraft loaded(const std::string& text) {
    LoadedDraft draft = loadDraft(text);
    EXPECT_FALSE(draft.error) << *draft.error;
    return std::move(draft.draft);
}

// The document that the writer makes of a draft, as the game reads it.
LevelDocument saved(const LevelDraft& draft) {
    // A refusal fails the test here. An exception from the parser fails it too, because the test
    // framework catches it, so a bare call of this helper already checks that the text can be
    // read.
    const Normalised normalised = normalise(draft);
    EXPECT_FALSE(normalised.refusal);
    return parseLevel(toXml(normalised.written), "Saved.xml");
}

// This one does not look at the refusal, so a test that expects a plain save must check that for
// itself or call saved as well.
std::string savedText(const LevelDraft& draft) { return toXml(normalise(draft).written); }

// Each warning ends with a line break, so comparing the whole string checks the number and order
// of the warnings too. An empty string means that there were none.
std::string allWarnings(const LevelDraft& draft) {
    std::string text;
    for (const std::string& warning : normalise(draft).warnings) text += warning + "\n";
    return text;
}

// Since this draft comes through the loader, it also carries what the loader notes about the
// document, such as the counters that were absent.
LevelDraft plainDraft() { return loaded(levelText("")); }

TEST(EditorLoader, ReadsObjectiveFlagsAsTheGameDoes) {
    // Mixed case and stray spaces must be accepted. The document gives three flags and the writer
    // adds the fourth as False. The Orders block has to be there, since a third flag that is true
    // without it stops the load, as the next test shows.
    const LevelDraft draft = loaded(levelText(tag("Objectives", " true,FALSE, TRUE ") + tag("TargetScore", "5") +
                                              tag("Orders", tag("No", "1") + tag("Counts", "3"))));
    EXPECT_TRUE(draft.objective(Objective::Score));
    EXPECT_FALSE(draft.objective(Objective::Jelly));
    EXPECT_TRUE(draft.objective(Objective::Orders));
    EXPECT_THAT(savedText(draft), HasSubstr("<Objectives>True,False,True,False"));
}

TEST(EditorLoader, TellsWhyALoadStoppedAndKeepsWhatWasRead) {
    // Each text stops the load at a different step, and the reason is a fragment of the message
    // that the designer sees. In "46,46/46" the first row has two cells and the second has one, so
    // the message points at "BlockTag 2", counting rows from one.
    const std::pair<std::string, std::string> cases[]{
        {"<Level>", "not XML"},
        {"<Level/>", "no BlockTag"},
        {levelText(tag("FromTop", tag("No", "x") + tag("Counts", "1") + tag("Interval", "1"))), "\"x\""},
        {levelText("", "46,46/46"), "BlockTag 2"},
        {levelText(tag("Objectives", "False,False,True")), "Orders is missing"},
    };
    for (const auto& [text, reason] : cases) {
        const LoadedDraft draft = loadDraft(text);
        // This must be an ASSERT, because the next line dereferences the error.
        ASSERT_TRUE(draft.error) << text;
        EXPECT_THAT(*draft.error, HasSubstr(reason));
    }
    // One character above the limit is enough. Spaces are not XML either, so finding "larger" in
    // the message shows that the size is judged before the text is parsed.
    EXPECT_THAT(*loadDraft(std::string(largestDocument + 1, ' ')).error, HasSubstr("larger"));
}

TEST(EditorLoader, FillsShortPieceRowsWithRandomPieces) {
    // The board has two rows of three cells, but the pieces are a single row of two. Codes 1 and 2
    // fill the first two places, and the other four become 0, which the game reads as a random
    // piece. Row 0, column 2 is the first place filled in this way.
    const LevelDraft draft = loaded(levelText("", "46,46,46/46,46,46", "1,2"));
    EXPECT_EQ(draft.pieces.codes, (std::vector<int>{1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(saved(draft).board.at({0, 2}).piece, PieceCode::Random);
}

TEST(EditorLoader, KnowsAPlainCageFromAnOutline) {
    // The sizes of two birds are given together, as "2,103" and "2,0". A size of 103 is an outline
    // three rows high: the loader takes off the 100, sets custom and keeps "3". The writer must
    // add the 100 again, or the second bird would come back as a plain cage.
    LevelDraft draft = loaded(levelText(birdsText("0,1", "0,1", "2,103", "2,0"), plainCells));
    EXPECT_FALSE(draft.birds[0].custom);
    EXPECT_TRUE(draft.birds[1].custom);
    EXPECT_EQ(draft.birds[1].sizeRows, "3");
    const std::string text = savedText(draft);
    EXPECT_THAT(text, HasSubstr("<PrincessSizeRow>2,103</PrincessSizeRow>"));
}

TEST(EditorLoader, ReadsCountersWheneverTheyAreThere) {
    // Neither a gift nor a board marker asks for them, yet the writer keeps them for the surprise powers.
    const LevelDraft draft = loaded(levelText(tag("MultiMatch", "7") + tag("TimeAddValue", "9")));
    EXPECT_EQ(draft.surprisePowerCount, "7");
    EXPECT_EQ(draft.extraTime, "9");
}

TEST(EditorWriter, LeavesOutAnOptionalCounterThatTheDocumentLacked) {
    // Codes 35 and 36 are locks, so the level uses a lock counter that its document does not give.
    // Writing a default would change how the old level plays, hence the comparison with the lock
    // counts that the game reads from the original text.
    const std::string locks = "35,36,0,0/0,0,0,0/0,0,0,0/0,0,0,0";
    const LevelDraft old = loaded(levelText("", plainCells, locks));
    EXPECT_THAT(savedText(old), Not(HasSubstr("LockCounter")));
    EXPECT_EQ(saved(old).pieceValues.LockCountList,
              parseLevel(levelText("", plainCells, locks), "").pieceValues.LockCountList);

    LevelDraft edited = old;
    edited.absentCounters.clear();  // as the candy window does when the designer types a count
    edited.lockCounter = "3";
    EXPECT_THAT(savedText(edited), HasSubstr("<LockCounter>3</LockCounter>"));

    // A lock painted after the load is another case: no document left its counter out on purpose,
    // so the default of 1 is written.
    LevelDraft fresh = plainDraft();
    fresh.pieces.at(0, 0) = 35;
    EXPECT_THAT(savedText(fresh), HasSubstr("<LockCounter>1</LockCounter>"));
}

// The file holds a piece's counter only for a level that has the piece; Save says which typed ones it left out.
TEST(EditorWriter, SaysWhichCandyCountersAndPowersItLeavesOutForLackOfTheirPieces) {
    // Neither "0" nor an empty text counts as typed, so the colour blast and the dart are missing
    // from the expected warnings. The other four counters and the chosen power each give one line.
    LevelDraft draft = plainDraft();
    draft.extraMove = "7";
    draft.extraTime = "9";
    draft.surprisePowerCount = "3";
    draft.lockCounter = "2";
    draft.colorBlastCount = "0";  // not set
    draft.dartCounter = "";
    draft.surprisePowers.chosen[6] = true;
    EXPECT_EQ(allWarnings(draft),
              "Extra Move \"7\" is kept here but not saved: the level has no +moves to use it.\n"
              "Extra Time \"9\" is kept here but not saved: the level has no +time to use it.\n"
              "Gift \"3\" is kept here but not saved: the level has no gift to use it.\n"
              "Lock \"2\" is kept here but not saved: the level has no lock to use it.\n"
              "The surprise powers are kept here but not saved: the level has no gift to hold them.\n");
    EXPECT_THAT(savedText(draft), AllOf(Not(HasSubstr("MoveAddValue")), Not(HasSubstr("SurprisePowerList"))));
    // What is left out of the file stays in the kept draft, so it comes back into use once the
    // designer adds the piece.
    EXPECT_EQ(normalise(draft).kept.extraMove, "7");

    // A gift holds the powers, and its +moves power is a use of the +moves counter.
    draft.pieces.at(0, 0) = 28;
    // The lock now comes from the top and not from the board, which is enough to use its counter.
    // With the gift at (0, 0) and the +moves power from above, four of the five warnings go and
    // the one for time remains.
    draft.fromTop = true;
    draft.top[26].on = true;  // locks from the top
    EXPECT_EQ(allWarnings(draft), "Extra Time \"9\" is kept here but not saved: the level has no +time to use it.\n");
    const LevelDocument level = saved(draft);
    EXPECT_EQ(level.general.extraMove, 7);
    EXPECT_EQ(level.pieceValues.surprisePowerCountList, std::vector<int>{3});
    EXPECT_EQ(level.surprises.surprisePowers.entries.size(), 1u);
}

// Whatever brings the piece, on the board, from the top or among what a good bug or mystery object leaves, the file
// keeps its counter of "Candy"; Save names each one that it leaves out, and the surprise powers, and nothing else.
TEST(EditorWriter, KeepsACandyCounterForThePieceThatUsesItAndNamesTheRest) {
    // One case: make changes a plain draft, and kept holds the elements that must then be in the
    // file. Any candy setting not in kept has to be named in a warning. "RocketDir" stands in each
    // row, even the one without a piece, because it is written in any case.
    struct Level {
        std::string_view name;
        std::function<void(LevelDraft&)> make;
        std::set<std::string_view> kept;
    };
    const Level levels[]{
        {"no piece", [](LevelDraft&) {}, {"RocketDir"}},
        {"a frog, a +time, a +moves, a colour blast, a gift, a lock, a dart and a counter object",
         [](LevelDraft& d) {
             for (int column = 0; const int code : {12, 17, 18, 21, 28, 35, 93, 97}) d.pieces.at(0, column++) = code;
         },
         {"RocketDir", "RockCounter", "TimeAddValue", "MoveAddValue", "ColorBlast", "MultiMatch", "SurprisePowerList",
          "LockCounter", "DartCounter", "CounterObject"}},
        {"all of those from the top that can come from there",
         [](LevelDraft& d) {
             // Compared with the case above, "DartCounter" and "CounterObject" are missing from
             // the expected set, because those two pieces cannot come from the top.
             d.fromTop = true;
             for (const std::size_t kind : {4, 9, 10, 12, 19, 26}) d.top[kind].on = true;
         },
         {"RocketDir", "RockCounter", "TimeAddValue", "MoveAddValue", "ColorBlast", "MultiMatch", "SurprisePowerList",
          "LockCounter"}},
        {"a gift that the good bug leaves",
         [](LevelDraft& d) {
             // The section must be on as well as the gift chosen. A later case chooses the same
             // row 42 with the section off, and there the gift's count is left out.
             d.posBug.on = true;
             d.posBug.list.chosen[42] = true;
         },
         {"RocketDir", "MultiMatch", "SurprisePowerList"}},
        {"a gift that the good mystery object leaves",
         [](LevelDraft& d) {
             d.posMystery.on = true;
             d.posMystery.list.chosen[41] = true;
         },
         {"RocketDir", "MultiMatch", "SurprisePowerList"}},
        {"a gift chosen for a good bug that is off",
         [](LevelDraft& d) { d.posBug.list.chosen[42] = true; },
         {"RocketDir"}},
        {"a surprise of the bad bug",
         [](LevelDraft& d) {
             // Row 5 of the bad bug brings none of the pieces that have a candy counter, so the
             // result is the same as for a level with no piece.
             d.negBug.on = true;
             d.negBug.list.chosen[5] = true;
         },
         {"RocketDir"}},
        {"a gift whose powers add time and moves",
         [](LevelDraft& d) {
             // Powers 5 and 6 add time and moves, so they need those two counters, but only while
             // a gift is there to hold them. The next case chooses the same powers without the
             // gift and keeps neither counter.
             d.pieces.at(0, 0) = 28;
             d.surprisePowers.chosen[5] = d.surprisePowers.chosen[6] = true;
         },
         {"RocketDir", "TimeAddValue", "MoveAddValue", "MultiMatch", "SurprisePowerList"}},
        {"powers that add time and moves without a gift",
         [](LevelDraft& d) { d.surprisePowers.chosen[5] = d.surprisePowers.chosen[6] = true; },
         {"RocketDir"}},
    };
    // Save names a counter by its label, without the colon.
    const auto labelOf = [](std::string_view label) {
        // Cuts trailing spaces and colons: in "Lock :" the last other character is at index 3, so
        // four characters remain. A label made only of those characters gives an empty string,
        // since npos + 1 wraps round to 0.
        return std::string(label.substr(0, label.find_last_not_of(" :") + 1));
    };
    for (const Level& level : levels) {
        SCOPED_TRACE(level.name);
        LevelDraft draft = plainDraft();
        // Every counter and one power are filled in before make runs, so each setting that the
        // case does not use has something to lose and must be named at Save.
        for (const CandyCounter& counter : candyCounters()) draft.*counter.field = "7";
        draft.surprisePowers.chosen[0] = true;
        level.make(draft);
        const std::string text = savedText(draft);
        // The surprise powers are not among the candy counters, so their element and the name used
        // in their warning are put in by hand. The loop below then treats all settings alike.
        std::vector<std::pair<std::string_view, std::string>> settings{{"SurprisePowerList", "The surprise powers"}};
        for (const CandyCounter& counter : candyCounters())
            settings.emplace_back(counter.element, labelOf(counter.label));
        std::set<std::string_view> kept;
        std::set<std::string> named, expected;
        for (const auto& [element, name] : settings) {
            // The opening tag is looked for with both brackets, so an element whose name merely
            // starts with this one does not match.
            if (text.find(fmt::format("<{}>", element)) != text.npos) kept.insert(element);
            if (!level.kept.contains(element)) expected.insert(name);
        }
        for (const std::string& warning : normalise(draft).warnings) {
            // A counter's warning has its name before a quoted value, as in Lock "7", while the
            // warning for the powers has no quotes and ends its name before "are kept". The search
            // that finds nothing gives npos, the largest value, so std::min picks the other one.
            // Warnings on other matters are passed over.
            if (const std::size_t end = std::min(warning.find(" \""), warning.find(" are kept here but not saved"));
                warning.find("kept here but not saved") != warning.npos)
                named.insert(warning.substr(0, end));
        }
        EXPECT_EQ(kept, level.kept);
        EXPECT_EQ(named, expected) << "named at Save";
    }
}

// Each dropped teleport is named by the number that the board shows on it.
TEST(EditorWriter, WritesOnlyWholeTeleportPairsAndSaysWhichWasDropped) {
    LevelDraft draft = plainDraft();
    // Slots go in pairs, an entry and then its exit, and the number shown is the index plus one.
    // Slots 0 and 1 lack an exit, so teleport 1 is dropped. Slots 2 and 3 are whole and are
    // written as "1_1;3_3". Slots 4 and 5 lack an entry, so teleport 6 is dropped.
    draft.teleports = {CellPos{0, 0}, std::nullopt, CellPos{1, 1}, CellPos{3, 3}, std::nullopt, CellPos{2, 2}};
    EXPECT_THAT(savedText(draft), HasSubstr("<teleportBlocks>1_1;3_3</teleportBlocks>"));
    EXPECT_EQ(allWarnings(draft),
              "Teleport 1 is not saved: it has no exit.\nTeleport 6 is not saved: it has no entry.\n");
    EXPECT_EQ(saved(draft).board.teleports.size(), 1u);
    // Row 9 is off the board of four rows. A pair is of no use with one end, so both teleports go
    // and a single warning names them.
    draft.teleports = {CellPos{0, 0}, CellPos{9, 0}};
    EXPECT_EQ(allWarnings(draft), "Teleports 1 and 2 are not saved: one of them is off the board.\n");
}

TEST(EditorWriter, ReplacesWhatTheGameCannotReadAndTellsTheDesigner) {
    LevelDraft draft = plainDraft();
    draft.negBug.on = true;
    draft.negBug.list.chosen[3] = draft.negBug.list.chosen[4] = true;
    // The weights are written as one list split by commas, so "1,5" would read as two entries and
    // shift those after it. It is written as -1, while "2.5" beside it stays.
    draft.negBug.list.weights[3] = "1,5";
    draft.negBug.list.weights[4] = "2.5";
    draft.count(CountFamily::Lock, 2) = "x";
    draft.count(CountFamily::Lock, 3) = "4";
    draft.pieces.at(0, 0) = 28;  // a gift, whose count the game reads as numbers
    draft.surprisePowerCount = "a";

    const std::string text = savedText(draft);
    EXPECT_THAT(text, HasSubstr("<NegBugSurpriseProb>-1,2.5</NegBugSurpriseProb>"));
    // An unreadable count loses its own element and nothing more: the purple count next to it is
    // still written.
    EXPECT_THAT(text, AllOf(Not(HasSubstr("orangeLockCount")), HasSubstr("<purpleLockCount>4<")));
    EXPECT_THAT(text, Not(HasSubstr("MultiMatch")));
    EXPECT_THAT(allWarnings(draft), AllOf(HasSubstr("\"1,5\""), HasSubstr("\"x\""), HasSubstr("\"a\"")));
    EXPECT_EQ(normalise(draft).kept.negBug.list.weights[3], "1,5");  // the designer's text stays, to be mended
    // The result is not needed. The call checks that there is no refusal and that the game's
    // parser gets through the text with these replacements.
    saved(draft);

    draft = plainDraft();
    // Ten nines are more than a 32-bit integer holds. The replacement, 1000, is also what an empty
    // first star gets.
    draft.stars[0] = "9999999999";
    EXPECT_EQ(allWarnings(draft),
              "The score of star 1 \"9999999999\" is larger than the game reads and is saved as 1000.\n");
}

TEST(EditorWriter, LeavesOutPlacementsThatTheGameRefuses) {
    LevelDraft draft = plainDraft();
    draft.gummies.rows[0] = {"0", "0", "4", "-1"};  // no such gummy
    draft.gummies.rows[1] = {"3", "3", "1", "-1"};  // runs past the edge
    draft.gummies.rows[2] = {"0", "0", "1", "-1"};
    draft.areas.rows[0] = {"-2", "0", "1", "1"};
    draft.objective(Objective::Birds) = true;
    draft.birds[0] = {"9", "0", "1", "1"};
    // The board's last row is 3, so a stick from (3, 3) to (4, 3) ends outside it. That is why the
    // saved level has no walls.
    draft.sticks.push_back({"3", "3", "4", "3", false, "0"});
    const std::string warnings = allWarnings(draft);
    EXPECT_THAT(warnings, AllOf(HasSubstr("gummy of row 1"), HasSubstr("gummy of row 2"),
                                HasSubstr("positive area of row 1"), HasSubstr("bird of row 1"), HasSubstr("stick")));
    const LevelDocument level = saved(draft);
    // Of the three gummies only the one in the third row fits and is of a known kind.
    EXPECT_EQ(level.board.gummies.size(), 1u);
    EXPECT_TRUE(level.board.walls.empty());
    EXPECT_EQ(normalise(draft).kept.gummies.rows[0][2], "4");
}

TEST(EditorWriter, KeepsAtMostTenColourWindowsAndRefusesAWindowCountThatIsNoNumber) {
    LevelDraft draft = plainDraft();
    draft.byMove = true;
    // All windows get weights that can be saved, so the cut at ten is the one thing left to warn
    // about.
    for (auto& window : draft.windows) window.weights = {"0", "-1", "-1", "-1", "0", "0", "0", "0"};
    draft.windowCount = "12";
    EXPECT_EQ(saved(draft).colours.windows.size(), 10u);
    EXPECT_EQ(allWarnings(draft), "Only the first 10 of the 12 colour windows are saved.\n");
    // Without colours by move no window is written, so a count of 12 cuts nothing off and must not
    // bring a warning.
    draft.byMove = false;
    EXPECT_EQ(allWarnings(draft), "") << "no window is saved";
    draft.byMove = true;
    draft.windowCount = "two";
    // An unreadable window count stops the save with a refusal, unlike the unreadable weights and
    // counts above, which are replaced or left out with a warning.
    EXPECT_THAT(*normalise(draft).refusal, HasSubstr("\"two\""));
}

TEST(EditorWriter, CorrectsTheDraftAsItSaves) {
    LevelDraft draft = plainDraft();
    draft.objectives = {};
    draft.targetScore = "";
    draft.colours = "2";
    // Empty stars are filled by their own place, 1000 for the first and 3000 for the third. The
    // "5" in the middle stays, although it is now lower than the first star.
    draft.stars = {"", "5", ""};
    draft.fromTop = true;
    draft.top[14].on = true;
    const LevelDraft kept = normalise(draft).kept;
    // With no objective chosen, the score becomes the objective and gets a target of 1000. These
    // corrections are looked for in the kept draft because the editor goes on showing that one,
    // and it has to agree with the file.
    EXPECT_TRUE(kept.objective(Objective::Score));
    EXPECT_EQ(kept.targetScore, "1000");
    EXPECT_EQ(kept.colours, "3");
    EXPECT_EQ(kept.stars, (std::array<std::string, 3>{"1000", "5", "3000"}));
    EXPECT_EQ(kept.top[14].count, "3");
    EXPECT_EQ(kept.top[14].counter, "5");
    EXPECT_EQ(kept.colorBlastCount, "5");  // from-top colour blasts need their count
}

int occurrences(const std::string& text, const std::string& part) {
    int found = 0;
    // The search goes on one character after each hit, so overlapping hits would count too. The
    // tags looked for here cannot overlap.
    for (std::size_t at = text.find(part); at != text.npos; at = text.find(part, at + 1)) ++found;
    return found;
}

// Counts go with their group whatever row is chosen, once for each group that writes them.
TEST(EditorWriter, WritesTheSurpriseGroupsWithTheirCountsAndTheDefaultsTheyNeed) {
    LevelDraft draft = plainDraft();
    // Both good groups are on, with lists of 90 lines, the number of rows that the positive list
    // has.
    draft.posBug = draft.posMystery = {true, Choice(90)};
    draft.posBug.list.chosen[3] = draft.posBug.list.chosen[42] = true;
    draft.posBug.list.weights[3] = "40";
    draft.posBug.list.weights[42] = "";
    draft.posMystery.list.chosen[1] = true;
    draft.count(CountFamily::Move, 0) = "4";
    draft.count(CountFamily::Gift, 5) = "2";
    for (Section* section : {&draft.negBug, &draft.negMystery, &draft.counterObject}) {
        section->on = true;
        section->list.chosen[0] = true;
    }
    draft.frogMoveCount = "3";
    draft.surprisePowers.chosen[6] = true;
    const Normalised normalised = normalise(draft);
    const std::string text = toXml(normalised.written);
    // Each part runs up to the "<" of the closing tag, so a value such as 40 is not taken for one
    // of 4. Counts of the good groups appear twice, for the bug and the mystery object, and the
    // frog's appears three times, for the two bad groups and the counter object. The 5s are
    // defaults: the gift needs "MultiMatch" and the +moves power needs "MoveAddValue".
    const std::pair<const char*, int> expected[]{
        {"<PosBugSurpriseProb>40,-1<", 1}, {"<normalMoveCount>4<", 2}, {"<greenGiftCount>2<", 2},
        {"<PosMysteryProb>-1<", 1},        {"<frogMoveCount>3<", 3},   {"<MultiMatch>5<", 1},
        {"<SurprisePowerList>11<", 1},     {"<MoveAddValue>5<", 1},
    };
    for (const auto& [part, times] : expected) EXPECT_EQ(occurrences(text, part), times) << part;
    EXPECT_EQ(normalised.kept.posBug.list.weights[42], "-1");
    EXPECT_EQ(normalised.kept.surprisePowerCount, "5") << "a gift among the surprises needs its count";
}

TEST(EditorWriter, WritesTheFirstLineForSwipesThatHaveNoneOnTheBoard) {
    LevelDraft draft = plainDraft();  // four rows and columns
    draft.swipeRows.on = draft.swipeColumns.on = true;
    draft.swipeRows.lines[8].on = true;
    draft.swipesByMove = false;
    const Normalised normalised = normalise(draft);
    const std::string text = toXml(normalised.written);
    EXPECT_THAT(text, HasSubstr("<RowId>0</RowId>"));
    EXPECT_EQ(occurrences(text, "<Interval>10</Interval>"), 2);
    EXPECT_THAT(text, HasSubstr("<SwipeMode>1</SwipeMode>"));
    EXPECT_TRUE(normalised.kept.swipeRows.lines[0].on) << "the editor shows the line it saved";
    EXPECT_TRUE(normalised.kept.swipeRows.lines[8].on);
    EXPECT_EQ(normalised.kept.swipeRows.lines[8].interval, "0") << "a line off the board is left as it is";
}

TEST(EditorWriter, AnOrderObjectiveWithoutOrdersAsksForTenOfTheFirstKind) {
    LevelDraft draft = plainDraft();
    draft.objective(Objective::Orders) = true;
    const std::string text = savedText(draft);
    EXPECT_THAT(text, HasSubstr("<No>0</No>"));
    EXPECT_THAT(text, HasSubstr("<Counts>10</Counts>"));
    EXPECT_THAT(text, Not(HasSubstr("<Prob>")));
    EXPECT_TRUE(normalise(draft).kept.orders[0].on) << "the editor shows the order it saved";
}

TEST(EditorWriter, KeepsTheOrderInWhichADocumentNamesItsIds) {
    // Sorting by id would give "0,34".
    const LevelDraft draft = loaded(levelText(ordersText("34,0", "0,40")));
    EXPECT_THAT(savedText(draft), HasSubstr("<No>34,0</No>"));
}

// The folder is not made here. A fresh fixture is built for each test, so a change to the draft in
// one test does not reach the next.
class EditorFiles : public testing::Test {
protected:
    std::filesystem::path folder = engine::dataFolder() / "designs";
    LevelDraft draft = plainDraft();
};

TEST_F(EditorFiles, RefusesANameThatIsNoFileName) {
    for (const char* name : {"", "0", "../1", "a/b", "c:\\d", ".."}) {
        const SaveOutcome outcome = saveLevel(folder, name, draft);
        EXPECT_FALSE(outcome.saved) << name;
        EXPECT_THAT(outcome.messages, Not(IsEmpty()));
    }
    EXPECT_FALSE(levelNameProblem("12_SPL"));
    // The name is judged before anything touches the disk: a refused save does not even create the
    // folder.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(EditorFiles, KeepsTheOldFileWhenTheGameCouldNotPlayTheNewOne) {
    ASSERT_TRUE(saveLevel(folder, "7", draft).saved);
    const std::string old = *engine::readFile(folder / "Level-7.xml");
    // The web passes through the writer, and the save stops where the new text is tried as a level
    // of the game. That trial has to come before the old file is replaced, since the old text must
    // still be there afterwards.
    draft.cells.at(1, 1) = 48;  // a web, which only a spider makes
    const SaveOutcome outcome = saveLevel(folder, "7", draft);
    EXPECT_FALSE(outcome.saved);
    EXPECT_THAT(outcome.messages, Contains(HasSubstr("could not play")));
    EXPECT_EQ(*engine::readFile(folder / "Level-7.xml"), old);
}

TEST_F(EditorFiles, CopiesTheStarsIntoTheVariantsThatExistAndReportsThoseThatCannotTakeThem) {
    // The number 12 has three variants on disk, two with a Star element and one without. The last
    // has no place for the stars, so it is left as it was and named in a message, yet the save as
    // a whole succeeds. The variant "12_H" does not exist and must not be made.
    ASSERT_TRUE(engine::replaceFile(folder / "Level-12_SP.xml", "<Level><Star>1,2,3</Star><Mode>Moves</Mode></Level>"));
    ASSERT_TRUE(engine::replaceFile(folder / "Level-12_1.xml", "<Level><Mode>Moves</Mode></Level>"));
    ASSERT_TRUE(engine::replaceFile(folder / "Level-12_SPL.xml", "<Level><Star>1,2,3</Star></Level>"));
    draft.stars = {"10", "20", "30"};
    const SaveOutcome outcome = saveLevel(folder, "12", draft);
    ASSERT_TRUE(outcome.saved);
    EXPECT_THAT(outcome.messages, Contains(HasSubstr("Level-12_1.xml")));
    EXPECT_THAT(*engine::readFile(folder / "Level-12_SP.xml"), HasSubstr("<Star>10,20,30</Star>"));
    EXPECT_THAT(*engine::readFile(folder / "Level-12_SPL.xml"), HasSubstr("<Star>10,20,30</Star>"));
    EXPECT_THAT(*engine::readFile(folder / "Level-12_1.xml"), Not(HasSubstr("Star")));
    EXPECT_FALSE(std::filesystem::exists(folder / "Level-12_H.xml"));
}

TEST(EditorUrls, EncodeEachPartOfTheFolderAndTheName) {
    // The slash inside the folder still separates parts, while spaces within a part become %20.
    // The slash at the end of the server's address must not be doubled.
    EXPECT_EQ(levelServerUrl("http://127.0.0.1:8080/", "team a/Ann", "3 b"),
              "http://127.0.0.1:8080/team%20a/Ann/Levels/Level-3%20b.xml");
    // Left as they are, "?" and "#" would end the path and start a query or a fragment.
    EXPECT_EQ(levelServerUrl("http://h", "x?y", "1#"), "http://h/x%3Fy/Levels/Level-1%23.xml");
}

}  // namespace
}  // namespace puffmere::editor
