/*
 * Starts the game's data from a chosen state of the disk and checks what is loaded, rebuilt and
 * written back. A test puts files or preferences in place, lets the first gameData() load them,
 * and often calls relaunch() to drop the memory and load again. Whatever must be seen by the first
 * load therefore has to be set up before gameData() is first called. relaunch() also sets the
 * profile's coins and last unlocked level to -1, so the right numbers after it prove that the load
 * filled them in. Saves go through a writer, and finishWrites() waits for it where the state of
 * the disk matters.
 */
#include "core/constants.h"
#include "core/game_editor.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/xml_parser.h"
#include "save/level_xml.h"
#include "save/preference_document.h"
#include "save/saved_files.h"
#include "support/drive.h"
#include "support/kills.h"

namespace puffmere {
namespace {

using testing::AllOf, testing::ElementsAre, testing::Ge, testing::HasSubstr, testing::Le, testing::Lt;

// The tests of a first launch and of damaged files both walk this list, so a file added here has
// to be seeded, enciphered and kept aside when damaged like the rest.
constexpr const char* savedFiles[] = {"LevelData.dat",       "GameData.dat",          "FacebookData.dat",
                                      "PurchaseDetails.dat", "SpecialModeLevels.dat", "EventLevels.dat",
                                      "SpotAdData.xml"};

TEST(SaveStartUp, AFirstLaunchSeedsSevenEncipheredFiles) {
    EXPECT_EQ(gameData().LaunchCount, 1);
    for (const char* name : savedFiles) {
        EXPECT_THAT(deciphered(name), HasSubstr("<Resources")) << name;
        // The raw bytes must differ from the deciphered text, so a file stored in plain form fails
        // here.
        EXPECT_NE(readFile(dataFolder() / name), deciphered(name)) << name;
    }
    EXPECT_EQ(profile().LastUnlockedLevel, 1);
    EXPECT_EQ(profile().Coins, 15);
    EXPECT_EQ(prefs::FreeCoinStatus.get(), 15);
    EXPECT_EQ(prefs::LastVersionCoinStatus.get(), 0);
    EXPECT_EQ(IntPref("DefaultDartCount").get(), 3);
    EXPECT_FALSE(prefs::FirstLevelOnLaunch.exists());

    // FirstLevelOnLaunch is missing during the first launch and appears with the second, so the
    // two launches have to be checked in this order.
    EXPECT_EQ(relaunch().LaunchCount, 2);
    EXPECT_EQ(prefs::FirstLevelOnLaunch.get(), 2);
    EXPECT_FALSE(prefs::IsNewUser.exists());
}

TEST(SaveStartUp, EverythingSurvivesAKill) {
    GameDataManager& data = gameData();
    data.game.setGameDataField(GameField::Coin, 120);
    data.game.setPowerCount(GameRewardType::Plusbomb, 9, true);
    LevelData& record = *data.levels.CreateNode(2);
    record.LevelScore = 5400;
    record.LevelStar = 2;
    // Quotes, angle brackets, an ampersand and a line break all have to be escaped in an XML
    // attribute. An unescaped line break would come back as a space, because XML parsers normalise
    // white space in attribute values.
    record.RemainingObjectives = "<3 \"red\" & 2\nblue>";
    record.LifeCoinSpent = 10;
    // This has to be a copy: `record` refers into the manager that relaunch() destroys.
    const LevelData expected = record;
    data.levels.Commit();
    data.purchases.CreatePurchaseNodeFromAWS("OrderFromAWS", "0.99", 120, reasonCloudCoins);
    data.requestStamps.Insert_FBAppRequestNode({"me", "pal", "ask_life"}, 1773144000.25);

    GameDataManager& again = relaunch();
    EXPECT_EQ(profile().Coins, 120);
    EXPECT_EQ(profile().LastUnlockedLevel, 2);
    EXPECT_EQ(again.game.getPowerCount(GameRewardType::Plusbomb), 9);
    EXPECT_TRUE(again.game.getPowerStatus(GameRewardType::Plusbomb));
    EXPECT_EQ(*again.levels.GetLevelData(2), expected);
    EXPECT_EQ(again.purchases.all().at(0).Reason, reasonCloudCoins);
    EXPECT_EQ(again.requestStamps.Get_RequestTimeStamp({"me", "pal", "ask_life"}), 1773144000.25);
    // Only the third part of the key differs from the stored request, so the whole key has to
    // match, and a request without a stamp reads as 0.
    EXPECT_EQ(again.requestStamps.Get_RequestTimeStamp({"me", "pal", "send_life"}), 0);

    again.requestStamps.Remove_FBAppRequestNode({"me", "pal", "ask_life"});
    EXPECT_EQ(relaunch().requestStamps.Get_RequestTimeStamp({"me", "pal", "ask_life"}), 0);
}

// A progress read by a thread ahead of its load comes with what saving it writes: a save after it writes the whole
// progress, enciphered whole, with what changed.
TEST(SaveStartUp, AProgressReadAheadSavesAsOneReadByItsLoad) {
    gameData().levels.UnlockTemporaryLevels(300);
    // This first change goes through an ordinary load and gives the file a known score before the
    // read ahead below.
    relaunch().levels.getlevelNode(200)->LevelScore = 4000;
    ASSERT_TRUE(gameData().levels.Commit());
    finishWrites();
    // The writer is done by now, so the thread reads a file that already holds the 4000 of level
    // 200. The relaunch on the next line then loads after that read was begun.
    LevelProgress::readAhead();
    relaunch().levels.getlevelNode(299)->LevelScore = 6000;
    ASSERT_TRUE(gameData().levels.Commit());
    finishWrites();

    const std::string text = deciphered("LevelData.dat");
    EXPECT_THAT(text,
                testing::StartsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Resources>\n  <level id=\"1\" "));
    const XmlDocument saved = XMLParser::parseText(text);
    ASSERT_TRUE(saved);
    const std::deque<LevelData> levels = readLevels(*saved);
    ASSERT_EQ(levels.size(), 300u);
    for (const LevelData& level : levels) ASSERT_EQ(level, *gameData().levels.GetLevelData(level.LevelNo));
    // Levels count from 1 and the deque from 0, so level 200 is at index 199 and level 299 at 298.
    // The first score comes from before the read ahead and the second from after it, so the save
    // kept the old and added the new.
    EXPECT_EQ(levels[199].LevelScore, 4000);
    EXPECT_EQ(levels[298].LevelScore, 6000);
    EXPECT_EQ(readFile(dataFolder() / "LevelData.dat.copy"), readFile(dataFolder() / "LevelData.dat"));
}

// Wherever a kill lands in the middle of saving, the next start finds the progress whole and no file damaged: each
// state that the saves leave on the disk on their way.
TEST(SaveStartUp, AKillInTheMiddleOfSavingDamagesNothing) {
    gameData().levels.UnlockTemporaryLevels(300);
    // The 300 levels must be on the disk before the copies begin, or an early state would rightly
    // hold fewer and fail the check below.
    finishWrites();
    DiskCopies kills;
    for (int round = 1; round <= 3; ++round) {
        gameData().statistics.UpdateFreeCoinsInLevel(1);
        gameData().game.addPower(GameRewardType::Wrap, 1);
        runFrames(1);
    }
    finishWrites();
    kills.stop();
    // Without this lower bound the loop would pass with nothing to check if no state had been
    // caught.
    ASSERT_GE(kills.folders().size(), 3u);
    for (const std::filesystem::path& folder : kills.folders()) {
        SCOPED_TRACE(folder.filename());
        EXPECT_EQ(driveProgram(folder, "state", "--offline").back()["unlocked"], 300);
        EXPECT_FALSE(std::filesystem::exists(folder / "GameData.dat.damaged"));
    }
    RecordProperty("disk states", static_cast<int>(kills.folders().size()));
}

TEST(SaveStartUp, DamagedFilesAreKeptAsideAndProgressIsRebuilt) {
    // Cutting the enciphered text to 64 characters leaves a file that is neither empty nor whole.
    // The same bytes go into each file, so each ".damaged" file can be compared with this one
    // string.
    const std::string cutOff = DataEncryptor::Encrypt(levelFile({1, 2, 3})).substr(0, 64);
    for (const char* name : savedFiles) putFile(name, cutOff);
    prefs::lastPlayedLevel.set("57");
    // This first load meets the damage and rebuilds. The checks come after a second load, so they
    // also show that the rebuilt progress was saved and that the files kept aside were not
    // overwritten.
    gameData();

    const LevelProgress& levels = relaunch().levels;
    for (const std::string name : savedFiles) EXPECT_EQ(readFile(dataFolder() / (name + ".damaged")), cutOff) << name;
    // The level after the last one played is open: 57 gives 58.
    EXPECT_EQ(profile().LastUnlockedLevel, 58);
    EXPECT_EQ(prefs::LastUnlockedEpisod.get(), 4);
    for (int level = 1; level <= 57; ++level) {
        // The made-up stars have a floor that falls with the level: level 1 has exactly 3, level 9
        // has 2 or 3, and level 10 has 1 to 3. Only ranges are checked for stars and scores, not
        // exact values.
        const int leastStars = level == 1 ? 3 : level <= 9 ? 2 : 1;
        EXPECT_THAT(levels.GetLevelData(level)->LevelStar, AllOf(Ge(leastStars), Le(3)));
        EXPECT_THAT(levels.GetLevelData(level)->LevelScore, AllOf(Ge(25000), Lt(100000)));
        EXPECT_EQ(levels.GetLevelData(level)->Substitute, 1) << "made up, and kept so, for no cloud to get";
    }
    EXPECT_EQ(levels.GetLevelData(58)->LevelScore, 0);
}

// Only where the file and its copy are both gone.
TEST(SaveStartUp, TheRebuildStaysOnTheMapAndAMissingFileIsOnlySeeded) {
    // Text that is no number and a negative number both lead to level 1. 2147483647 is the largest
    // 32-bit int, so adding one for the next level would overflow; the result has to stop at the
    // last level of the game.
    const std::pair<const char*, int> cases[] = {{"x", 1}, {"-4", 1}, {"2147483647", Constants::InGameLevels}};
    for (const auto& [lastPlayed, unlocked] : cases) {
        putFile("LevelData.dat", "");
        putFile("LevelData.dat.copy", "");
        prefs::lastPlayedLevel.set(lastPlayed);
        relaunch();
        EXPECT_EQ(profile().LastUnlockedLevel, unlocked) << lastPlayed;
    }
    // The preference still holds 2147483647 from the last case, yet only level 1 appears: files
    // that are empty lead to a rebuild, files that do not exist do not.
    std::filesystem::remove(dataFolder() / "LevelData.dat");
    std::filesystem::remove(dataFolder() / "LevelData.dat.copy");
    EXPECT_THAT(levelNumbers(relaunch().levels), ElementsAre(1));
}

TEST(SaveStartUp, AnOldVersionsFilesGainWhatTheyLack) {
    // The records are out of order and one id is no number. Loading sorts them, drops the "?" and
    // keeps level 2 in spite of its unreadable retry count.
    putFile("LevelData.dat", R"(<Resources><level id="2" retry="x"/><level id="?"/>
        <level id="1" score="900" ratings="2" status="1" category="Default" FreeCoins="4"/></Resources>)");
    putFile("GameData.dat",
            R"(<Data><RateUsDone value="1"/><Power id="1" count="8" status="1"/><Power id="2" count="?"/></Data>)");
    prefs::LaunchCountMain.set(30);
    const GameData& game = gameData().game;

    EXPECT_EQ(prefs::IsNewUser.get(), 1);
    // The same 15 starting coins are booked the other way round from a first launch, where
    // FreeCoinStatus is 15 and LastVersionCoinStatus is 0.
    EXPECT_EQ(prefs::FreeCoinStatus.get(), 0);
    EXPECT_EQ(prefs::LastVersionCoinStatus.get(), 15);
    EXPECT_THAT(levelNumbers(gameData().levels), ElementsAre(1, 2));
    // The text is matched exactly, including the order of the attributes. Score, ratings and
    // FreeCoins keep the old file's values, and attributes it lacked get their defaults.
    EXPECT_THAT(
        deciphered("LevelData.dat"),
        HasSubstr(R"(<level id="1" score="900" ratings="2" status="1" complete_reward_value="1;2;3" )"
                  R"(fail_reward_value="0" complete_reward_given="1;2;3" fail_reward_given="0" retry="0" )"
                  R"(category="Default" LevelType="NA" RemainingMoves="0" RemainingObjectives="NA" )"
                  R"(TotalBoostPowerUsed="0" TotalInGamePowerUsed="0" TotalSpentCoins="0" TotalRescueCount="0" )"
                  R"(TotalMultiRescueCount="0" FreeCoins="4" FreePowers="0" FreeRescue="0" TotalAdSeen="0" )"
                  R"(LifeCoinSpent="0"/>)"));
    EXPECT_TRUE(game.isSet(GameField::RateUsDone));
    EXPECT_EQ(profile().Coins, 15);
    EXPECT_EQ(game.getPowerCount(GameRewardType::Wrap), 8);
    EXPECT_EQ(game.getPowerCount(GameRewardType::Swap), 0);
    // The old file has no power with this id, so the entry was added by the load and written back.
    EXPECT_THAT(deciphered("GameData.dat"), HasSubstr(R"(<Power id="11" count="3" status="0")"));

    putFile("LevelData.dat", "<Resources/>");
    EXPECT_THAT(levelNumbers(relaunch().levels), ElementsAre(1));
}

// Balances and stocks are never below 0, so such a number was edited by hand or damaged.
TEST(SaveStartUp, ANegativeBalanceOrStockIsReadAsGarbled) {
    putFile("GameData.dat", R"(<Data><Coin value="-50"/><Power id="1" count="-3" status="1"/></Data>)");
    EXPECT_EQ(gameData().game.GetGameDataField(GameField::Coin), 0);
    EXPECT_EQ(profile().Coins, 0);
    EXPECT_EQ(gameData().game.getPowerCount(GameRewardType::Wrap), 0);
    // The whole text is searched for a minus sign, so the negative numbers must be gone from the
    // file too, not just read as 0.
    EXPECT_THAT(deciphered("GameData.dat"), testing::Not(HasSubstr("-")));
}

TEST(SaveStartUp, PlayGoesOnWhenNothingCanBeWrittenAndTheNextSaveCatchesUp) {
    // A directory under this name keeps the save of LevelData.dat from writing its new file,
    // whatever rights the test runs with.
    const auto obstacle = dataFolder() / "LevelData.dat.new";
    std::filesystem::create_directory(obstacle);
    EXPECT_TRUE(gameData().levels.CreateNode(2));
    gameData().levels.Commit();
    finishWrites();
    EXPECT_TRUE(savingHasFailed()) << "learnt once the writer has tried";

    std::filesystem::remove(obstacle);
    // Creating level 3 is enough to save again, and level 2, whose own save failed, has to reach
    // the disk with it.
    gameData().levels.CreateNode(3);
    EXPECT_THAT(levelNumbers(relaunch().levels), ElementsAre(1, 2, 3));
}

TEST(SaveStartUp, AnAccountChangeLeavesWhatANewPlayerHas) {
    GameDataManager& data = gameData();
    data.levels.UnlockTemporaryLevels(40);
    data.game.setPowerCount(GameRewardType::Plusbomb, 9, true);
    data.purchases.CreatePurchaseNodeFromOldData({.Sku = "a"});

    data.levels.Delete_All_Level_Data();
    data.game.Delete_UserData();
    data.purchases.Delete_Purchase_Data();
    // The deletions are checked twice: here in memory, and below after a relaunch, so that old
    // data cannot return from the disk.
    EXPECT_EQ(profile().LastUnlockedLevel, 1);
    EXPECT_EQ(data.game.getPowerCount(GameRewardType::Plusbomb), 3);
    EXPECT_EQ(relaunch().purchases.GetTotalPurchase(), 0);
    EXPECT_EQ(profile().LastUnlockedLevel, 1);
}

TEST(SaveStartUp, TheCreatorBuildSavesNoProgress) {
    GameEditor::withCreator = true;
    gameData().levels.CreateNode(2);
    EXPECT_THAT(levelNumbers(relaunch().levels), ElementsAre(1));
}

TEST(SaveStartUp, DocumentsCanLiveInThePreferenceStore) {
    const XmlDocument document = ConnectXml(PreferenceDocument::GameData);
    EXPECT_EQ(IntPref("DefaultWrapCount").get(), 3);
    document->document_element().child("Coin").attribute("value") = 77;
    ASSERT_TRUE(CommitXml(PreferenceDocument::GameData, *document));
    // The document is fetched again instead of looking at `document`, so the 77 has to have passed
    // through CommitXml.
    EXPECT_EQ(ConnectXml(PreferenceDocument::GameData)->document_element().child("Coin").attribute("value").as_int(),
              77);
}

}  // namespace
}  // namespace puffmere
