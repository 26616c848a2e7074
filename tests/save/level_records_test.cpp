/*
 * Checks how level results, stars, spending and power locks are merged, repaired and saved. Some
 * tests change the objects behind gameData(), profile() and session() directly, and others send
 * text commands through drive(). Where the saved form matters, relaunch() loads the files again,
 * and putFile() can plant a chosen file before it. Preferences outlive a relaunch, so tests that
 * need a fresh start erase them first.
 */
#include "core/constants.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/xml_parser.h"
#include "save/saved_files.h"
#include "support/drive.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// Makes the given tournament the only active one, marks its level as running and sets its length.
// Tests call it before they ask for the current track or change that tournament's progress.
void enterTournament(TournamentTypes type, int levels) {
    TournamentManager::Instance().CurrentActiveTournaments = {type};
    TournamentManager::Instance().IsTournamentLevelRunning = true;
    LevelTournamentManager::Instance().CurrentTournamentDetails = {type, levels};
}

TEST(LevelProgress, MergesKeepTheBetterResultAndSaveOnlyAtTheEnd) {
    LevelProgress& levels = gameData().levels;
    const std::string before = deciphered("LevelData.dat");
    // Score and stars are merged separately, each keeping its maximum: 5000 with 2 stars and then
    // 3000 with 3 stars leave 5000 with 3.
    levels.Update_Level_Data(1, 5000, 2);
    levels.Update_Level_Data(1, 3000, 3);
    // Level 2 has never scored, so the 3 stars offered with a score of 0 are not taken.
    levels.Update_Level_Data(2, 0, 0);
    levels.Update_Level_Data(2, 0, 3);
    EXPECT_EQ(deciphered("LevelData.dat"), before);

    // Until this call the merges live in memory only, as the unchanged file above shows. This is
    // the step that saves them.
    levels.FBLevelUpdateSucessfully();
    const LevelProgress& saved = relaunch().levels;
    EXPECT_EQ(saved.GetLevelData(1)->LevelScore, 5000);
    EXPECT_EQ(saved.GetLevelData(1)->LevelStar, 3);
    EXPECT_EQ(saved.GetLevelData(2)->LevelStar, 0);
}

TEST(LevelProgress, ASavedAttributeCanBeReadByName) {
    LevelProgress& levels = gameData().levels;
    LevelData& record = *levels.CreateNode(2);
    record.LevelRetry = 4;
    record.RemainingObjectives = "Candy_1:3";
    // The reward value was never set, so its text shows the default of a new record. An unknown
    // field name gives no value.
    const std::pair<std::string_view, std::optional<std::string>> fields[] = {
        {"retry", "4"}, {"RemainingObjectives", "Candy_1:3"}, {"complete_reward_value", "1;2;3"}, {"colour", {}}};
    for (const auto& [field, text] : fields) EXPECT_EQ(levels.getlevelDataField(2, field), text) << field;
    EXPECT_EQ(levels.getlevelDataField(3, "retry"), std::nullopt);
    // Level 2 exists, but not in this category, so the lookup finds nothing and does not fall back
    // to the default category.
    EXPECT_EQ(levels.getlevelDataField(2, "retry", "Valentine2020"), std::nullopt);
}

TEST(LevelProgress, NewLevelsOpenOnlyForWhoeverHadWonTheLastOne) {
    for (const int score : {0, 100}) {
        // Without this, progress remembered from the first pass could decide the second, and the
        // file's score would not be what is tested.
        preferences().eraseAll();
        // Level 90 is the last record. With score 0 it was reached but not won, so it stays the
        // last unlocked level. With 100 it was won, and 91 opens.
        putFile("LevelData.dat",
                fmt::format(R"(<Resources><level id="90" score="{}" category="Default"/></Resources>)", score));
        relaunch();
        EXPECT_EQ(profile().LastUnlockedLevel, score > 0 ? 91 : 90);
        EXPECT_EQ(IntPref("TotalLevelBeforeUpdate").get(), levelWorld().TOTAL_LEVELS);
    }
}

TEST(LevelProgress, StarsNeedAScoreAboveTheThreshold) {
    StarThresholds stars;
    // The thresholds are found at any depth: level 1 sits inside an inner element and level 2
    // directly under the root.
    stars.setBuiltIn(
        *XMLParser::parseText(R"(<a><b><Level id="1">1000,2000,3000</Level></b><Level id="2">5,6</Level></a>)"));
    stars.setDownloaded(*XMLParser::parseText(R"(<a><Level id="4336">1,2,3</Level></a>)"));
    // Any score above 0 earns the first star, even below 1000. The second and third need more than
    // their threshold: 2000 still gives one star and 2001 gives two.
    const std::pair<int, int> ratings[] = {{0, 0}, {1, 1}, {2000, 1}, {2001, 2}, {3000, 2}, {3001, 3}};
    for (const auto& [score, expected] : ratings) EXPECT_EQ(stars.CalculateRatings(1, score), expected) << score;
    // The score varies from call to call, so a hundred calls are held to a range instead of one
    // value.
    for (int draw = 0; draw < 100; ++draw) {
        EXPECT_THAT(stars.Reset_Server_Score(1), testing::AllOf(testing::Ge(2000), testing::Lt(4500)));
    }
    // Level 2 lists two thresholds instead of three. Even a huge score then earns one star, and
    // the server score is 0.
    EXPECT_EQ(stars.CalculateRatings(2, 99999), 1);
    EXPECT_EQ(stars.Reset_Server_Score(2), 0);

    EXPECT_EQ(stars.CalculateRatings(4336, 9), 1);
    // The downloaded thresholds for level 4336 count only once the world has grown by an episode.
    // Until then a score of 9 earns one star, and afterwards three.
    levelWorld().RuntimeEpisodes = 1;
    levelWorld().TOTAL_LEVELS += Constants::TotalLevelsInEpisode;
    EXPECT_EQ(stars.CalculateRatings(4336, 9), 3);
}

