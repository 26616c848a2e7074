// The driver against a cloud on the network: the independent table and storage servers that the cloud's semantics
// are proved against, named in the data folders' cloud settings.
#include <fstream>

#include "engine/core/paths.h"
#include "platform/cloud_backends.h"
#include "platform/test_server.h"
#include "support/drive.h"

namespace puffmere {
namespace {

// What a second device of the cloud reads: the level rows and the profile rows, each without what only names the
// player (the id and the name made from it), in one order.
Json rowsSeen(const std::filesystem::path& reader, const std::string& options) {
    const std::vector<Json> answers =
        driveProgram(reader, "cloud rows pf_leveldata\ncloud rows pf_userprofile\n", options);
    Json seen = Json::object();
    if (answers.size() != 2) return seen;
    for (const auto& [table, answer] : {std::pair{"levels", answers[0]}, std::pair{"profiles", answers[1]}}) {
        std::vector<Json> rows = answer["rows"];
        for (Json& row : rows) {
            row.erase("Unique_Id");
            row.erase("UserName");
        }
        std::ranges::sort(rows, {}, [](const Json& row) { return row.dump(); });
        seen[table] = rows;
    }
    return seen;
}

// A script that prepares a player leaves the same rows on either cloud: the frames wait for a server's answers as
// they wait for the embedded cloud's commits, where they would otherwise run far ahead of them.
TEST(DriverOnTheNetwork, OneScriptLeavesTheSameRowsOnAnIndependentCloudAsOnTheEmbeddedOne) {
    auto servers = startCloudServers();
    if (!servers) GTEST_SKIP() << "the independent servers are not installed here";
    const std::string script = "progress 120\nwait 30\n";
    const std::string options = "--now 1800000000";

    const TemporaryFolder embeddedCloud, embeddedPlayer, embeddedReader;
    const std::string onTheEmbedded = options + " --cloud-dir '" + embeddedCloud.path().string() + "'";
    driveProgram(embeddedPlayer.path(), script, onTheEmbedded);
    const Json embedded = rowsSeen(embeddedReader.path(), onTheEmbedded);

    const TemporaryFolder remotePlayer, remoteReader;
    const Json settings = {
        {"backend", "remote"},
        {"tables", {{"endpoint", servers->tables->url()}, {"region", "us-east-1"}, {"prefix", "script_"}}},
        {"storage", {{"endpoint", servers->storage->url()}, {"region", "us-east-1"}, {"pathStyle", true}}},
        {"credentials", {{"accessKeyId", "S3RVER"}, {"secretAccessKey", "S3RVER"}}}};
    for (const auto& folder : {remotePlayer.path(), remoteReader.path()})
        std::ofstream(folder / "cloud-settings.json") << settings.dump();
    ASSERT_TRUE(driveProgram(remoteReader.path(), "cloud seed\n", options).at(0).value("ok", false));
    driveProgram(remotePlayer.path(), script, options);
    const Json remote = rowsSeen(remoteReader.path(), options);

    ASSERT_EQ(embedded["levels"].size(), 119u) << "every level won has its row";
    ASSERT_EQ(embedded["profiles"].size(), 1u);
    ASSERT_EQ(remote["levels"].size(), 119u) << "the rows that the script made went up";
    EXPECT_EQ(remote, embedded);
}

}  // namespace
}  // namespace puffmere
