// A data folder that takes nothing more, for real: mounted read-only, or on a file system that is full. The mounts
// are made in a namespace of the test's own, so that nothing outside it sees them.
#include <sys/wait.h>

#include <fstream>

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "support/drive.h"
#include "support/folders.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

bool privateMountsWork() { return std::system("unshare -rm true 2>/dev/null") == 0; }

// The saved files and the preference file, by name.
std::map<std::string, std::optional<std::string>> savedFilesIn(const fs::path& folder) {
    std::map<std::string, std::optional<std::string>> files;
    for (const char* name : {"LevelData.dat", "GameData.dat", "FacebookData.dat", "PurchaseDetails.dat",
                             "SpecialModeLevels.dat", "EventLevels.dat", "SpotAdData.xml", "preferences.xml"})
        files[name] = readFile(folder / name);
    return files;
}

struct Unwritable {
    const char* name;
    // Makes $PLACE a copy of $DATA that takes nothing more; $FREE is what makes room again, if anything can.
    const char* setUp;
    const char* free;
};

const Unwritable kinds[] = {
    {"read-only", R"(cp -a "$DATA"/. "$PLACE" && mount --bind "$PLACE" "$PLACE" && mount -o remount,bind,ro "$PLACE")",
     "true"},
    {"full",
     R"(mount -t tmpfs -o size=4m tmpfs "$PLACE" && cp -a "$DATA"/. "$PLACE" &&
        { head -c 100000000 /dev/zero > "$PLACE/filler" 2>/dev/null; true; })",
     R"(rm "$PLACE/filler")"},
};

// Plays a level on the unwritable folder, makes room once the level is won if it can, and goes on to a pause and a
// quit. What the folder then holds is left in $AFTER.
constexpr const char* play = R"sh(
    mkfifo "$SCRIPT.fifo"
    { "$PROGRAM" --data-dir "$PLACE" --now 1773144000 < "$SCRIPT.fifo" > "$ANSWERS" 2> "$LOG"; echo $? > "$STATUS"; } &
    exec 3> "$SCRIPT.fifo"
    cat "$SCRIPT.won" >&3
    until [ -s "$STATUS" ] || [ "$(cat "$ANSWERS" 2>/dev/null | wc -l)" -ge "$(grep -c . "$SCRIPT.won")" ]; do
        sleep 0.05
    done
    eval "$FREE"
    cat "$SCRIPT.after" >&3
    exec 3>&-
    wait
    cp -a "$PLACE"/. "$AFTER")sh";

TEST(UnwritableDataFolder, TellsThePlayerOnceKeepsTheOldFilesAndSavesTheWinWhenRoomReturns) {
    if (!privateMountsWork()) GTEST_SKIP() << "this machine gives no private mounts";
    const TemporaryFolder data;
    driveProgram(data.path(), "progress 5\nwait 3\nstate\n", "--now 1773144000");
    const auto before = savedFilesIn(data.path());

    for (const Unwritable& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const TemporaryFolder scratch;
        const fs::path place = scratch.path() / "data", after = scratch.path() / "after";
        fs::create_directory(place);
        fs::create_directory(after);
        std::ofstream(scratch.path() / "script.won")
            << "wait 3\nstate\nui\ntap btn-ok\nwait 1\nseed 3\nlevel 5\nautoplay\nstate\n";
        std::ofstream(scratch.path() / "script.after") << "wait 3\npause\nresume\nstate\n";
        const std::string command = fmt::format(
            "DATA='{}' PLACE='{}' AFTER='{}' PROGRAM='{}' SCRIPT='{}/script' ANSWERS='{}/answers' LOG='{}/log' "
            "STATUS='{}/status' FREE='{}' unshare -rm sh -c '{} || exit 1\n{}'",
            data.path().string(), place.string(), after.string(), (programFolder() / "puffmere-drive").string(),
            scratch.path().string(), scratch.path().string(), scratch.path().string(), scratch.path().string(),
            kind.free, kind.setUp, play);
        ASSERT_EQ(std::system(command.c_str()), 0);

        const std::string log = bytesOnDisk(scratch.path() / "log");
        // The commands whose saves the disk refused answer so, and the run ends failed for them.
        EXPECT_EQ(bytesOnDisk(scratch.path() / "status"), "1\n") << log;
        std::vector<Json> answers;
        std::ifstream lines(scratch.path() / "answers");
        for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
        ASSERT_EQ(answers.size(), 13u);
        EXPECT_TRUE(std::ranges::any_of(answers, [&](const Json& answer) {
            return !answer["ok"].get<bool>() &&
                   answer.value("error", "") == "the disk refused to save it in " + place.string();
        })) << log;
        const auto shows = [](const Json& state) { return std::ranges::count(state["popups"], Json("p_CommonPopup")); };
        EXPECT_EQ(shows(answers[1]), 1);
        EXPECT_THAT(answers[2].dump(), testing::HasSubstr(place.string()));
        EXPECT_EQ(answers[7]["outcome"], "won");
        EXPECT_EQ(answers[8]["unlocked"], 6);
        EXPECT_EQ(shows(answers[8]), 0);
        EXPECT_EQ(shows(answers[12]), 0);

        EXPECT_THAT(log, testing::HasSubstr("cannot write " + (place / "LevelData.dat").string()));
        EXPECT_THAT(log, testing::HasSubstr("cannot write " + (place / "preferences.xml").string()));
        EXPECT_FALSE(fs::exists(after / "LevelData.dat.new"));
        if (kind.free == std::string_view("true")) {
            EXPECT_EQ(savedFilesIn(after), before);
        } else {
            EXPECT_EQ(driveProgram(after, "wait 1\nstate\n", "--now 1773144000").at(1)["unlocked"], 6) << log;
        }
    }
}

}  // namespace
}  // namespace puffmere