TEST(LevelStatistics, OnlySpendingMakesARecordAndTheSpecialEpisodeCountsNothing) {
    LevelStatistics& statistics = gameData().statistics;
    session().LevelNo = 4;
    // A free rescue on a level without a record is dropped, not kept for later. Only the second
    // one, after coins were spent, is counted, so the saved total is 1.
    statistics.UpdateFreeRescueInLevel();
    EXPECT_FALSE(gameData().levels.GetLevelData(4));
    statistics.UpdateTotalSpentCoinsInLevel(9);
    statistics.UpdateFreeRescueInLevel();
    statistics.UpdateFreePowerInLevel(2, false);
    statistics.UpdateFreePowerInLevel(1, true);

    // While the special episode is open, the 50 coins are not added and the total reads 0. The
    // flag must be cleared again before the real total can be read at the end.
    session().isSpecialEpisodeOpen = true;
    statistics.UpdateTotalSpentCoinsInLevel(50);
    EXPECT_EQ(statistics.GetTotalAdSeen(), 0);
    session().isSpecialEpisodeOpen = false;

    const LevelData& saved = *relaunch().levels.GetLevelData(4);
    EXPECT_EQ(saved.TotalSpentCoins, 9);
    EXPECT_EQ(saved.FreeRescue, 1);
    EXPECT_EQ(saved.FreePowers, 3);
    EXPECT_EQ(gameData().statistics.GetTotalAdSeen(), 2);
}

