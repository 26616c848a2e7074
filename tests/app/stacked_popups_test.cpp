// A popup that opens over another shows the one way out: the close button of the popup behind stays out of sight, and
// takes the touch again once the front one has gone.
#include "support/drive.h"
#include "support/game.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// The close buttons that the screen shows, whether or not something in front of them would take the touch.
std::vector<std::string> closeButtons() {
    std::vector<std::string> owners;
    const Json ui = drive("ui");
    for (const Json& button : ui["buttons"]) {
        const std::string path = button["path"];
        if (path.ends_with("/btn-close")) owners.push_back(path.substr(0, path.find('/', path.find('/') + 1)));
    }
    return owners;
}

TEST(StackedPopups, TheSignInSheetOverTheSettingsShowsOneCloseButton) {
    bootGame();
    drive("progress 10\nepisode normal\nclose");
    for (const char* size : {"640 960", "1280 720"}) {
        SCOPED_TRACE(size);
        drive(fmt::format("resize {}\nwait 1\ntap btn-slider\nwait 1\ntap btn-settings\nwait 2", size));
        EXPECT_THAT(closeButtons(), ElementsAre("UICanvas/Settings"));
        drive("tap btn-facebooksettings\nwait 2");
        ASSERT_EQ(drive("state")["popups"], Json::parse(R"(["Settings", "p_LocalSignIn"])"));
        EXPECT_THAT(closeButtons(), ElementsAre("UICanvas/p_LocalSignIn"));

        // A sign-in given up holds touch back for a moment.
        drive("tap btn-close\nwait 4");
        EXPECT_THAT(closeButtons(), ElementsAre("UICanvas/Settings"));
        drive("tap btn-close\nwait 1");
        EXPECT_EQ(drive("state")["popups"], Json::array());
    }
}

}  // namespace
}  // namespace puffmere
