/*
 * Checks when the player is asked for a store review, what each request pays, and when the
 * separate rate-us window counts as answered or refused. A review takes two steps: claimRewardAt()
 * collects the reward in its window, and launchReview() then starts the store's own flow. Both
 * depend on the level and on the stored session count, which the tests set directly instead of
 * playing.
 */
#include "services/review.h"
#include "core/profile.h"

#include "core/constants.h"
#include "online_screens/events/review_reward.h"
#include "platform/local_device.h"
#include "platform/local_review_client.h"
#include "save/game_data_manager.h"
#include "services/prompts/rate_us.h"
#include "services/session_manager.h"
#include "services_fixture.h"

namespace puffmere {
namespace {

// Claims the reward due at a level and leaves the game unpaused. The claim button must vanish at
// once, so that a second tap cannot pay twice.
void claimRewardAt(int level) {
    session().LevelNo = level;
    ASSERT_TRUE(reviews().IsReviewRewardPopupAvailable(level));
    windows().open(InGameReviewRewards::templatePath);
    EXPECT_TRUE(controller().isGamePaused);
    tapButton("btnClaim");
    EXPECT_FALSE(Object::findActive("btnClaim"));
    runFor(1);
    tapButton("btnGreat");
    EXPECT_FALSE(controller().isGamePaused);
}

void launchReview() {
    reviews().LaunchReviewFlow();
    runFor(1);
}

TEST(Review, EachOfTheTwoPaysItsOwnRewardAndThenNoMoreAreAsked) {
    bootGame();
    const int coins = profile().Coins;
    const int powers = gameData().game.getPowerCount(GameRewardType::Pluspower);
    EXPECT_FALSE(reviews().IsReviewRewardPopupAvailable(10));
    claimRewardAt(11);
    EXPECT_EQ(profile().Coins, coins + 10);
    launchReview();

    // The second request needs both enough sessions and a high enough level: 35 sessions at level
    // 307 are too few, and level 299 is too low even with 36.
    prefs::SessionCount.set(35);
    EXPECT_FALSE(reviews().dueReview(307));
    prefs::SessionCount.set(36);
    EXPECT_FALSE(reviews().dueReview(299));
    claimRewardAt(307);
    EXPECT_EQ(profile().Coins, coins + 20);
    EXPECT_EQ(gameData().game.getPowerCount(GameRewardType::Pluspower), powers + 1);
    launchReview();

    // Both requests are used up, so neither more sessions nor a higher level brings a third.
    prefs::SessionCount.set(500);
    EXPECT_FALSE(reviews().dueReview(400));
    EXPECT_EQ(ReviewPort::local().launches, 2);
}

TEST(Review, OneThatWasNotLaunchedIsAskedAgainButPaysNoMore) {
    bootGame();
    claimRewardAt(11);
    ReviewPort::local().failing = true;
    launchReview();
    ReviewPort::local().failing = false;

    reviews().object().destroy();  // as in a new run
    runFrames(1);
    // The reward was paid before the launch failed, so it is not offered again, but the review
    // itself is still owed. The failed attempt is not among the launches counted below.
    EXPECT_FALSE(reviews().IsReviewRewardPopupAvailable(11));
    runFrames(2);
    launchReview();
    EXPECT_EQ(ReviewPort::local().launches, 1);
}

TEST(RateUs, CountsAsRatedOnlyWhenTheStoreOpens) {
    bootGame();
    // Without a network the store cannot open: the tap leads to a message instead, and the rating
    // must stay open for another time.
    DevicePort::local().reachable = false;
    windows().open(s_RateUs::templatePath);
    tapButton("btn-great");
    EXPECT_THAT(windows().names(), testing::ElementsAre("p_CommonPopup"));
    EXPECT_FALSE(gameData().game.isSet(GameField::RateUsDone));
    pressBack();

    DevicePort::local().reachable = true;
    windows().open(s_RateUs::templatePath);
    tapButton("btn-great");
    EXPECT_TRUE(gameData().game.isSet(GameField::RateUsDone));
}

TEST(RateUs, OneRefusalRestsItAndTwoEndIt) {
    bootGame();
    sessionManager().SessionCount = 10;
    windows().open(s_RateUs::templatePath);
    tapButton("btn-no");
    // The refusal came at session 10. Eight sessions later it still holds, and at the ninth the
    // player may be asked again. A second refusal has no such end, as session 100 shows.
    sessionManager().SessionCount = 18;
    EXPECT_TRUE(rateUsWasRefusedLately());
    sessionManager().SessionCount = 19;
    EXPECT_FALSE(rateUsWasRefusedLately());

    noteRateUsDeclined();
    sessionManager().SessionCount = 100;
    EXPECT_TRUE(rateUsWasRefusedLately());
}

}  // namespace
}  // namespace puffmere