TEST(SpecialLevels, GapsAndRepeatsAreRepairedOnce) {
    levelWorld().TotalSpecialLevelCount = 5;
    // Plants a file with these levels, loads it and returns the level numbers that survive.
    const auto repaired = [](std::initializer_list<int> levels) {
        putFile("SpecialModeLevels.dat", levelFile(levels, "Valentine2020"));
        return levelNumbers(relaunch().specialLevels);
    };
    // The list is cut at the first gap, so 4 and 5 go. The same file loaded again is left alone,
    // because the repair is remembered in the preferences. Erasing them below lets it run again.
    EXPECT_THAT(repaired({1, 2, 4, 5}), ElementsAre(1, 2));
    EXPECT_THAT(repaired({1, 2, 4, 5}), ElementsAre(1, 2, 4, 5));
    preferences().eraseAll();
    // A repeat ends the list just as a gap does: everything from the second 2 onwards is dropped.
    EXPECT_THAT(repaired({1, 2, 2, 3}), ElementsAre(1, 2));
    preferences().eraseAll();
    // Order alone is no damage. The levels are sorted, and 6 is dropped because it lies beyond the
    // count of 5 set above.
    EXPECT_THAT(repaired({6, 5, 4, 3, 2, 1}), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(profile().SpecialModeLastUnlockedLevel, 5);
}

TEST(EventLevels, EachTournamentHasItsOwnRunWithinItsLength) {
    // The file holds levels of the other tournament only. The track for Level_10 must not pick
    // them up and begins with its own level 1.
    putFile("EventLevels.dat", levelFile({1, 2, 3}, "Level_5"));
    enterTournament(TournamentTypes::Level_10, 10);
    LevelRecords& track = gameData().track(currentLevelTrack());
    track.GetLevelDetails();
    EXPECT_THAT(levelNumbers(track), ElementsAre(1));
    EXPECT_EQ(profile().Event_LastUnlokedLevel, 1);
    // The limit is the length given to enterTournament: level 10 is still allowed and 11 is
    // refused.
    EXPECT_TRUE(track.CreateNode(10));
    EXPECT_FALSE(track.CreateNode(11));

    gameData().eventLevels.Update_EvenrtLevel_Data(2, 700, 1, "Level_10");
    gameData().eventLevels.Update_EvenrtLevel_Data(2, 300, 1, "Level_10");
    EXPECT_EQ(track.GetLevelData(2)->LevelScore, 700);
    EXPECT_EQ(track.GetLevelData(2, "Level_5")->LevelScore, 0);
}

TEST(EventLevels, OnlyAFiveLevelRunIsWipedByALoss) {
    EventLevels& levels = gameData().eventLevels;
    enterTournament(TournamentTypes::Level_5, 5);
    for (const char* tournament : {"Level_5", "Level_10"}) levels.Insert_EventLevel_Data(3, 100, 1, tournament);
    // The blast total adds up the parts between the dashes and counts an unreadable one as
    // nothing: 10 + 0 + 25 + 5 = 40.
    prefs::Level5EventBlastCount.set("10-0-25-x-5");
    profile().SetEventLastUnlokedLevel(3);

    // A loss in the ten-level run changes nothing: the blast total stays 40, and its level 3 is
    // still there at the end.
    levels.DeleteLevelProgress_Tournament(TournamentTypes::Level_10, true);
    EXPECT_EQ(levels.GetTotalBlastEventScoreOfLevelFiveEvent(), 40);
    // A loss in the five-level run clears the blast total, puts the last unlocked level back to 1
    // and leaves only level 1.
    levels.DeleteLevelProgress_Tournament(TournamentTypes::Level_5, true);
    EXPECT_EQ(levels.GetTotalBlastEventScoreOfLevelFiveEvent(), 0);
    EXPECT_EQ(profile().Event_LastUnlokedLevel, 1);
    EXPECT_THAT(levelNumbers(levels, "Level_5"), ElementsAre(1));
    EXPECT_THAT(levelNumbers(levels, "Level_10"), ElementsAre(3));

    levels.DeleteAllProgress_Tournament();
    EXPECT_THAT(levelNumbers(relaunch().eventLevels, "Level_10"), ElementsAre());
}

// The best result stands against a worse win, and a better win replaces it, as the saved file shows.
TEST(LevelProgress, AWinKeepsTheBestResultOfTheLevel) {
    // Reads the stars and score of level 5 from the saved file, not from memory. If the level has
    // no record it returns an empty text and 0, which no expectation below accepts.
    const auto best = [] {
        const Json saved = drive("saved LevelData.dat");
        for (const Json& level : saved["document"]["children"])
            if (level["attributes"]["id"] == "5")
                return std::pair(level["attributes"]["ratings"].get<std::string>(),
                                 std::stoi(level["attributes"]["score"].get<std::string>()));
        return std::pair(std::string(), 0);
    };
    // Level 10 is the furthest reached, so a record can be set for level 5, while the one for
    // level 11 is refused at the end.
    drive("progress 10\ntutorials off");
    EXPECT_EQ(drive("record 5 1 1500")["score"], 1500);
    drive("level 5\nautoplay\nsettle");
    const int won = drive("board")["score"];
    ASSERT_GT(won, 1500);
    EXPECT_EQ(best().second, won);
    // This score is meant to be out of reach for the automatic player, so its next win is the
    // worse one and must leave the record alone.
    drive("record 5 3 90000000");
    drive("level 5\nautoplay\nsettle");
    EXPECT_EQ(best(), std::pair(std::string("3"), 90000000));
    EXPECT_EQ(driver::run("record 11 3 1000")["ok"], false) << "a level not reached has no record";
}

// A power won while locked waits for its unlock, and the unlock follows the player's level whatever was set.
TEST(GameData, ARewardOfALockedPowerKeepsItLocked) {
    drive("progress 30");
    // The grant adds 3 to the 1 already held, giving 4, and the lock set by hand stays.
    Json powers = drive("powers 2 1 locked\ngrant Swap_3\npowers");
    EXPECT_EQ(powers["powers"]["2"], 4);
    EXPECT_EQ(powers["locks"]["2"], "locked");
    EXPECT_EQ(powers["locks"]["4"], "unlocked");
    // Changing the progress works the locks out again from the level, which overrides the lock set
    // by hand. The same step locks power 5 again below.
    powers = drive("powers 2 4\nprogress 31\npowers");
    EXPECT_EQ(powers["locks"]["2"], "unlocked") << "the player is above level 13";
    EXPECT_EQ(drive("powers 5 2 unlocked")["locks"]["5"], "unlocked");
    EXPECT_EQ(drive("progress 32\npowers")["locks"]["5"], "locked") << "not above level 50";
    EXPECT_EQ(driver::run("powers 2 1 open")["ok"], false);
}

TEST(GameData, PowerLocksFollowRestoredProgress) {
    GameData& game = gameData().game;
    game.setPowerStatus(GameRewardType::Trigger, true);
    // The levels run from high to low, so each step must lock powers again and not merely leave
    // them open. Going from 25 to 24 takes away power 1, and from 8 to 7 power 4.
    const std::pair<int, std::vector<int>> cases[] = {
        {51, {1, 2, 3, 4, 5, 6}}, {25, {1, 2, 3, 4, 6}}, {24, {2, 3, 4, 6}}, {8, {3, 4}}, {7, {3}}};
    for (const auto& [level, expected] : cases) {
        profile().LastUnlockedLevel = level;
        game.Update_Power_Status();
        std::vector<int> unlocked;
        // Collects the ids in table order, so the expected lists must follow that order too.
        for (const PowerInfo& power : powerTable) {
            if (game.getPowerStatus(power.type)) unlocked.push_back(power.id());
        }
        EXPECT_EQ(unlocked, expected) << level;
    }
}

}  // namespace
}  // namespace puffmere
