// A saved file that the disk refuses, as an unwritable file would be: it reads as it was last saved, what is saved
// after it waits for it, what waits for the disk hears of it, and the player is told; a kill at any moment loses
// nothing that was answered as saved, and once the disk takes writes again all of it lands.

#include "core/data_encryptor.h"
#include "engine/core/paths.h"
#include "engine/storage/disk_files.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "platform/embedded_cloud.h"
#include "platform/forwarding_tables.h"
#include "support/drive.h"
#include "support/folders.h"
#include "support/kills.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// A folder standing where the writer puts the file's new bytes before it renames them over the file: the disk refuses
// the file whoever runs the test, and takes the rest of the folder.
class Refusal {
public:
    Refusal(const fs::path& folder, std::string_view file) : obstacle_(folder / (std::string(file) + ".new")) {
        fs::create_directory(obstacle_);
    }
    Refusal(const Refusal&) = delete;
    ~Refusal() { mend(); }
    void mend() { fs::remove(obstacle_); }

private:
    fs::path obstacle_;
};

// A field of GameData.dat, or an attribute of a level's record in LevelData.dat, as a `saved` answer shows the file.
std::string shownValue(const Json& saved, std::string_view element, std::string_view attribute, int id = 0) {
    for (const Json& child : saved["document"]["children"]) {
        if (child["name"] != element) continue;
        if (id != 0 && child["attributes"].value("id", "") != std::to_string(id)) continue;
        return child["attributes"].value(std::string(attribute), "");
    }
    return "";
}
std::string coins(const Json& saved) { return shownValue(saved, "Coin", "value"); }
std::string levelOneScore(const Json& saved) { return shownValue(saved, "level", "score", 1); }

std::string onTheDisk(const fs::path& file) { return DataEncryptor::Decrypt(bytesOnDisk(file)).value_or(""); }

TEST(RefusedSave, ReadsAsItWasLastSavedAlsoInTheNextRun) {
    const TemporaryFolder data;
    driveProgram(data.path(), "saved GameData.dat\n");
    Refusal refusal(data.path(), "GameData.dat");
    const std::vector<Json> answers = driveProgram(data.path(), "coins 777\nwait 1\nsaved GameData.dat\n", "", 1);
    EXPECT_FALSE(answers.at(0)["ok"]) << "the command that saved it hears that the disk refused it";
    EXPECT_THAT(answers.at(0).value("error", ""), HasSubstr("the disk refused"));
    EXPECT_EQ(coins(answers.at(2)), "777") << answers.at(2).dump().substr(0, 600);
    EXPECT_THAT(onTheDisk(data.path() / "GameData.dat"), HasSubstr(R"(<Coin value="15")")) << "the disk refused it";
    EXPECT_EQ(coins(driveProgram(data.path(), "saved GameData.dat\n", "", 1).at(0)), "777")
        << "killed or quit, it waits";

    refusal.mend();
    driveProgram(data.path(), "wait 1\n");
    EXPECT_THAT(onTheDisk(data.path() / "GameData.dat"), HasSubstr(R"(<Coin value="777")"));
    EXPECT_THAT(onTheDisk(data.path() / "GameData.dat.copy"), HasSubstr(R"(<Coin value="777")"));
    EXPECT_FALSE(fs::exists(data.path() / "unfinished-save"));
}

// A level won after the coins that the disk refused lands only with them: wherever a kill falls, the next start
// finds both or neither, and once the disk takes writes again both are there.
TEST(RefusedSave, WhatIsSavedAfterItLandsOnlyWithIt) {
    drive("saved GameData.dat");
    finishWrites();
    const std::string levelsBefore = onTheDisk(dataFolder() / "LevelData.dat");
    DiskCopies states;
    Refusal refusal(dataFolder(), "GameData.dat");
    for (const char* saves : {"coins 777", "record 1 3 5000"}) EXPECT_FALSE(driver::run(saves)["ok"]) << saves;
    finishWrites();
    checkWrites();
    EXPECT_EQ(onTheDisk(dataFolder() / "LevelData.dat"), levelsBefore) << "landed before the coins saved before it";
    EXPECT_EQ(levelOneScore(drive("saved LevelData.dat")), "5000");
    EXPECT_TRUE(waitsToBeSaved(dataFolder() / "LevelData.dat"));

    // Tried again on its own, with no save that would take it along.
    refusal.mend();
    runFrames(31 * Time::framesPerSecond);
    finishWrites();
    states.stop();
    EXPECT_THAT(onTheDisk(dataFolder() / "GameData.dat"), HasSubstr(R"(<Coin value="777")"));
    EXPECT_THAT(onTheDisk(dataFolder() / "LevelData.dat.copy"), HasSubstr(R"(score="5000")"));

    ASSERT_FALSE(states.folders().empty());
    for (const fs::path& state : states.folders()) {
        // Killed there, and started again once the disk takes writes again.
        fs::remove(state / "GameData.dat.new");
        const std::vector<Json> found = driveProgram(state, "saved GameData.dat\nsaved LevelData.dat\n");
        const bool paid = coins(found.at(0)) == "777", won = levelOneScore(found.at(1)) == "5000";
        EXPECT_TRUE(paid || !won) << state.filename() << ": the win without the coins saved before it";
    }
}

// A refused file that nothing saves again is tried again as the frames go by, until the disk takes it.
TEST(RefusedSave, IsTriedAgainUntilTheDiskTakesIt) {
    preferences();  // which checks the writer each frame
    const fs::path file = dataFolder() / "progress";
    Refusal refusal(dataFolder(), "progress");
    ASSERT_TRUE(replaceKeptFile(file, "won"));
    finishWrites();
    runFrames(31 * Time::framesPerSecond);
    finishWrites();
    ASSERT_TRUE(waitsToBeSaved(file));
    refusal.mend();
    runFrames(31 * Time::framesPerSecond);
    finishWrites();
    EXPECT_FALSE(waitsToBeSaved(file));
    EXPECT_EQ(readDisk(file), "won");
    EXPECT_EQ(readDisk(copyOf(file)), "won");
}

