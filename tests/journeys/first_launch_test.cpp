// A new player's first minutes, on the game's own levels and by touch alone.
#include <regex>

#include "core/data_encryptor.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "level/level_pack.h"
#include "support/drive.h"

namespace puffmere {
namespace {

const std::string play = "tap btn-play\nwait 3\n";
const std::string playToTheEnd = "settle\nautoplay\nsettle\n";
// Long enough for the map's flight and an advert.
const std::string untilBoosterScreen = "wait 14\n";

// Level 2 as a changed level from the cloud, with goals that nobody can meet.
std::filesystem::path downloadHopelessLevel(const std::filesystem::path& data) {
    std::string text = LoadNormalLevel("Level-2").value();
    text = std::regex_replace(text, std::regex("<NoOfMoves>[0-9]+"), "<NoOfMoves>3");
    text = std::regex_replace(text, std::regex("<Counts>[0-9]+"), "<Counts>999");
    const auto file = data / DataEncryptor::GetEncryptedString("Level-2.xml");
    EXPECT_TRUE(replaceFile(file, DataEncryptor::Encrypt(text)));
    return file;
}

// Runs the game once, and gives the answers to the script's "state" lines.
std::vector<Json> launch(const TemporaryFolder& data, const std::string& script) {
    std::vector<Json> answers = driveProgram(data.path(), "wait 4\n" + script);
    std::erase_if(answers, [](const Json& answer) { return !answer.contains("screens"); });
    return answers;
}

TEST(FirstLaunch, LeadsThroughAWinALossAndARetryAndSurvivesARestart) {
    const TemporaryFolder data;
    const auto hopeless = downloadHopelessLevel(data.path());

    const std::string winLevel1 =
        "tap btn-agree\nwait 3\n" + play + playToTheEnd + "tap btn-next\n" + untilBoosterScreen;
    const std::string loseLevel2 = play + playToTheEnd + "tap btn-close\nwait 3\n";
    const std::string retry = "tap btn-retry\n" + untilBoosterScreen + play + "settle\n";
    const std::vector<Json> first = launch(data, winLevel1 + "state\n" + loseLevel2 + "state\n" + retry + "state");
    ASSERT_EQ(first.size(), 3u);
    const Json &onMap = first[0], &lost = first[1], &retrying = first[2];
    EXPECT_EQ(onMap["screens"].back(), "EpisodeScreen");
    EXPECT_EQ(onMap["popups"], Json::array({"Loading_indicator_boost"}));
    EXPECT_EQ(onMap["lives"], 5);
    EXPECT_EQ(lost["screens"].back(), "LevelFailed");
    EXPECT_EQ(retrying["screens"], Json({"MainScreen", "EpisodeScreen", "GamePlay"}));
    EXPECT_EQ(retrying["unlocked"], 2);
    EXPECT_EQ(retrying["lives"], 3);

    std::filesystem::remove(hopeless);
    const std::string winLevel2 = "tap btn-play\nwait 6\ntap Level-2\nwait 2\n" + play + playToTheEnd;
    // Every second launch invites a player who is not logged in to connect.
    const std::vector<Json> second =
        launch(data, "state\ntap btn-close\nwait 1\n" + winLevel2 + "tap btn-next\n" + untilBoosterScreen + "state");
    ASSERT_EQ(second.size(), 2u);
    const Json &restarted = second[0], &won = second[1];
    EXPECT_EQ(restarted["popups"], Json::array({"p_FB_Login"}));
    for (const char* kept : {"unlocked", "lives", "coins", "powers"})
        EXPECT_EQ(restarted[kept], retrying[kept]) << kept;
    EXPECT_EQ(won["popups"], Json::array({"Loading_indicator_boost"}));
    EXPECT_EQ(won["unlocked"], 3);
    EXPECT_EQ(won["lives"], 3) << "a win gives its life back";
}

}  // namespace
}  // namespace puffmere
