/*
 * Checks that SetMarketLinks turns a platform index and the stored social switch into a market's
 * name, its links and whether the social service is offered.
 */
#include "core/market.h"

#include "core/preference_keys.h"
#include "core/settings.h"
#include "support/test.h"

namespace puffmere {
namespace {

TEST(Market, FollowsTheSettingsAndTheStoredSocialSwitch) {
    prefs::IsEnableFaceBook.set(0);
    const struct {
        int index;
        const char* name;
        bool hasLinks;
        // The stored switch is off, yet only the google row loses the social service. Indices
        // without a market, -1 and 8, give an empty name and no links.
        bool social;
    } cases[] = {{0, "google", true, false},
                 {1, "amazon", true, true},
                 {3, "nook", false, true},
                 {-1, "", false, true},
                 {8, "", false, true}};

    Settings build = settings();
    for (const auto& expected : cases) {
        build.currentPlatformIndex = expected.index;
        const Market chosen = SetMarketLinks(build);
        EXPECT_EQ(chosen.CurrentMarketPlace, expected.name);
        EXPECT_EQ(!chosen.REVIEWURL.empty(), expected.hasLinks) << expected.name;
        EXPECT_EQ(chosen.ISFACEBOOKAVAILABLE, expected.social) << expected.name;
    }
}

}  // namespace
}  // namespace puffmere
