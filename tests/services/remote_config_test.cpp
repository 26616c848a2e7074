#include "services/remote_config.h"
#include "core/profile.h"

#include "core/window_stack.h"
#include "platform/local_device.h"
#include "save/game_data_manager.h"
#include "services/game_update.h"
#include "services/prompts/update_prompt.h"
#include "services_fixture.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// A bad value leaves its own field alone: 0 attempts keep 2, and "2,x" keeps the whole list 2, 5,
// 8 rather than taking the 2. The type may differ as long as the value can be read: the number 30
// becomes a list of one and the text "6" the number 6.
TEST(RemoteConfig, BadValuesAreSkippedAndTheRestApply) {
    setRemoteSettings({{"ads_frequency_attempt", 0},
                       {"before_first_review_ads_lvls", "2,x"},
                       {"gameupdate_coin", "1.4-50"},
                       {"life_ads_per_session", "many"},
                       {"movesreduce_lvlno_start_end", "10"},
                       {"levelcomplete_rateus_freq", 30},
                       {"watchvideo_gameplay_rescue", "True"},
                       {"movesreduce_level", "6"}});
    bootWithServices();
    const RemoteConfig& config = remoteConfig();
    EXPECT_EQ(config.ads_frequency_attempt, 2);
    EXPECT_THAT(config.before_first_review_ads_lvls_list, ElementsAre(2, 5, 8));
    EXPECT_EQ(config.gameupdate_coin, "0-0");
    EXPECT_EQ(config.life_ads_per_session, 5);
    EXPECT_EQ(config.movesreduce_lvlno_start_end, "10,500");
    EXPECT_THAT(config.levelcomplete_rateus_freq_lst, ElementsAre(30));
    EXPECT_FALSE(config.inLevelVideosEnabled());
    EXPECT_EQ(config.movesreduce_level, 6);
}

TEST(RemoteConfig, TheNextRunStartsWithTheMirroredValuesOnly) {
    setRemoteSettings({{"first_review_lv_no", 15}, {"video_ads_cap_level", 3}, {"bannerads_enable", false}});
    bootWithServices();
    // Built without a fetch, as at the start of a run. The review level and the banner switch come
    // back from the device, while video_ads_cap_level is 12 again and not the fetched 3.
    const RemoteConfig nextRun;
    EXPECT_EQ(nextRun.first_review_lv_no, 15);
    EXPECT_EQ(nextRun.video_ads_cap_level, 12);
    EXPECT_FALSE(nextRun.bannerEnabled());
}

TEST(RemoteConfig, AFailedFetchChangesNothing) {
    // The closing brace is missing, so the text does not parse, and even the complete entry of 15
    // must not be taken.
    std::ofstream(LocalRemoteSettings::file()) << R"({"first_review_lv_no": 15)";
    bootWithServices();
    EXPECT_FALSE(remoteConfig().isServiceReady);
    EXPECT_FALSE(remoteConfig().remoteConfigKeys);
    EXPECT_EQ(remoteConfig().first_review_lv_no, 11);
}

TEST(GameUpdate, IsForcedOnlyBelowTheRequiredVersion) {
    // Versions compare number by number, so 1.10.0 is above 1.9.0. An equal or higher running
    // version is not forced. Neither is a demand without its coins part, a running version of two
    // numbers, or the demand 0.9.1 at 0.1.0.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"1.4.2-50", "1.4.2", false}, {"1.4.2-50", "1.3.9", true},  {"1.4.2-50", "2.0.0", false},
        {"1.10.0-0", "1.9.0", true},  {"0.9.1-10", "0.1.0", false}, {"2.0.0", "1.0.0", false},
        {"2.0.0-5", "1.0", false},
    };
    for (const auto& [demand, running, forced] : cases) {
        // Cleared for each case, so that a true left by the one before cannot pass for this one's
        // result.
        gameData().DoAllowForceFullyUpdate = false;
        CheckForForceUpdate(demand, running);
        EXPECT_EQ(gameData().DoAllowForceFullyUpdate, forced) << demand << " at " << running;
    }
}

TEST(GameUpdate, PaysOnceAndOnlyForARealUpdate) {
    setRemoteSettings({{"gameupdate_coin", "0-50"}});
    bootWithServices();
    const int coins = profile().Coins;
    windows().open(GameUpdateScreen::templatePath);
    tapButton("btn-update");
    runFor(1);
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(DevicePort::local().openedLinks.size(), 1u);

    // Without a second argument the game's own version counts. It has not changed since the tap,
    // so nothing is paid; 999.0.0 then pays the 50 coins on the first of its two checks.
    CheckForForceUpdate("0-50");
    EXPECT_EQ(profile().Coins, coins);
    for (int run = 0; run < 2; ++run) CheckForForceUpdate("0-50", "999.0.0");
    EXPECT_EQ(profile().Coins, coins + 50);
}

TEST(GameUpdate, AForcedPromptCannotBeLeft) {
    setRemoteSettings({{"gameupdate_coin", "999.0.0-0"}});
    bootWithServices();
    windows().open(GameUpdateScreen::templatePath);
    // Neither going back nor visiting the store may close a forced prompt, whereas the same button
    // closes an optional one.
    pressBack();
    tapButton("btn-update");
    runFor(1);
    EXPECT_THAT(windows().names(), ElementsAre("p_UpdateAvailable"));
    EXPECT_FALSE(Object::findActive("btn-close-update"));
}

}  // namespace
}  // namespace puffmere
