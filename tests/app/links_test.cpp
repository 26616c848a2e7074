// What the game's links tell the player where no browser opens them.
#include "core/messages.h"
#include "platform/local_device.h"
#include "services/prompts/rate_us.h"
#include "services/prompts/update_prompt.h"
#include "support/game.h"

namespace puffmere {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Each button that opens a web page, from the map: where nothing opens the page, the notice gives its address, which
// the player can type into whatever they have.
TEST(Links, WhereNoBrowserOpensAPageEachLinkSaysItsAddress) {
    drive(
        "pref GDPRComply int 1\ntutorials off\nprogress 20\nwait 3\ntap btn-play\nwait 4\nepisode normal\nwait "
        "1\nbrowser off");
    struct Road {
        const char* name;
        std::function<void()> take;
    };
    const Road roads[] = {
        {"the settings' rating",
         [] {
             for (const char* button : {"btn-slider", "btn-settings", "btn-rate"}) tapButton(button);
         }},
        {"the rating prompt",
         [] {
             windows().open(s_RateUs::templatePath);
             tapButton("btn-great");
         }},
        {"the update prompt",
         [] {
             windows().open(GameUpdateScreen::templatePath);
             tapButton("btn-update");
         }},
        {"the more-games screen",
         [] {
             instantiate("Adverts/SpotAd", controller().UICanvas);
             tapButton("btn-spotad");
             tapButton("gamebanner");
         }},
        {"a banner advert of the house",
         [] {
             instantiate("Adverts/BannerStrip", controller().UICanvas);
             tapButton("btn-banner");
         }},
        {"the maker's other games", OpenMoreApplicationsPage},
    };
    for (const Road& road : roads) {
        road.take();
        drive("wait 1");
        const Json links = drive("links")["links"];
        ASSERT_EQ(links.size(), 1u) << road.name << ": " << links.dump();
        const std::string address = links[0]["url"];
        EXPECT_THAT(address, StartsWith("https://")) << road.name;
        EXPECT_EQ(links[0]["opened"], false) << road.name;
        EXPECT_THAT(shownTexts(drive("ui")),
                    HasSubstr("No browser could open the page. You can open it yourself: " + address))
            << road.name;
        drive("close\nwait 1");
    }
}

}  // namespace
}  // namespace puffmere
