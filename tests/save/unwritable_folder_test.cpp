// A data folder that takes nothing more, for real: mounted read-only, or on a file system that is full. The mounts
// are made in a namespace of the test's own, so that nothing outside it sees them.
#include <sys/wait.h>

#include <fstream>

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "support/drive.h"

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

std::string textOf(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Unwritable {
    const char* name;
    // Runs the program on a copy of $DATA in $PLACE, unwritable, and leaves what the folder then holds in $AFTER.
    const char* shell;
};

const Unwritable kinds[] = {
    {"read-only",
     R"(cp -a "$DATA"/. "$PLACE" && mount --bind "$PLACE" "$PLACE" && mount -o remount,bind,ro "$PLACE" &&
        "$PROGRAM" --data-dir "$PLACE" --now 1773144000 < "$SCRIPT" > "$ANSWERS" 2> "$LOG"; echo $? > "$STATUS";
        cp -a "$PLACE"/. "$AFTER")"},
    {"full",
     R"(mount -t tmpfs -o size=4m tmpfs "$PLACE" && cp -a "$DATA"/. "$PLACE" &&
        { head -c 100000000 /dev/zero > "$PLACE/filler" 2>/dev/null; true; } &&
        "$PROGRAM" --data-dir "$PLACE" --now 1773144000 < "$SCRIPT" > "$ANSWERS" 2> "$LOG"; echo $? > "$STATUS";
        rm "$PLACE/filler"; cp -a "$PLACE"/. "$AFTER")"},
};

TEST(UnwritableDataFolder, IsLoggedKeepsTheOldFilesAndPlayGoesOn) {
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
        std::ofstream(scratch.path() / "script") << "wait 3\nseed 3\nlevel 5\nautoplay\nstate\n";
        const std::string command = fmt::format(
            "DATA='{}' PLACE='{}' AFTER='{}' PROGRAM='{}' SCRIPT='{}/script' ANSWERS='{}/answers' LOG='{}/log' "
            "STATUS='{}/status' unshare -rm sh -c '{}'",
            data.path().string(), place.string(), after.string(),
            (contentFolder() / "../../bin/puffmere-drive").string(), scratch.path().string(), scratch.path().string(),
            scratch.path().string(), scratch.path().string(), kind.shell);
        ASSERT_EQ(std::system(command.c_str()), 0);

        EXPECT_EQ(textOf(scratch.path() / "status"), "0\n") << textOf(scratch.path() / "log");
        std::vector<Json> answers;
        std::ifstream lines(scratch.path() / "answers");
        for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
        ASSERT_EQ(answers.size(), 5u);
        EXPECT_EQ(answers[3]["outcome"], "won");
        EXPECT_EQ(answers[4]["unlocked"], 6);

        const std::string log = textOf(scratch.path() / "log");
        EXPECT_THAT(log, testing::HasSubstr("cannot write " + (place / "LevelData.dat").string()));
        EXPECT_THAT(log, testing::HasSubstr("cannot write " + (place / "preferences.xml").string()));
        EXPECT_EQ(savedFilesIn(after), before);
        EXPECT_FALSE(fs::exists(after / "LevelData.dat.new"));
    }
}

}  // namespace
}  // namespace puffmere
