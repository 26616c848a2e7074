// What the welcome tells a new player, as they see it.
#include "engine/core/paths.h"
#include "support/drive.h"
#include "support/remote_cloud.h"

namespace puffmere {
namespace {

using testing::HasSubstr;
using testing::Not;

// The cloud on this computer is there from the first launch, and the welcome says so.
TEST(Consent, SaysThatTheProgressGoesToTheCloudOnThisComputer) {
    const std::string welcome = shownTexts(drive("wait 3\nui"));
    EXPECT_THAT(welcome, HasSubstr("Your progress also goes to the game's cloud, which is on this computer too"));
    EXPECT_THAT(welcome, Not(HasSubstr("Once a cloud is set up")));
}

// A studio's own cloud is not on this computer, and the welcome does not say it is. Nothing is asked of it before
// the player agrees, so its addresses need not answer.
TEST(Consent, SaysWhereARemoteCloudKeepsTheProgress) {
    const TemporaryFolder data;
    writeRemoteCloudSettings(data.path());
    const std::string welcome = shownTexts(driveProgram(data.path(), "wait 3\nui\n").at(1));
    EXPECT_THAT(welcome, HasSubstr("Your progress also goes to the game's cloud, from where it comes back on another"));
    EXPECT_THAT(welcome, Not(HasSubstr("on this computer too")));
}

// Where nothing opens the policy's page, the player learns where it is, and can still read it.
TEST(Consent, WhereNoBrowserOpensThePolicySaysWhereThePageIs) {
    const std::string page = (dataFolder() / "privacypolicy.html").string();
    drive("wait 3\nbrowser off\ntap btn-privacy\nwait 1");
    EXPECT_THAT(shownTexts(drive("ui")),
                HasSubstr("No browser could open the page. You can open it yourself: " + page));
    EXPECT_EQ(drive("links")["links"][0]["opened"], false);
    EXPECT_TRUE(std::filesystem::exists(page));

    drive("tap btn-ok\nwait 1\nbrowser on\ntap btn-terms\nwait 1");
    EXPECT_THAT(shownTexts(drive("ui")), Not(HasSubstr(page))) << "a page that opened needs no word";
}

}  // namespace
}  // namespace puffmere