// A refused file that is with the writer again waits to be saved until the writer is done with it, however slow the
// writer is to refuse it again: a tool that reports what the disk took asks this once the writer has answered.
TEST(RefusedSave, WaitsToBeSavedWhileTheWriterTriesItAgain) {
    const fs::path file = dataFolder() / "progress";
    Refusal refusal(dataFolder(), "progress");
    ASSERT_TRUE(replaceFile(file, "won"));
    finishWrites();
    ASSERT_TRUE(waitsToBeSaved(file));
    std::optional<ThreadsLagged> slow(std::in_place, std::chrono::milliseconds(50));
    saveUnsaved();
    EXPECT_TRUE(waitsToBeSaved(file)) << "handed to the writer again, and not written yet";
    finishWrites();
    EXPECT_TRUE(waitsToBeSaved(file)) << "refused again";
    refusal.mend();
    saveUnsaved();
    EXPECT_TRUE(waitsToBeSaved(file));
    finishWrites();
    slow.reset();
    EXPECT_FALSE(waitsToBeSaved(file)) << "written";
    EXPECT_EQ(readDisk(file), "won");
}

// What waited only for saves that the disk took hears that they landed, though one handed over after it was refused
// before the frame learnt of either; what waited for the refused one hears that it failed.
TEST(RefusedSave, WhatWaitedOnlyForWhatLandedHearsThatItLanded) {
    const fs::path grant = dataFolder() / "grant", later = dataFolder() / "later";
    std::optional<bool> granted, afterIt;
    ASSERT_TRUE(replaceKeptFile(grant, "25"));
    afterWrites([&](bool written) { granted = written; });
    Refusal refusal(dataFolder(), "later");
    ASSERT_TRUE(replaceKeptFile(later, "won"));
    afterWrites([&](bool written) { afterIt = written; });
    finishWrites();
    checkWrites();
    EXPECT_EQ(granted, true) << "the grant is on the disk";
    EXPECT_EQ(afterIt, false);
    EXPECT_EQ(readDisk(grant), "25");
}

// Counts the reads and changes that reach the cloud, and answers them at once.
class CountedTables : public ForwardingTables {
public:
    using ForwardingTables::ForwardingTables;
    using TableStore::getItem, TableStore::updateItem;
    void getItem(GetItemRequest /*request*/, Reply<GetItemResult> done) override {
        ++reads;
        done({});
    }
    void updateItem(UpdateItemRequest /*request*/, Reply<WriteResult> done) override {
        ++changes;
        done({});
    }
    int reads = 0, changes = 0;
};

// A change that waits for the device's saves, such as a claim, goes only once they are on the disk, and hears that
// they are not; a read, which tells the cloud of nothing, still goes.
TEST(RefusedSave, ACloudRequestThatWaitsForItHearsThatItFailed) {
    auto counted = std::make_unique<CountedTables>(TableStorePort::local());
    CountedTables& cloud = *counted;
    TableStorePort::install(std::move(counted));
    drive("saved GameData.dat");
    finishWrites();
    const auto ask = [] {
        std::optional<CloudError> heard;
        tableStore().updateItem(UpdateItemRequest{.table = "pf_userprofile"},
                                [&](const WriteResult& result) { heard = result.error; });
        finishWrites();
        checkWrites();
        return heard;
    };

    Refusal refusal(dataFolder(), "GameData.dat");
    EXPECT_FALSE(driver::run("coins 777")["ok"]);
    const std::optional<CloudError> heard = ask();
    ASSERT_TRUE(heard.has_value()) << "no answer";
    EXPECT_EQ(heard->fault, CloudFault::Network);
    EXPECT_EQ(cloud.changes, 0) << "the cloud heard of it before the device kept its coins";
    std::optional<CloudError> read;
    tableStore().getItem(GetItemRequest{.table = "pf_userprofile"}, [&](GetItemResult result) { read = result.error; });
    finishWrites();
    checkWrites();
    EXPECT_EQ(cloud.reads, 1);
    EXPECT_EQ(read.value_or(CloudError{CloudFault::Service}).fault, CloudFault::None);

    refusal.mend();
    ASSERT_TRUE(saveUnsaved());
    EXPECT_EQ(ask().value_or(CloudError{CloudFault::Service}).fault, CloudFault::None);
    EXPECT_EQ(cloud.changes, 1);
    TableStorePort::install(nullptr);
}

// The player hears that progress cannot be kept, in the run that met the refusal and in the next while it lasts, and
// no more once the disk has taken it.
TEST(RefusedSave, ThePlayerIsToldUntilTheDiskTakesIt) {
    const TemporaryFolder data;
    driveProgram(data.path(), "wait 1\n");
    // The notice names the folder, as nothing else on the screen does.
    const auto told = [&](const Json& ui) { return shownTexts(ui).find(data.path().string()) != std::string::npos; };
    Refusal refusal(data.path(), "GameData.dat");
    EXPECT_TRUE(told(driveProgram(data.path(), "coins 777\nwait 2\nui\n", "", 1).at(2)));
    EXPECT_TRUE(told(driveProgram(data.path(), "wait 2\nui\n", "", 1).at(1))) << "the next run, where it still waits";
    refusal.mend();
    EXPECT_FALSE(told(driveProgram(data.path(), "wait 2\nui\n").at(1)));
}

}  // namespace
}  // namespace puffmere
