// The embedded cloud's own folder at fault: its tables damaged, or the folder taking nothing more. The game goes on
// with what the device holds, says why in its log, and mends what it can.
#include <fstream>
#include <random>

#include "engine/core/paths.h"
#include "locale/locale_manager.h"
#include "support/drive.h"
#include "support/folders.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

fs::path cloudBeside(const fs::path& data) { return data.parent_path() / (data.filename().string() + "-cloud"); }

// 8 KB of noise over the tables, as a failing disk or a stray write would leave them: over the start, which the
// opening itself reads, or over pages in the middle, which only a request that reads them would meet. Either way one
// launch finds it, sets the file aside, fills new tables from the device and tells the player once.
TEST(CloudFolderFaults, DamagedTablesAreSetAsideSeededAnewAndFilledAgainFromTheDeviceInOneLaunch) {
    const TemporaryFolder played;
    const fs::path playedData = played.path() / "data";
    driveProgram(playedData, "progress 50\nwait 20\n");
    ASSERT_GT(fs::file_size(cloudBeside(playedData) / "tables.sqlite"), 65536u + 8192u);

    for (const std::streamoff offset : {0, 16384, 65536}) {
        const TemporaryFolder copy;
        const fs::path data = copy.path() / "data", tables = cloudBeside(data) / "tables.sqlite";
        fs::copy(playedData, data, fs::copy_options::recursive);
        fs::copy(cloudBeside(playedData), cloudBeside(data), fs::copy_options::recursive);
        {
            std::mt19937 noise(7);
            std::string bytes(8192, '\0');
            for (char& byte : bytes) byte = static_cast<char>(noise());
            std::fstream file(tables, std::ios::in | std::ios::out | std::ios::binary);
            ASSERT_TRUE(file);
            file.seekp(offset);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }

        const auto answers = driveProgram(
            data, "wait 4\nui\ntap btn-ok\nwait 20\nui\ncloud rows pf_userprofile\ncloud rows pf_leveldata\n");
        ASSERT_EQ(answers.size(), 7u) << offset;
        const std::string told = GetLocaleString("txt_cloudSetUpAgain");
        EXPECT_THAT(shownTexts(answers[1]), HasSubstr(told)) << offset;
        EXPECT_THAT(shownTexts(answers[4]), Not(HasSubstr(told))) << offset << ": once";
        ASSERT_EQ(answers[5]["rows"].size(), 1u) << offset << ": " << answers[5].dump();
        EXPECT_EQ(answers[5]["rows"][0]["LastUnlockedLevel"], 50) << offset;
        EXPECT_EQ(answers[6]["rows"].size(), 49u) << offset << ": a row for each level won";
        EXPECT_TRUE(fs::exists(tables.string() + ".damaged")) << offset << ": kept for whoever looks into it";
    }
}

// Damage that a request meets while the game runs costs that request alone: the sync that it belonged to runs again on
// the new tables, so that the same launch puts the player's rows back.
TEST(CloudFolderFaults, DamageThatARequestMeetsIsMadeGoodInTheSameLaunch) {
    const TemporaryFolder data;
    driveProgram(data.path(), "progress 50\nwait 20\n");
    const auto answers = driveProgram(data.path(),
                                      "cloud damage GetItem pf_userprofile\nwait 4\nui\ntap btn-ok\nwait "
                                      "20\nui\ncloud rows pf_userprofile\ncloud rows pf_leveldata\n");
    ASSERT_EQ(answers.size(), 8u);
    const std::string told = GetLocaleString("txt_cloudSetUpAgain");
    EXPECT_THAT(shownTexts(answers[2]), HasSubstr(told));
    EXPECT_THAT(shownTexts(answers[5]), Not(HasSubstr(told))) << "once";
    ASSERT_EQ(answers[6]["rows"].size(), 1u) << answers[6].dump();
    EXPECT_EQ(answers[6]["rows"][0]["LastUnlockedLevel"], 50);
    EXPECT_EQ(answers[7]["rows"].size(), 49u) << "a row for each level won";
    EXPECT_TRUE(fs::exists(cloudBeside(data.path()) / "tables.sqlite.damaged"));
}

bool privateMountsWork() { return std::system("unshare -rm true 2>/dev/null") == 0; }

// The cloud folder mounted read-only, for real, in a namespace of the test's own.
TEST(CloudFolderFaults, AReadOnlyFolderIsLoggedWithItsCauseAndToldToThePlayerOnce) {
    if (!privateMountsWork()) GTEST_SKIP() << "this machine gives no private mounts";
    const TemporaryFolder data, scratch;
    driveProgram(data.path(), "progress 20\nwait 10\n");
    const fs::path cloud = cloudBeside(data.path());
    std::ofstream(scratch.path() / "script") << "wait 4\nui\ntap btn-ok\nwait 10\nui\nstate\n";
    const std::string command = fmt::format(
        "CLOUD='{}' unshare -rm sh -c 'mount --bind \"$CLOUD\" \"$CLOUD\" && mount -o remount,bind,ro \"$CLOUD\" && "
        "exec \"$0\" --data-dir \"$1\" < \"$2/script\" > \"$2/answers\" 2> \"$2/log\"' '{}' '{}' '{}'",
        cloud.string(), (programFolder() / "puffmere-drive").string(), data.path().string(), scratch.path().string());
    ASSERT_EQ(std::system(command.c_str()), 0) << bytesOnDisk(scratch.path() / "log");

    std::vector<Json> answers;
    std::ifstream lines(scratch.path() / "answers");
    for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_THAT(shownTexts(answers[1]), HasSubstr(cloud.string())) << "the player learns which folder stops the cloud";
    EXPECT_THAT(shownTexts(answers[4]), Not(HasSubstr(cloud.string()))) << "and only once";
    EXPECT_EQ(answers[5]["unlocked"], 20) << "the device's own progress goes on";
    EXPECT_THAT(bytesOnDisk(scratch.path() / "log"),
                HasSubstr("the cloud failed at GetItem pf_userprofile: unable to open"));
}

}  // namespace
}  // namespace puffmere
