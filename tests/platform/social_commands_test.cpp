#include "engine/core/paths.h"
#include "support/drive.h"

namespace puffmere {
namespace {

// Two drivers on one cloud folder are two players who can be friends.
TEST(SocialCommands, TwoPlayersOnOneCloudFolderSeeEachOthersRequests) {
    const std::string options = "--cloud-dir " + (engine::dataFolder() / "shared-cloud").string();
    driveProgram(engine::dataFolder() / "ann", "login 1001 Ann", options);
    const std::vector<Json> bob = driveProgram(engine::dataFolder() / "bob",
                                               "login 1002 Bob\nsocial friend 1001 Ann\nsocial request 1001 ask_life\n"
                                               "social requests",
                                               options);
    ASSERT_EQ(bob.size(), 4u);
    EXPECT_EQ(bob[0]["id"], "1002");
    EXPECT_EQ(bob[2]["request"].get<std::string>().substr(17), "1002");
    ASSERT_EQ(bob[3]["requests"].size(), 0u) << "a request that arrived is not one the player sent";

    const std::vector<Json> ann = driveProgram(engine::dataFolder() / "ann",
                                               "login\nsocial request 1002 send_life 1\nsocial requests\nlogout\n"
                                               "login refuse",
                                               options);
    ASSERT_EQ(ann.size(), 5u);
    EXPECT_EQ(ann[0]["name"], "Ann") << "the device signs in as it did before";
    ASSERT_EQ(ann[2]["requests"].size(), 1u) << "what came from Ann is what Ann sent";
    EXPECT_EQ(ann[2]["requests"][0]["to"]["id"], "1002");
    EXPECT_EQ(ann[2]["requests"][0]["data"], "ask_life|");
    EXPECT_EQ(ann[3]["loggedIn"], false);
    EXPECT_EQ(ann[4]["loggedIn"], false);
    EXPECT_EQ(ann[4]["error"], "cancelled");

    const Json sent = driveProgram(engine::dataFolder() / "bob", "login\nsocial requests", options).back();
    ASSERT_EQ(sent["requests"].size(), 1u);
    EXPECT_EQ(sent["requests"][0]["data"], "send_life|1");
    EXPECT_EQ(sent["requests"][0]["from"]["name"], "Bob");
}

TEST(SocialCommands, RefuseWhatTheServiceCannotDo) {
    drive("social fail 1");
    EXPECT_EQ(drive("login 1001 Ann")["error"], "network");
    EXPECT_EQ(drive("login 1001 Ann")["id"], "1001");
    EXPECT_FALSE(driver::run("social request 1002 ask_life")["ok"]) << "from a stranger";
    EXPECT_FALSE(driver::run("social friend 1001 Me")["ok"]) << "the player";
    EXPECT_FALSE(driver::run("login ../x Eve")["ok"]);
    drive("social friend 1002 Bob pictures/bob.png");
    EXPECT_TRUE(drive("social request 1002 ask_move")["request"].is_string());
}

}  // namespace
}  // namespace puffmere
