// Coins that the operators place in a player's profile row reach the wallet exactly once, even when the game is
// killed in the middle of the merge that takes them: before the save's answer is noted, between the note and the
// credit, and after the credit.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/paths.h"
#include "support/drive.h"

namespace puffmere {
namespace {

// Runs the driver with the game told to kill itself at `point`; true when it died there.
bool killedAt(const std::filesystem::path& data, std::string_view script, std::string_view options, const char* point) {
    const TemporaryFolder scratch;
    const auto input = scratch.path() / "script";
    std::ofstream(input) << script;
    setenv("PUFFMERE_KILL_AT", point, 1);
    const int status = std::system(fmt::format("exec '{}' --data-dir '{}' {} < '{}' > /dev/null 2>&1",
                                               (contentFolder() / "../../bin/puffmere-drive").string(), data.string(),
                                               options, input.string())
                                       .c_str());
    unsetenv("PUFFMERE_KILL_AT");
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
}

Json profileRow(const std::filesystem::path& cloud) {
    const TemporaryFolder operatorDevice;
    const Json rows =
        driveProgram(operatorDevice.path(), "cloud rows pf_userprofile\n", "--cloud-dir " + cloud.string())
            .back()["rows"];
    EXPECT_EQ(rows.size(), 1u) << rows.dump();
    return rows.empty() ? Json::object() : rows[0];
}

TEST(CloudKills, AGrantIsPaidOnceWhereverInItsMergeTheGameIsKilled) {
    for (const char* point : {"grant-answered", "grant-noted", "grant-credited"}) {
        SCOPED_TRACE(point);
        const TemporaryFolder data, cloud;
        const std::string options = "--cloud-dir " + cloud.path().string();
        // A player on level 12 with 200 coins, whose row the cloud holds.
        driveProgram(data.path(), "progress 12\ncoins 200\nwait 8\n", options);
        Json row = profileRow(cloud.path());
        ASSERT_EQ(row.value("Gold", -1), 200) << row.dump();

        // The operators grant 50 coins, and the next launch is killed in the middle of paying them.
        row["CoinsToAdd"] = 50;
        const TemporaryFolder operatorDevice;
        driveProgram(operatorDevice.path(), "cloud put pf_userprofile " + row.dump() + "\n", options);
        ASSERT_TRUE(killedAt(data.path(), "wait 20\n", options, point)) << "the merge never reached the point";

        // Restarted, and once more: the grant is there, once, and the row holds none.
        for (int launch = 0; launch < 2; ++launch) {
            const Json state = driveProgram(data.path(), "wait 8\nstate\n", options).back();
            EXPECT_EQ(state["coins"], 250) << "launch " << launch << ": " << state.dump();
        }
        row = profileRow(cloud.path());
        EXPECT_EQ(row.value("CoinsToAdd", -1), 0) << row.dump();
        EXPECT_EQ(row.value("Gold", -1), 250) << row.dump();
    }
}

}  // namespace
}  // namespace puffmere
