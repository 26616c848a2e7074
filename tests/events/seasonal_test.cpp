// The seasonal episode's gifts and announcement, reached by the switch of the special mode.
#include "core/lives.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "map/seasonal_popups.h"
#include "platform/local_push_client.h"
#include "platform/local_social_service.h"
#include "save/game_data_manager.h"
#include "social/facebook_helper.h"
#include "support/game.h"

namespace puffmere {
namespace {

// Opens the gift's popup and sets its reward before another frame runs, so callers must run time
// afterwards to see it act. A failed ASSERT_TRUE leaves only this helper, not the test that called
// it.
void openGift(ThemeReward reward) {
    const auto popup = windows().open<s_ChristmasRewardPopup>("Prefabs/Popups/p_ChristmasRewardNew");
    ASSERT_TRUE(popup);
    popup->reward = reward;
}

TEST(SeasonalGifts, EachGiftIsGrantedOnceAsItOpensAndTheLastEndsTheSeason) {
    bootGame();
    drive("progress 40\nspecial on");
    // The counts are taken before the gift opens, because the checks below compare against them
    // and not against fixed numbers.
    const int bombs = gameData().game.getPowerCount(GameRewardType::Bombstripe);
    const int fires = gameData().game.getPowerCount(GameRewardType::OnFire);
    openGift(ThemeReward::Second);
    runFor(0.1f);
    // Granted before its present has opened, so that leaving now loses nothing.
    EXPECT_EQ(gameData().game.getPowerCount(GameRewardType::Bombstripe), bombs + 1);
    EXPECT_EQ(gameData().game.getPowerCount(GameRewardType::OnFire), fires + 1);
    EXPECT_TRUE(lives().CheckForInfiniteEnergy());
    runFor(4);
    // The count is read again once the opening has played out, since a second grant at its end
    // would make it two more.
    EXPECT_EQ(gameData().game.getPowerCount(GameRewardType::Bombstripe), bombs + 1) << "once";
    EXPECT_EQ(textOf("p_ChristmasRewardNew/PopupBox/background/txt-main-msg"),
              "A holiday gift for you! More wait further along.");
    tapButton("btn-close");

    // Each pass through the third gift completes one season, so three passes bring the count to 3
    // and the push topic to that of the third.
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

// A signed-in account whose share dialog posts, or never answers.
class SharingService : public LocalSocialService {
public:
    // When false, the reply is dropped and the caller is left waiting, as with a dialog that never
    // returns.
    bool answers = true;
    // Counts every request to share, answered or not.
    int posts = 0;
    bool reachesAccount() const override { return true; }
    void shareLink(ShareLink, Reply<DialogResult> done) override {
        ++posts;
        // The reply is captured by copy, because the parameter is gone once this call has
        // returned.
        if (answers) controller().after(0, [done] { done({{}, R"({"posted":true})"}); });
    }
};

TEST(SeasonalGifts, TheGiftsShareWaitsTenSecondsAtMostThenPostsOnce) {
    bootGame();
    drive("progress 40\nspecial on");
    auto owned = std::make_unique<SharingService>();
    // The sign-in answer has to be in place before Login asks for it. The reference below is taken
    // before the service is moved into the port, which owns it from then on, so the test can still
    // switch its answers.
    owned->answerNextSignIn(SocialAccount{"1001", "Ann"});
    SharingService& service = *owned;
    SocialClientPort::install(std::move(owned));
    FacebookHelper::Instance().Login();
    ASSERT_TRUE(runUntil([] { return FacebookHelper::Instance().isUserLoggedIn(); }, 5));

    service.answers = false;
    openGift(ThemeReward::First);
    runFor(4);
    tapButton("btn-HWFBShare");
    runFor(1.5f);
    // The request has gone out, but no answer comes.
    EXPECT_EQ(service.posts, 1);
    EXPECT_TRUE(Object::findActive("p_ChristmasRewardNew/LoadingBar")) << "the spinner while it waits";
    // With the 1.5 seconds already run, 11.5 have passed since the tap, which is beyond the
    // ten-second limit. The spinner must be gone and touch available again, or the player would be
    // stuck on the popup.
    runFor(10);
    EXPECT_FALSE(Object::findActive("p_ChristmasRewardNew/LoadingBar"));
    EXPECT_TRUE(touchGate().isTouchAvailable());

    service.answers = true;
    // The popup outlived the failed wait, so the same button can be tapped again. This time the
    // answer arrives, the share is recorded and the popup closes.
    tapButton("btn-HWFBShare");
    runFor(1.5f);
    EXPECT_EQ(IntPref{"FBDailySpinShare"}.get(), 1);
    EXPECT_FALSE(Object::findActive("p_ChristmasRewardNew")) << "closed once shared";
}

TEST(SeasonalGifts, ThePreviewAndTheAnnouncementFillTheSamePlaceholder) {
    bootGame();
    drive("progress 40");
    const auto preview = windows().open<ChristmasRewardClicked>("Prefabs/Popups/p_ChristmasRewardClick");
    // The reward chooses both the level named in the message and the picture: the second gift
    // gives level 20 and reward2, while reward1 stays hidden.
    preview->reward = ThemeReward::Second;
    runFor(1);
    EXPECT_EQ(textOf("p_ChristmasRewardClick/PopupBox/background/txt-main-msg"),
              "Play the holiday levels: a gift waits for you at level 20!");
    EXPECT_TRUE(Object::findActive("p_ChristmasRewardClick/PopupBox/background/reward2"));
    EXPECT_FALSE(Object::findActive("p_ChristmasRewardClick/PopupBox/background/reward1"));
}

}  // namespace
}  // namespace puffmere
