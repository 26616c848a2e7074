#include <fstream>

#include "engine/core/paths.h"
#include "platform/embedded_cloud.h"
#include "support/drive.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

TEST(CloudCommands, ShowAndSteerTheEmbeddedCloud) {
    setCloudFolder(engine::dataFolder() / "cloud");
    drive(R"(cloud put pf_userprofile {"Unique_Id": "a", "Gold": 15, "FB_Id": "1111111"})");
    drive(R"(cloud put pf_userprofile {"Unique_Id": {"S": "b"}, "Gold": {"N": "900"}})");
    EXPECT_EQ(drive("cloud rows pf_userprofile Gold=900")["rows"], Json::parse(R"([{"Gold": 900, "Unique_Id": "b"}])"));
    EXPECT_EQ(drive("cloud rows pf_userprofile")["rows"].size(), 2u);

    drive("cloud requests\ncloud fail 1");
    EXPECT_FALSE(driver::run("cloud rows pf_userprofile")["ok"]);
    EXPECT_EQ(drive("cloud rows pf_userprofile Unique_Id=a")["rows"].size(), 1u);
    const Json sent = drive("cloud requests")["requests"];
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_THAT(sent[1].get<std::string>(), testing::StartsWith("Scan pf_userprofile"));

    drive("online off");
    EXPECT_FALSE(driver::run("cloud rows pf_userprofile")["ok"]);
    drive("online on");

    const auto file = engine::dataFolder() / "Episode-291.xml";
    std::ofstream(file) << "<Episode/>";
    drive("cloud upload pf-runtime-episodes pf-episode-291-xmls/Episode-291.xml " + file.string());
    EXPECT_EQ(drive("cloud objects pf-runtime-episodes pf-episode-291")["objects"],
              Json::parse(R"([{"key": "pf-episode-291-xmls/Episode-291.xml", "size": 10}])"));
    EXPECT_EQ(drive("cloud objects pf-runtime-episodes1 pf-episode-290-xmls/")["objects"].size(), 17u)
        << "the seed's episode";
    EXPECT_FALSE(driver::run("cloud put pf_userprofile {\"Gold\": 1}")["ok"]) << "a row without its key";
}

// Two drivers on one cloud folder are two devices of one cloud.
TEST(CloudCommands, TwoDevicesShareOneCloudFolder) {
    const auto cloud = engine::dataFolder() / "shared-cloud";
    const std::string options = "--cloud-dir " + cloud.string();
    driveProgram(engine::dataFolder() / "one",
                 R"(cloud put pf_leveldata {"Unique_Id": "a", "LevelNo": 3, "LevelStar": 2})", options);
    const std::vector<Json> answers =
        driveProgram(engine::dataFolder() / "two", "cloud rows pf_leveldata Unique_Id=a", options);
    ASSERT_FALSE(answers.empty());
    EXPECT_THAT(answers.back()["rows"],
                ElementsAre(Json::parse(R"({"LevelNo": 3, "LevelStar": 2, "Unique_Id": "a"})")));
}

}  // namespace
}  // namespace puffmere
