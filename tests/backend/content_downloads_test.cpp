/*
 * The tests run the game against an embedded cloud and check how it takes in downloaded episodes
 * and changed levels. A typical test boots a player at a chosen level, puts objects in a bucket or
 * announces a level total, starts a check, and lets the game run until a state is reached or a
 * time is up. The outcome is then read from the game's globals, the preferences, the stored files
 * and the cloud's request log. Uploads have to come before the check that should find them, and
 * files are looked up under their encrypted names.
 */
#include "backend/content_downloads.h"
#include "engine/storage/safe_file.h"

#include <pugixml.hpp>

#include "backend/update_manager.h"
#include "board/game_play.h"
#include "core/data_encryptor.h"
#include "core/level_track.h"
#include "core/market.h"
#include "core/profile.h"
#include "core/xml_parser.h"
#include "engine/core/paths.h"
#include "engine/core/version.h"
#include "engine/storage/preferences.h"
#include "level/level_pack.h"
#include "platform/embedded_cloud.h"
#include "platform/object_store.h"
#include "save/game_data_manager.h"
#include "support/game.h"

namespace puffmere {
namespace {

constexpr std::string_view episodes = "pf-runtime-episodes";

// Waits until the cloud has answered, so a check started after this call finds the object. An
// existing key is replaced, which lets a test damage a seeded file and mend it later.
void upload(std::string_view bucket, std::string key, std::string text) {
    std::optional<PutObjectResult> stored;
    objectStore().putObject(std::string(bucket), std::move(key), std::move(text),
                            [&](PutObjectResult result) { stored = std::move(result); });
    ASSERT_TRUE(runUntil([&] { return stored.has_value(); }, 5));
    ASSERT_TRUE(stored->ok()) << stored->error.message;
}

// The text of a level the game ships with, used as content that is sure to be playable. Different
// numbers give documents that can be told apart once stored.
std::string levelDocument(int builtIn) { return LoadNormalLevel(fmt::format("Level-{}", builtIn)).value(); }

// Writes the row for the running app version and the current market. The doubled braces are fmt's
// way to print a single one.
void announce(int totalLevels) {
    drive(fmt::format(R"(cloud put pf_episodeupdate {{"AppVersion": "{}", "Platform": "{}", "TotalLevels": {}}})",
                      engine::appVersion(), market().CurrentMarketPlace, totalLevels));
}

// Returns only once the profile has its UniqueId, so no test starts its checks before the player
// is known.
void playerAt(int reached) {
    bootOnAFreshCloud(Consent::Given);
    drive(fmt::format("progress {}", reached));
    ASSERT_TRUE(runUntil([] { return !profile().UniqueId.empty(); }, 10));
}

// True if a document that parses is stored under this name. It doesn't tell which version it is;
// storedText serves for that.
bool storedAtTheTop(std::string_view name) {
    return XMLParser::ParseXML(DataEncryptor::GetEncryptedString(name), FileLocation::PersistantResource, true) !=
           nullptr;
}

TEST(RuntimeEpisodes, AnAnnouncedEpisodeArrivesGrowsTheGameAndStaysAfterARestartOffline) {
    // An episode has 15 levels, so 289 episodes end at 4335 and the last one starts at 4321. At
    // 4320 the player is one level short of it, and the announcement must not lead to a download
    // yet.
    playerAt(4320);
    // The cloud is seeded with episode 290, and the operator announces it.
    EXPECT_EQ(drive("cloud objects pf-runtime-episodes pf-episode-290-xmls/")["objects"].size(), 17u);
    announce(4350);
    CheckForUnlockedLevelAndEpsiodeSync();
    drive("wait 2");
    EXPECT_EQ(levelWorld().TotalEpisodes, 289) << "not asked for before the last episode";

    drive("progress 4321");
    CheckForUnlockedLevelAndEpsiodeSync();
    ASSERT_TRUE(runUntil([] { return levelWorld().TotalEpisodes == 290; }, 20));
    EXPECT_EQ(levelWorld().TOTAL_LEVELS, 4350);
    EXPECT_EQ(levelWorld().RuntimeEpisodes, 1);
    const UpdateManager& updates = UpdateManager::Instance();
    EXPECT_TRUE(updates.isReviewLevel(4345));
    ASSERT_FALSE(updates.LevelHintDetails.empty());
    EXPECT_EQ(updates.LevelHintDetails.front().HintId, 2);
    EXPECT_EQ(gameData().stars.CalculateRatings(4336, 1), 1);
    // The two scores lie far apart, 1 and ten million, so the check doesn't depend on the exact
    // thresholds of level 4336.
    EXPECT_EQ(gameData().stars.CalculateRatings(4336, 10'000'000), 3) << "the downloaded star table counts";
    EXPECT_TRUE(episodeFileExists("Level-4350.xml"));

    // Another announced episode that is not there yet is asked for, and its empty listing changes nothing.
    announce(4365);
    // 4365 is 291 times 15, a whole further episode, so the total alone gives no reason to hold
    // the request back.
    CheckForUnlockedLevelAndEpsiodeSync();
    drive("wait 2");
    EXPECT_EQ(levelWorld().TotalEpisodes, 290);
    EXPECT_FALSE(UpdateManager::Instance().downloadingXML) << "an empty download ends, so a later check asks again";

    // The next launch builds the episode from the stored files, with no network.
    const std::vector<Json> answers =
        driveProgram(engine::dataFolder(), "online off\nlevel 4340\nboard",
                     fmt::format("--cloud-dir {}", (engine::dataFolder() / "cloud").string()));
    // Level 4340 belongs to episode 290, which covers 4336 to 4350, so it can be played only if
    // the stored episode was taken up at launch. The last answer is the one to "board".
    EXPECT_EQ(answers.back()["outcome"], "playing") << answers.back().dump();
}

// The table is asked once while its answer is out; an announcement short of a whole new episode asks for no files,
// and one of no levels, or of fewer than were announced before, leaves the stored total.
TEST(RuntimeEpisodes, OnlyAWholeAnnouncedEpisodeIsAskedForAndTheTotalNeverFalls) {
    // At 4321 the player is already in the last episode, so only the announced total decides
    // whether files are asked for.
    playerAt(4321);
    const IntPref announced{"LevelUpdateForVersion_" + std::string(engine::appVersion())};
    announce(4340);
    // Reading the request log also empties it. This read drops what the start-up sent, so the
    // counts below cover the two checks alone.
    drive("wait 3\ncloud requests");
    // Nothing runs between the two calls, so the second one comes while the first is still
    // unanswered and must not send a request of its own.
    CheckForUnlockedLevelAndEpsiodeSync();
    CheckForUnlockedLevelAndEpsiodeSync();
    drive("wait 2");
    const std::vector<std::string> sent = drive("cloud requests")["requests"];
    const auto count = [&](std::string_view kind) {
        return std::ranges::count_if(sent, [&](const std::string& each) { return each.starts_with(kind); });
    };
    EXPECT_EQ(count("GetItem pf_episodeupdate"), 1) << testing::PrintToString(sent);
    // 4340 is only 5 levels past 4335, less than the 15 of an episode, so neither a listing nor a
    // file may be requested.
    EXPECT_EQ(count("ListObjectsV2 pf-runtime") + count("GetObject pf-runtime"), 0) << testing::PrintToString(sent);
    EXPECT_EQ(announced.get(), 4340);

    // 4336 is more than the 4335 levels of the game but less than the stored 4340, so it shows
    // that the comparison is with the stored total.
    for (const int levels : {0, -15, 4336}) UpdateManager::Instance().CheckForNewEpisode(levels);
    EXPECT_EQ(announced.get(), 4340);
    EXPECT_EQ(levelWorld().TotalEpisodes, 289);

    // Once answered, a later check in the same run asks again.
    CheckForUnlockedLevelAndEpsiodeSync();
    drive("wait 2");
    EXPECT_EQ(
        std::ranges::count_if(drive("cloud requests")["requests"].get<std::vector<std::string>>(),
                              [](const std::string& each) { return each.starts_with("GetItem pf_episodeupdate"); }),
        1);
}

TEST(RuntimeEpisodes, ADamagedFileIsRefusedAndTheGamePlaysOnWithoutTheEpisode) {
    playerAt(4321);
    // Both uploads replace seeded files of the episode. The first text breaks off with its
    // elements open, so it fails in the parser; the second gets through the parser and has to be
    // refused for its content.
    upload(episodes, "pf-episode-290-xmls/Level-4340.xml", "<Level><Block>");
    upload(episodes, "pf-episode-290-xmls/Level-4341.xml", "<Level><Nothing/></Level>");
    announce(4350);
    CheckForUnlockedLevelAndEpsiodeSync();
    drive("wait 3");
    // The episode counts only when it is complete. Good files such as Level-4339 stay on the
    // device meanwhile, which spares a second download.
    EXPECT_EQ(levelWorld().TotalEpisodes, 289);
    EXPECT_FALSE(episodeFileExists("Level-4340.xml"));
    EXPECT_FALSE(episodeFileExists("Level-4341.xml")) << "parses as XML, but is no level";
    EXPECT_TRUE(episodeFileExists("Level-4339.xml"));
    EXPECT_FALSE(UpdateManager::Instance().downloadingXML);
    EXPECT_EQ(drive("level 4321\nboard")["outcome"], "playing");

    // Mended in the cloud, the missing files alone are fetched at the next check.
    upload(episodes, "pf-episode-290-xmls/Level-4340.xml", levelDocument(4325));
    upload(episodes, "pf-episode-290-xmls/Level-4341.xml", levelDocument(4326));
    drive("close");
    // Empties the request log, so the count below covers the next check alone.
    drive("cloud requests");
    CheckForUnlockedLevelAndEpsiodeSync();
    ASSERT_TRUE(runUntil([] { return levelWorld().TotalEpisodes == 290; }, 20));
    const std::vector<std::string> sent = drive("cloud requests")["requests"];
    // Two requests, for 4340 and 4341: what the first attempt stored is not fetched again.
    EXPECT_EQ(std::ranges::count_if(sent, [](const std::string& each) { return each.starts_with("GetObject"); }), 2)
        << testing::PrintToString(sent);
}

TEST(ChangedLevels, TheHighestNewerVersionOfAnUnpassedLevelReplacesItsDocument) {
    playerAt(13);
    // Versions up to 2 now count as handled, which rules out Level-14 below. Level-12 is in a
    // newer version but lies behind the player's level 13.
    engine::IntPref{"LastXmlVersion"}.set(2);
    const std::string bucket(contentBuckets().changedLevels);
    upload(bucket, "Version-2/Level-14.xml", levelDocument(20));
    upload(bucket, "Version-3/Level-12.xml", levelDocument(21));
    upload(bucket, "Version-4/Level-15_SPL.xml", levelDocument(22));
    // As text, "Version-10" sorts before "Version-4", so the versions have to be compared as
    // numbers for 23 to win over 22.
    upload(bucket, "Version-10/Level-15_SPL.xml", levelDocument(23));
    // A file that is no level must not keep the version from moving on to 10.
    upload(bucket, "Version-10/notes.txt", "not a level");
    // Despite its name, this call starts the check for changed levels.
    CheckIfDirectoryExists();
    ASSERT_TRUE(runUntil([] { return engine::IntPref{"LastXmlVersion"}.get() == 10; }, 10));
    EXPECT_FALSE(storedAtTheTop("Level-12.xml")) << "a passed level is left as it is";
    EXPECT_FALSE(storedAtTheTop("Level-14.xml")) << "a version already handled";
    const XmlDocument stored = XMLParser::ParseXML(DataEncryptor::GetEncryptedString("Level-15_SPL.xml"),
                                                   FileLocation::PersistantResource, true);
    ASSERT_TRUE(stored);
    // Both sides go through the parser and toText, so differences in layout between the stored and
    // the built-in text don't count.
    EXPECT_EQ(XMLParser::toText(*stored), XMLParser::toText(*XMLParser::parseText(levelDocument(23))))
        << "version 10 wins over version 4, though it is listed first";

    // A file that fails leaves the version where it was, so the next check fetches it again.
    upload(bucket, "Version-11/Level-20.xml", "<Level>");
    CheckIfDirectoryExists();
    drive("wait 1");
    EXPECT_EQ(engine::IntPref{"LastXmlVersion"}.get(), 10);
    EXPECT_FALSE(storedAtTheTop("Level-20.xml"));
}

// Well-formed at any depth: 2 gives <Level><a><a></a></a></Level>. A refusal is therefore never
// due to a syntax error.
std::string nestedDocument(int depth) {
    std::string text = "<Level>";
    for (int at = 0; at < depth; ++at) text += "<a>";
    for (int at = 0; at < depth; ++at) text += "</a>";
    return text + "</Level>";
}

// What the game keeps in its data folder, the cloud's own folder aside.
std::uintmax_t dataFolderBytes() {
    // Writes may still be pending, and their bytes would be missing from the sum.
    engine::finishWrites();
    std::uintmax_t bytes = 0;
    const std::filesystem::path cloud = engine::dataFolder() / "cloud";
    for (auto at = std::filesystem::recursive_directory_iterator(engine::dataFolder());
         at != std::filesystem::recursive_directory_iterator(); ++at) {
        if (at->path() == cloud) {
            // Without this the iterator would still step into the cloud folder, since continue
            // skips only the entry itself.
            at.disable_recursion_pending();
            continue;
        }
        if (at->is_regular_file()) bytes += at->file_size();
    }
    return bytes;
}

// Empty if nothing readable is stored, so a missing document and a changed one can be told apart.
std::optional<std::string> storedText(std::string_view name) {
    const XmlDocument stored =
        XMLParser::ParseXML(DataEncryptor::GetEncryptedString(name), FileLocation::PersistantResource, true);
    if (!stored) return std::nullopt;
    return std::optional<std::string>(XMLParser::toText(*stored));
}

TEST(ChangedLevels, AFileTooDeepOrUnplayableIsNotKeptAndTheLevelPlaysItsLastGoodDocument) {
    playerAt(5);
    drive("wait 2");
    const std::string bucket(contentBuckets().changedLevels);
    upload(bucket, "Version-1/Level-5.xml", levelDocument(20));
    CheckIfDirectoryExists();
    ASSERT_TRUE(runUntil([] { return engine::IntPref{"LastXmlVersion"}.get() == 1; }, 10));
    const std::optional<std::string> good = storedText("Level-5.xml");
    ASSERT_TRUE(good);

    // Measured after the good document is on the disk, so only what the refused files leave behind
    // adds to it.
    const std::uintmax_t before = dataFolderBytes();
    upload(bucket, "Version-2/Level-5.xml", nestedDocument(20'000));
    upload(bucket, "Version-2/Level-7.xml", "<Level><Nothing/></Level>");
    // This bucket has no version folders; the file is asked for by level number through
    // DownloadPayingUserLevelXML.
    upload(contentBuckets().payingLevels, "Level-8.xml", nestedDocument(20'000));
    CheckIfDirectoryExists();
    DownloadPayingUserLevelXML("8");
    drive("wait 2");
    EXPECT_EQ(engine::IntPref{"LastXmlVersion"}.get(), 1) << "asked for again at the next check";
    // Each nested document is 20,000 times 7 characters plus 15, or 140,015 bytes. One kept as it
    // is would go far beyond the margin of 4096, which leaves room for small writes.
    EXPECT_LT(dataFolderBytes(), before + 4096);
    EXPECT_TRUE(storedText("Level-5.xml") == good) << "the last good document is kept";
    EXPECT_FALSE(storedText("Level-7.xml"));
    EXPECT_FALSE(storedText("Level-8.xml"));
    EXPECT_EQ(drive("level 5\nboard")["outcome"], "playing");
    EXPECT_EQ(GamePlay::LevelType, "Server_Regular");
    drive("close");

    // Mended in the cloud, both are fetched at the next check.
    upload(bucket, "Version-2/Level-5.xml", levelDocument(21));
    upload(bucket, "Version-2/Level-7.xml", levelDocument(22));
    CheckIfDirectoryExists();
    ASSERT_TRUE(runUntil([] { return engine::IntPref{"LastXmlVersion"}.get() == 2; }, 10));
    EXPECT_EQ(storedText("Level-5.xml"), XMLParser::toText(*XMLParser::parseText(levelDocument(21))));
    EXPECT_TRUE(storedText("Level-7.xml"));
}

// A changed level that the disk refuses to keep is asked for again at the next check, though the writer learns of the
// refusal only after the level was handed over.
TEST(ChangedLevels, ALevelThatTheDiskRefusesIsAskedForAgain) {
    playerAt(5);
    drive("wait 2");
    const std::string bucket(contentBuckets().changedLevels);
    upload(bucket, "Version-1/Level-5.xml", levelDocument(20));
    // The writer uses the stored name with ".new" added, so a folder in that place makes the write
    // fail.
    const std::filesystem::path obstacle =
        engine::dataFolder() / (DataEncryptor::GetEncryptedString("Level-5.xml") + ".new");
    ASSERT_TRUE(std::filesystem::create_directory(obstacle));
    CheckIfDirectoryExists();
    // The refused write shows up as an answer that is not ok, which is what this step expects.
    EXPECT_FALSE(driver::run("wait 3")["ok"]) << "the disk refused the level";
    EXPECT_EQ(engine::IntPref{"LastXmlVersion"}.get(), 0) << "the level is not on the disk";

    std::filesystem::remove(obstacle);
    CheckIfDirectoryExists();
    EXPECT_TRUE(runUntil([] { return engine::IntPref{"LastXmlVersion"}.get() == 1; }, 10));
}

TEST(ChangedLevels, TheFilesOfOneCheckAreAskedForTogether) {
    playerAt(5);
    // The start-up's own check has looked at the empty bucket.
    drive("wait 2");
    ASSERT_EQ(engine::IntPref{"LastXmlVersion"}.get(), 0);
    const std::string bucket(contentBuckets().changedLevels);
    for (int level = 10; level < 16; ++level)
        upload(bucket, fmt::format("Version-1/Level-{}.xml", level), levelDocument(level));
    // Each answer takes half a second: one after another, the six files would need three.
    drive("cloud delay 0.5");
    CheckIfDirectoryExists();
    EXPECT_TRUE(runUntil([] { return engine::IntPref{"LastXmlVersion"}.get() == 1; }, 2.5));
    drive("cloud delay 0");
    // The version number alone wouldn't show that each of the six files was stored.
    for (int level = 10; level < 16; ++level) EXPECT_TRUE(storedAtTheTop(fmt::format("Level-{}.xml", level)));
}

// The number ends at the underscore, so "Level-95_1.xml" gives 95. Prefix and extension may be
// absent, and a name without a number gives 0.
TEST(ChangedLevels, LevelNumbersComeFromTheFileNames) {
    for (const auto& [name, level] : std::initializer_list<std::pair<std::string_view, int>>{
             {"Level-95_1.xml", 95}, {"Level-120_SPL.xml", 120}, {"Level-7.xml", 7}, {"95_1", 95}, {"readme", 0}})
        EXPECT_EQ(levelOfFileName(name), level) << name;
}

}  // namespace
}  // namespace puffmere
