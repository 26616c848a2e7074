/*
 * Checks which document and level type chooseLevelDocument settles on for a given play record, set
 * of shipped and downloaded files, theme track and tournament state. A test lays out files with
 * ship and download, sets the session and the level's record with play, and compares the string
 * from choice, which holds the file name, a space and the type. The fixture moves the content
 * folder to a temporary one first, so a test has to ship each document that it expects to come
 * from the pack.
 */
#include "board/setup/document_choice.h"
#include "core/profile.h"

#include "core/constants.h"
#include "core/xml_parser.h"
#include "engine/storage/preferences.h"
#include "level/level_text.h"
#include "save/saved_files.h"
#include "support/folders.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {
namespace {

// The game's data, with a level pack that holds only what each test puts there.
class DocumentChoice : public testing::Test {
protected:
    DocumentChoice() {
        // The link is made while contentFolder() still names the real content. After the next
        // statement it names the temporary folder, and the link would point at itself.
        std::filesystem::create_directory_symlink(contentFolder() / "data", content_.path() / "data");
        setContentFolder(content_.path());
        gameData();
    }

    static void ship(std::initializer_list<std::string> names) {
        for (const std::string& name : names)
            ASSERT_TRUE(replaceFile(contentFolder() / "packs/levels" / (name + ".xml"), levelText("")));
    }

    // The name is encrypted as well as the text. Damaged text takes the same way, so its damage
    // shows only once the file has been decrypted.
    static void download(const std::string& name, const std::string& folder = {},
                         const std::string& text = levelText("")) {
        ASSERT_TRUE(replaceFile(dataFolder() / folder / DataEncryptor::GetEncryptedString(name + ".xml"),
                                DataEncryptor::Encrypt(text)));
    }

    // Sets the retries, score and made-up flag on each call, so a level that several cases use in
    // turn carries none of them over. The reference lets a test look at the record after the
    // choice.
    static LevelData& play(int level, int retries, int score = 0, bool madeUp = false) {
        session().LevelNo = level;
        LevelData& record = *gameData().levels.CreateNode(level);
        record.LevelRetry = retries;
        record.LevelScore = score;
        record.Substitute = madeUp;
        return record;
    }

