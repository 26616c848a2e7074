// The seasonal episode's gifts and announcement, reached by the switch of the special mode.
#include "app/core/lives.h"
#include "app/core/window_stack.h"
#include "events/offer_popups.h"
#include "platform/local_push_client.h"
#include "save/game_data_manager.h"
#include "support/game.h"

namespace puffmere {
namespace {

void openGift(ThemeReward reward) {
    const auto popup = windows().open<s_ChristmasRewardPopup>("Prefabs/Popups/p_ChristmasRewardNew");
    ASSERT_TRUE(popup);
    popup->reward = reward;
}

TEST(SeasonalGifts, EachGiftIsGrantedOnceAsItOpensAndTheLastEndsTheSeason) {
    bootGame();
    drive("progress 40\nspecial on");
    const int bombs = gameData().game.getPowerCount(GameRewardType::Bombstripe);
    const int fires = gameData().game.getPowerCount(GameRewardType::OnFire);
    openGift(ThemeReward::Second);
    runFor(0.1f);
    // Granted before its present has opened, so that leaving now loses nothing.
    EXPECT_EQ(gameData().game.getPowerCount(GameRewardType::Bombstripe), bombs + 1);
    EXPECT_EQ(gameData().game.getPowerCount(GameRewardType::OnFire), fires + 1);
    EXPECT_TRUE(lives().CheckForInfiniteEnergy());
    runFor(4);
    EXPECT_EQ(gameData().game.getPowerCount(GameRewardType::Bombstripe), bombs + 1) << "once";
    EXPECT_EQ(textOf("p_ChristmasRewardNew/PopupBox/background/txt-main-msg"),
              "A holiday gift for you! More wait further along.");
    tapButton("btn-close");

    for (int season = 1; season <= 3; ++season) {
        openGift(ThemeReward::Third);
        runFor(4);
        tapButton("btn-close");
    }
    EXPECT_EQ(IntPref{"SeasonCompleteCount"}.get(), 3);
    const std::set<std::string>& topics = PushPort::local().topics;
    EXPECT_TRUE(topics.contains("Season_Event_3"));
    EXPECT_FALSE(topics.contains("Season_Event_1")) << "left for the third";
}

TEST(SeasonalGifts, ThePreviewAndTheAnnouncementFillTheSamePlaceholder) {
    bootGame();
    drive("progress 40");
    const auto preview = windows().open<ChristmasRewardClicked>("Prefabs/Popups/p_ChristmasRewardClick");
    preview->reward = ThemeReward::Second;
    runFor(1);
    EXPECT_EQ(textOf("p_ChristmasRewardClick/PopupBox/background/txt-main-msg"),
              "Play the holiday levels: a gift waits for you at level 20!");
    EXPECT_TRUE(Object::findActive("p_ChristmasRewardClick/PopupBox/background/reward2"));
    EXPECT_FALSE(Object::findActive("p_ChristmasRewardClick/PopupBox/background/reward1"));
}

}  // namespace
}  // namespace puffmere
