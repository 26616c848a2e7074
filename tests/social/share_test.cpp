#include "core/date_time.h"
#include "core/profile.h"
#include "core/window_stack.h"
#include "engine/core/paths.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "engine/ui/button.h"
#include "events/gift/gift_event.h"
#include "map/gifts/gift_popups.h"
#include "platform/local_social_service.h"
#include "screens/social/post_level.h"
#include "social/facebook_helper.h"
#include "support/game.h"
#include "support/kills.h"
#include "support/posting_service.h"

namespace puffmere {
namespace {

// Reads 1 once a share has gone out. The tests set it to stage an earlier share and read it to
// confirm a new one.
const engine::IntPref FBLevelCompletedShare{"FBLevelCompletedShare"};

TEST(Sharing, AnEpisodesLastLevelWonForTheFirstTimeInvitesAShareOnce) {
    drive("progress 16\nwait 2");
    drive("close");
    struct Case {
        int level;
        int unlocked;
        bool shared;
        bool popupOpen;
        bool invites;
    };
    // Only the first row meets every condition: 15 ends an episode, and 16 unlocked means that it
    // was won just now. The others each break one: 14 is no last level, 40 unlocked means an old
    // win, then comes an earlier share, and last a popup already open.
    for (const Case& c : std::initializer_list<Case>{{15, 16, false, false, true},
                                                     {14, 15, false, false, false},
                                                     {15, 40, false, false, false},
                                                     {15, 16, true, false, false},
                                                     {15, 16, false, true, false}}) {
        SCOPED_TRACE(c.level);
        SCOPED_TRACE(c.unlocked);
        // Closes what the row before left open, since an open popup alone is enough to hold the
        // invitation back.
        drive("close\nwait 0.5");
        profile().LastUnlockedLevel = c.unlocked;
        FBLevelCompletedShare.set(c.shared ? 1 : 0);
        if (c.popupOpen) windows().open("Prefabs/Popups/p_FB_AheadAll");
        // offerSharing needs only the component and its LevelNo, so no level has to be played for
        // each row.
        Object& screen = Object::create("LevelCompleteStandIn");
        auto& post = screen.add<FB_PostLevel>();
        post.LevelNo = c.level;
        post.offerSharing();
        drive("wait 1");
        EXPECT_EQ(windows().PeekWindowName() == "p_enjoySharing", c.invites) << drive("state").dump();
        screen.destroy();
    }
}

TEST(Sharing, TheNudgesButtonLogsInFirstThenPostsOnceAndDims) {
    drive("progress 16\nwait 2\nclose");
    PostingService& service = installPostingService();
    windows().open("Prefabs/Popups/p_enjoySharing");
    drive("wait 1");
    tapButton("btn-FB");
    drive("wait 2");
    EXPECT_EQ(service.posts, 0) << "logged out, the press only logs in";
    EXPECT_TRUE(FacebookHelper::Instance().isUserLoggedIn());
    // The press that logged in is not carried over into a post here, so the popup is opened afresh
    // and the button pressed a second time.
    drive("close");
    windows().open("Prefabs/Popups/p_enjoySharing");
    drive("wait 1");
    tapButton("btn-FB");
    drive("wait 2");
    EXPECT_EQ(service.posts, 1);
    EXPECT_EQ(FBLevelCompletedShare.get(), 1) << "no nudge comes after a share";
    const Ref<Object> shared = Object::findActive("Conatainer/btn_fb");
    ASSERT_TRUE(shared);
    EXPECT_FLOAT_EQ(shared->opacity, 0.5f);
    EXPECT_FALSE(Object::findActive("btn_fb/imgGlow"));
    // The refusal is the expected outcome, so the command's own answer is read for its "ok".
    EXPECT_FALSE(driver::run("tap btn-FB")["ok"]) << "a dimmed button takes no press";
    drive("wait 1");
    EXPECT_EQ(service.posts, 1);
    tapButton("btn-close-sharing");
    drive("wait 1");
    EXPECT_TRUE(windows().empty());
    SocialClientPort::install(nullptr);
}

// A level share pressed while logged out logs in, and goes out once the progress has come back with the login.
TEST(Sharing, ALevelShareThatWaitedForALoginGoesOutWhenTheProgressIsBack) {
    drive("progress 8\nwait 2\nclose");
    PostingService& service = installPostingService();
    Object& screen = Object::create("LevelCompleteStandIn");
    auto& post = screen.add<FB_PostLevel>();
    post.LevelNo = 7;
    post.share();
    drive("wait 3");
    ASSERT_TRUE(FacebookHelper::Instance().isUserLoggedIn());
    EXPECT_EQ(service.posts, 0) << "the login alone posts nothing";
    // The press is remembered across the login and is what the next event acts on.
    EXPECT_TRUE(post.isPressShare);
    // Raised by hand, in place of the progress coming back, so that the moment of posting is under
    // the test's control.
    FacebookHelper::OnFBDisplayScreen.raise();
    drive("wait 2");
    EXPECT_EQ(service.posts, 1);
    EXPECT_EQ(FBLevelCompletedShare.get(), 1);
    // The first event used up the waiting press, so a second one must find nothing to send.
    FacebookHelper::OnFBDisplayScreen.raise();
    drive("wait 2");
    EXPECT_EQ(service.posts, 1) << "once";
    screen.destroy();
    SocialClientPort::install(nullptr);
}

TEST(Sharing, TheLevelCompleteTwinForMarketsWithoutTheSocialLayerStaysHiddenHere) {
    drive("progress 6\nwait 2\nlevel 5\nsettle\nautoplay\nsettle\nwait 3");
    const Ref<Object> buttons = Object::findActive("Buttons/btn-next");
    ASSERT_TRUE(buttons) << drive("state").dump();
    // The twin is looked up through the parent of the next button, because findActive would not
    // return an inactive object.
    const Ref<Object> elsewhere = buttons->parent()->find("ShareElsewhere");
    ASSERT_TRUE(elsewhere);
    EXPECT_FALSE(elsewhere->active());
    EXPECT_TRUE(Object::findActive("btn-FBShare")) << "the screen's own share stands in its place";
}

// A reward that a popup offers to share is paid as the popup opens; the share, the popup's return pay nothing more, and
// a kill at any write pays it whole or not at all.
TEST(Sharing, AWonGiftIsPaidOnceWhateverTheShareDoes) {
    namespace fs = std::filesystem;
    drive("progress 4\nwait 2\nclose");
    // Levels and rewards pair up by position: level 3 comes first and so earns Coin_7, the 7 coins
    // counted below.
    engine::StringPref("GiftEventLevels").set("3,33,40");
    engine::StringPref("GiftEventRewards").set("Coin_7;Coin_1;Coin_1");
    engine::StringPref("GiftEventCompleteUnbiased").set(generalDateTimeText(utcNow() + 5 * secondsPerHour));
    giftEvent().InitLevelGiftEvent();
    giftEvent().CheckIfGiftLevelCompleted(3);
    ASSERT_TRUE(giftEvent().doShowRewardScreen);
    // Logged in first, so that what a first login brings is in before the count begins.
    PostingService& service = installPostingService();
    FacebookHelper::Instance().Login({});
    drive("wait 3");
    ASSERT_TRUE(FacebookHelper::Instance().isUserLoggedIn());
    const int before = profile().Coins;

    // Written out before the copies begin, so that even the earliest one holds the gift as won but
    // unpaid, with the coins counted in before.
    preferences().save();
    DiskCopies kills;
    windows().open(giftPopups::winner);
    drive("wait 1");
    EXPECT_EQ(profile().Coins, before + 7);
    tapButton("btn-share");
    drive("wait 3");
    // Stopped here so that the second opening below adds no copies.
    kills.stop();
    ASSERT_GE(kills.folders().size(), 1u);
    EXPECT_EQ(service.posts, 1);
    EXPECT_NE(windows().PeekWindowName(), "LevelGiftEventWinner") << "a share that went out closes the popup";
    EXPECT_EQ(profile().Coins, before + 7);

    windows().open(giftPopups::winner);
    drive("wait 1");
    EXPECT_EQ(profile().Coins, before + 7) << "opened again, it finds nothing due and closes";
    EXPECT_NE(windows().PeekWindowName(), "LevelGiftEventWinner");
    SocialClientPort::install(nullptr);

    // Starts the game on each copied folder as if it had been killed at that write. The answers
    // follow the commands: said[1] is the state, said[2] the preference.
    for (const fs::path& folder : kills.folders()) {
        const auto said = driveProgram(folder, "wait 1\nstate\npref GiftEventLevels");
        // A paid gift has its level replaced by 0. The mark and the coins must agree in every
        // copy: "0,33,40" goes with before + 7, anything else with before. A mark without coins
        // would lose the gift, and coins without the mark would let it be paid again.
        const bool claimed = said[2]["value"] == "0,33,40";
        EXPECT_EQ(said[1]["coins"], before + (claimed ? 7 : 0)) << folder.filename();
    }
}

}  // namespace
}  // namespace puffmere