    // Parses the document too, so a test that gets a string back knows that the document could be
    // parsed as well as found.
    static std::string choice() {
        const ChosenLevel chosen = chooseLevelDocument();
        chosen.parse();
        return chosen.fileName + " " + chosen.LevelType;
    }

private:
    // Members are destroyed in reverse order, so restored_ goes before the temporary folder does.
    TemporaryFolder content_;
    RestoredFolders restored_;
};

TEST_F(DocumentChoice, FailuresBringEasierVariantsOfThatLevelOnly) {
    ship({"Level-20", "Level-20_1", "Level-20_SPL", "Level-21", "Level-151", "Level-151_1", "Level-151_SPL"});
    // A level whose score was made up is not won by the player: its failures bring its easier variants too.
    const std::tuple<int, int, int, bool, const char*> cases[] = {
        {20, 1, 0, false, "Level-20.xml Regular"},      {20, 2, 0, false, "Level-20_1.xml Alternate"},
        {20, 3, 0, false, "Level-20_SPL.xml Special"},  {20, 3, 500, false, "Level-20.xml Regular"},
        {20, 3, 500, true, "Level-20_SPL.xml Special"}, {21, 3, 0, false, "Level-21.xml Regular"},
        {151, 6, 0, false, "Level-151.xml Regular"},    {151, 7, 0, false, "Level-151_SPL.xml Special"},
    };
    // Level 20 gets _1 at two retries and _SPL at three, but a score of 500 of the player's own
    // keeps it regular. Level 21 ships no variants and stays regular at three, and level 151 is
    // still regular at six and special at seven.
    for (const auto& [level, retries, score, madeUp, expected] : cases) {
        const LevelData& record = play(level, retries, score, madeUp);
        EXPECT_EQ(choice(), expected);
        // The choice also writes the type into the level's record, which the reference shows
        // because choice() ran just before.
        EXPECT_THAT(expected, testing::EndsWith(record.LevelType));
    }

    // The last case left level 151 current with seven retries, which chose the special variant.
    // With 8 stored here the same record gets the regular one again.
    IntPref("Retry_Epi_11_to_20").set(8);
    EXPECT_EQ(choice(), "Level-151.xml Regular");
}

TEST_F(DocumentChoice, DownloadsWinUnlessTheyAreDamaged) {
    ship({"Level-5"});
    play(5, 0);
    // Kept by an older game: not XML, a document that no level reader plays, and one nested 20,000 deep.
    std::string deep = "<Level>";
    for (int depth = 0; depth < 20'000; ++depth) deep += "<a>";
    for (int depth = 0; depth < 20'000; ++depth) deep += "</a>";
    for (const std::string& damaged :
         {std::string("<Level"), std::string("<Level><Nothing/></Level>"), deep + "</Level>"}) {
        download("Level-5", "", damaged);
        // The message is cut short because the nested text has about 140,000 characters.
        EXPECT_EQ(choice(), "Level-5.xml Regular") << damaged.substr(0, 30);
    }
    download("Level-5");
    EXPECT_EQ(choice(), "Level-5.xml Server_Regular");
    // A downloaded special variant wins with no retries at all, even beside a good download of the
    // regular level.
    download("Level-5_SPL");
    EXPECT_EQ(choice(), "Level-5_SPL.xml Server_Special");
}

TEST_F(DocumentChoice, LevelsBeyondTheGameComeOnlyFromDownloadedEpisodes) {
    ship({"Level-4336"});
    play(4336, 15);
    // The shipped Level-4336.xml does not count, and the error names the file that was sought. The
    // function itself is passed, since the matcher has to make the call to catch what it throws.
    EXPECT_THAT(choice, testing::ThrowsMessage<LevelError>(testing::StartsWith("Level-4336.xml")));
    download("Level-4336", XMLParser::episodeDirectoryName());
    EXPECT_EQ(choice(), "Level-4336.xml Runtime_Regular");
}

TEST_F(DocumentChoice, AThemeLevelTakesTheBestGradeThereIsAndLeavesTheRegularRecordAlone) {
    ship({"Level-2_THM_1", "Level-2_THM_3"});
    LevelData& regular = play(2, 9);
    // A mark that differs from the type chosen below, so that a write to the map's record would
    // show.
    regular.LevelType = "Special";
    session().isSpecialEpisodeOpen = true;
    session().CurrentSpecialLevelNo = 2;

    profile().LastUnlockedLevel = 105;
    EXPECT_EQ(choice(), "Level-2_THM_1.xml Regular");
    // One unlocked level more, 106 after 105, moves the choice from grade 1 to grade 3. Grade 2 is
    // not shipped.
    profile().LastUnlockedLevel = 106;
    EXPECT_EQ(choice(), "Level-2_THM_3.xml Regular");
    EXPECT_EQ(regular.LevelType, "Special");
}

// The theme's level 2 is another level than the map's level 2, whose document was handed in.
TEST_F(DocumentChoice, AHandedInDocumentStandsForItsLevelOnTheTrackThatItWasGivenOnOnly) {
    ship({"Level-2", "Level-2_THM_1"});
    play(2, 0);
    session().CurrentSpecialLevelNo = 2;
    substituteLevelDocument(2, "mine.xml", levelText(""));
    EXPECT_EQ(choice(), "mine.xml Regular");
    session().isSpecialEpisodeOpen = true;
    EXPECT_EQ(choice(), "Level-2_THM_1.xml Regular");

    // Handed in again while the theme is open, the document now belongs to the theme's level 2,
    // and the map's level 2 goes back to its shipped one.
    substituteLevelDocument(2, "mine.xml", levelText(""));
    EXPECT_EQ(choice(), "mine.xml Regular");
    session().isSpecialEpisodeOpen = false;
    EXPECT_EQ(choice(), "Level-2.xml Regular");
    clearLevelSubstitute();
}

TEST_F(DocumentChoice, ATournamentLevelFollowsItsDrawAndRepeatMode) {
    ship({"Level-1_10-p2-s3", "Level-1_10-p2-s3-upper", "Level-4_10-p2-s3"});
    TournamentManager& tournaments = TournamentManager::Instance();
    tournaments.CurrentActiveTournaments = {TournamentTypes::Level_10};
    tournaments.IsTournamentLevelRunning = tournaments.isRepeatMode = true;
    LevelTournamentManager::Instance().currentPartId = 2;
    LevelTournamentManager::Instance().currentSlotId = 3;

    // The name is put together from the level, part 2 and slot 3, with "-upper" for repeat mode.
    // The type is empty here, so the expected string ends with the space.
    EXPECT_EQ(choice(), "Level-1_10-p2-s3-upper.xml ");
    // With 1 paired to 4 the name starts with Level-4. That level ships no upper document, so the
    // plain one is taken although repeat mode is still on.
    tournaments.RandomlevelDetails = {{1, 4}};
    EXPECT_EQ(choice(), "Level-4_10-p2-s3.xml ");
}

}  // namespace
}  // namespace puffmere
