// Two devices of one account on one cloud: the better result of a level that one of them holds reaches the cloud's row
// and the other device at their next syncs, its stars as much as its score.
#include "engine/core/paths.h"
#include "support/drive.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

// The stars of a level in a device's saved progress, read offline.
int savedStars(const fs::path& device, const std::string& options, int level) {
    const Json saved = driveProgram(device, "saved LevelData.dat\n", options + " --offline").back();
    for (const Json& element : saved["document"]["children"])
        if (element["attributes"].value("id", "") == std::to_string(level))
            return std::stoi(element["attributes"].value("ratings", "-1"));
    return -1;
}

Json levelRow(const fs::path& cloud, const std::string& id, int level) {
    for (const Json& row : cloudRows(cloud, "pf_leveldata", "Unique_Id=" + id))
        if (row["LevelNo"] == level) return row;
    return Json::object();
}

TEST(TwoDevices, MoreStarsAtAnEqualScoreOnOneReachTheCloudAndTheOther) {
    const TemporaryFolder cloud, first, second;
    const std::string options = "--cloud-dir " + cloud.path().string();
    driveProgram(first.path(), "progress 12\nwait 8\n", options);
    fs::copy(first.path(), second.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string id = profileRow(cloud.path())["Unique_Id"];

    // Both devices and the cloud hold level 5 at 4,000 points and one star.
    operatorSays(cloud.path(),
                 fmt::format(R"(cloud put pf_leveldata {{"Unique_Id": "{}", "LevelNo": 5, "LevelScore": 4000, )"
                             R"("LevelStar": 1}})",
                             id));
    for (const fs::path& device : {first.path(), second.path()})
        driveProgram(device, "record 5 1 4000\n", options + " --offline");
    // A replay on the first device, away from the network, earns three stars at the same score.
    driveProgram(first.path(), "record 5 3 4000\n", options + " --offline");

    driveProgram(first.path(), "wait 8\n", options);
    const Json row = levelRow(cloud.path(), id, 5);
    EXPECT_EQ(row.value("LevelStar", -1), 3) << row.dump();
    EXPECT_EQ(row.value("LevelScore", -1), 4000) << row.dump();

    driveProgram(second.path(), "wait 8\n", options);
    EXPECT_EQ(savedStars(second.path(), options, 5), 3) << "the other device";
    EXPECT_EQ(savedStars(first.path(), options, 5), 3) << "the device that earned them";
}

}  // namespace
}  // namespace puffmere
