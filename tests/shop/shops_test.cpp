// The shops and the lives popups, played by their buttons.
#include "backend/coins/coins.h"
#include "board/powers/dragon_bar.h"
#include "board/powers/shop_roles.h"
#include "board/setup/move_reduction.h"
#include "core/lives.h"
#include "core/market.h"
#include "core/preference_keys.h"
#include "core/wallet.h"
#include "core/window_stack.h"
#include "engine/core/paths.h"
#include "events/offers.h"
#include "platform/local_ad_network.h"
#include "platform/local_store.h"
#include "save/game_data_manager.h"
#include "screens/boost/loading_boost.h"
#include "shop/screens/shop_screen.h"
#include "shop/store/in_app_data_manager.h"
#include "support/board_fixture.h"
#include "support/game.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A closing popup opens its successor as it goes.
void tap(std::string_view button) {
    tapButton(button);
    runFor(0.3f);
    waitForTouch();
}

// From the row's button to the closing of the thanks.
void buy(std::string_view button) {
    // A failed assertion leaves only this helper, and the calling test runs on. The row is pressed
    // through drive because the store's question comes next and must be answered before the thanks
    // can be closed.
    waitForTouch();
    drive(fmt::format("tap {}", button));
    ASSERT_TRUE(runUntil([] { return StorePort::local().isAsking(); }));
    drive("tap btn-store-buy\nwait 1.2");
    tap("btn-ok");
}

void watch(std::string_view button, bool toTheEnd = true) {
    waitForTouch();
    drive(fmt::format("tap {}\nwait 1", button));
    ASSERT_TRUE(AdPort::local().isShowing(AdFormat::Video));
    // Six more seconds let the video play out, while the close button breaks it off early.
    drive(toTheEnd ? "wait 6" : "tap btn-close-advert\nwait 2");
}

// Starts each test on the map with an empty window stack. The progress is set before the boot, and
// whatever popups follow the play button are closed one a second until none is left, since a
// closing popup may open another.
class OnTheMap : public testing::Test {
    void SetUp() override {
        drive("progress 17");
        bootGame();
        tapButton("btn-play");
        for (runFor(10); !windows().empty(); runFor(1)) windows().close(windows().PeekWindow());
        // A player who has bought nothing meets the starter pack over the shop; that is the starter pack's own test.
        StartupOfferController::Instance().doShowOnShopScreen = false;
    }

protected:
    static void loseLives(int count) {
        for (int lost = 0; lost < count; ++lost) lives().DeductEnergy();
    }
};

TEST_F(OnTheMap, TheLivesButtonFollowsTheLives) {
    EXPECT_EQ(textOf("txt-timer"), "Full");
    tap("EnergyRoot");
    EXPECT_THAT(windows().names(), IsEmpty());

    loseLives(1);
    runFor(1.1f);
    EXPECT_EQ(textOf("txt-Energy"), "4");
    EXPECT_EQ(textOf("txt-timer"), "29:59");

    // 26 hours are shown as hours, not as a day and a remainder. While they last the button opens
    // nothing, even with only 4 lives.
    lives().SetInfiteLife(26 * 3600);
    runFor(1.1f);
    EXPECT_THAT(textOf("txt-infinite"), testing::StartsWith("25:59:5"));
    tap("EnergyRoot");
    EXPECT_THAT(windows().names(), IsEmpty());
    // 93600 seconds are the whole 26 hours, so the unlimited time is over and the lost life is
    // back.
    drive("clock 93600\nwait 1.1");
    EXPECT_EQ(textOf("txt-Energy"), "5");
}

TEST_F(OnTheMap, ARefillIsOnDiskAsSoonAsItIsPaidFor) {
    loseLives(2);
    tap("EnergyRoot");
    EXPECT_EQ(textOf("txt-youHave"), "You have 3 of 5 lives");
    drive("tap btn-reloadlife\nwait 0.35");
    // The refill costs 10 coins, so the game began with 15.
    EXPECT_EQ(wallet().coins(), 5);
    EXPECT_EQ(prefs::SpentCoinStatus.get(), 10);
    // A second store reads the file itself, so a count changed only in memory would fail here.
    EXPECT_EQ(*PreferenceStore(dataFolder() / "preferences.xml").find("Energy"), PreferenceStore::Value(5));
}

TEST_F(OnTheMap, WithoutLivesOrCoinsThereIsTheShopAVideoOrTheWait) {
    loseLives(5);
    // One coin short of the refill's price of 10: the button leads to the shop and takes nothing.
    coins::setBalance(9);
    tap("EnergyRoot");
    tap("btn-reloadlife");
    EXPECT_THAT(windows().names(), ElementsAre("ShopScreen"));
    EXPECT_EQ(wallet().coins(), 9);
    tap("btn-close");
    EXPECT_FALSE(controller().isGamePaused);

    tap("EnergyRoot");
    // A video broken off pays no life, yet the offer is still there when the popup is opened
    // again.
    watch("btn-video", false);
    EXPECT_EQ(lives().Energy(), 0);
    pressBack();
    runFor(3);
    tap("EnergyRoot");
    watch("btn-video");
    runFor(5);
    EXPECT_EQ(lives().Energy(), 1);

    loseLives(1);
    tap("EnergyRoot");
    // The half hour brings a life, and with it the popup closes without being answered.
    drive("clock 1800\nwait 2");
    EXPECT_THAT(windows().names(), IsEmpty());
}

// The box grows by a row for each offer beyond the refill, and closes up again when the video is taken.
TEST_F(OnTheMap, TheNoLivesPopupStacksTheOffersItHas) {
    market().EnableFacebookFriendList = true;
    loseLives(5);
    tap("EnergyRoot");
    const Ref<Object> box = Object::findActive("p_NoLifeLeft_ad/PopupBox/background");
    ASSERT_TRUE(box);
    const auto topOf = [](std::string_view button) { return Object::findActive(button)->worldRect().max.y; };
    // World distances are divided by the box's scale so that they can be compared with its own
    // units.
    const float scale = box->worldTransform().scale().y;
    // The video and the friends' row make it 768. Once the video is taken the box shrinks to 664,
    // and the friends' row moves up to 104 below the refill.
    EXPECT_FLOAT_EQ(box->size.y, 560 + 2 * 104);
    EXPECT_NEAR((topOf("btn-reloadlife") - topOf("btn-video")) / scale, 104, 0.1f);
    EXPECT_NEAR((topOf("btn-video") - topOf("btn-fbaskfriend")) / scale, 104, 0.1f);
    EXPECT_GT(Object::findActive("btn-fbaskfriend")->worldRect().min.y, box->worldRect().min.y);

    drive("tap btn-video\nwait 0.5");
    EXPECT_FLOAT_EQ(box->size.y, 560 + 104);
    EXPECT_NEAR((topOf("btn-reloadlife") - topOf("btn-fbaskfriend")) / scale, 104, 0.1f);
}

TEST_F(OnTheMap, AVideoStillPaysWhenALifeComesByItselfMeanwhile) {
    loseLives(5);
    tap("EnergyRoot");
    // One life comes from the half hour that passes under the playing video, the other from the
    // video itself.
    drive("tap btn-video\nwait 1\nclock 1800\nwait 10");
    EXPECT_EQ(lives().Energy(), 2);
}

TEST_F(OnTheMap, OtherGamesAreSuggestedOnceInARunAndOnlyAfterTheCloseButton) {
    loseLives(5);
    // The back button neither brings the suggestion nor uses it up, so the first close button
    // still gets it and the second finds it spent. Each round must end with an empty stack, or the
    // next tap on the map would not land.
    for (const auto& [byButton, suggested] : {std::pair{false, false}, {true, true}, {true, false}}) {
        tap("EnergyRoot");
        byButton ? tap("btn-close") : pressBack();
        runFor(2);
        EXPECT_EQ(windows().PeekWindowName(), suggested ? "MoreGames" : "");
        if (suggested) pressBack();
    }
}

TEST_F(OnTheMap, TheThanksCloseTheShopWhoseRowsThenTurnRound) {
    const auto heightOf = [](std::string_view row) { return Object::findActive(row)->position.y; };
    tap("btn-shop");
    EXPECT_EQ(textOf("Row-6/txt-coins"), "2,500");
    EXPECT_GT(heightOf("Row-1"), heightOf("Row-6"));
    buy("Row-2/btn-buy");
    // The 15 coins of the start and 100 from the row.
    EXPECT_EQ(wallet().coins(), 115);
    EXPECT_THAT(windows().names(), IsEmpty());
    EXPECT_TRUE(Object::findActive("EpisodeScreen"));

    // The list is shortened while the shop is closed, and the next opening shows four rows. After
    // the purchase their order is reversed, with Row-4 now above Row-1.
    InAppDataManager::Instance().InAppData.resize(4);
    tap("btn-Coins");
    EXPECT_FALSE(Object::findActive("Row-5"));
    EXPECT_GT(heightOf("Row-4"), heightOf("Row-1"));
    watch("btn-video");
    EXPECT_EQ(wallet().coins(), 116);
}

TEST_F(OnTheMap, WhatIsBoughtForGoodIsNotOfferedAgain) {
    tap("btn-shop");
    tap("btn-removeAds");
    buy("p_removeAdsPopup/PopupBox/background/btn-buy");
    // Unlike a coin row, this purchase leaves the shop open and the game paused behind it.
    EXPECT_THAT(windows().names(), ElementsAre("ShopScreen"));
    EXPECT_TRUE(controller().isGamePaused);
    EXPECT_FALSE(Object::findActive("btn-removeAds") || Object::findActive("removeAdsBtn"));

    tap("dragonContainer");
    buy("Container_2/btn-buy");
    tap("btn-shop");
    tap("dragonContainer");
    EXPECT_FALSE(Object::findActive("Container_1/disabled_BG"));
    // The list is kept in a variable because the iterator found in it is used afterwards; a search
    // in a temporary would give nothing usable.
    const Json buttons = drive("ui")["buttons"];
    const auto owned = std::ranges::find_if(
        buttons, [](const Json& button) { return button["path"].get<std::string>().ends_with("Container_2/btn-buy"); });
    // The owned product's button may be absent from the list or be listed as covered. The end is
    // tested first, since it must not be dereferenced.
    EXPECT_TRUE(owned == buttons.end() || owned->value("covered", "").ends_with("Container_2/disabled_BG"))
        << "the product owned takes no press";
    EXPECT_FALSE(AdPort::local().isShowing(AdFormat::Banner));
}

TEST_F(OnTheMap, TheShopLeadsBackToTheBoosterScreen) {
    windows().open(LoadingBoost::templatePath);
    // The help may lie over the booster screen and would take the tap, so back is pressed until it
    // is gone.
    for (runFor(3); Object::findActive("HelpContainer"); runFor(3)) pressBack();
    tap("btn-coins");
    EXPECT_THAT(windows().names(), ElementsAre("ShopScreen"));
    tap("btn-close");
    EXPECT_THAT(windows().names(), ElementsAre("Loading_indicator_boost"));
}

TEST_F(OnTheMap, TheSmallRewardPopupsStayUntilTheyAreAnswered) {
    drive("popup p_ExtraMoves");
    // Back must leave the popup standing, otherwise there would be no claim button to tap next.
    pressBack();
    tap("btn-claim");
    EXPECT_EQ(prefs::isExtraMovesClaimed.get(), 3);

    loseLives(3);
    drive("popup p_FreeEnergy");
    tap("btn-reloadlife");
    EXPECT_EQ(lives().Energy(), 5);

    // With every power in the table off, the popup does not stay. With a single one switched on,
    // the draw can have only one result, which makes the text below predictable.
    for (const PowerInfo& power : powerTable) gameData().game.setPowerStatus(power.type, false);
    drive("popup p_WatchVideo\nwait 1");
    EXPECT_THAT(windows().names(), IsEmpty()) << "there is nothing to draw";
    gameData().game.setPowerStatus(GameRewardType::Movesplus, true);
    drive("popup p_WatchVideo\nwait 1");
    pressBack();
    EXPECT_EQ(textOf("txt-powerdetails"), "Your free booster: moves");
}

// Opens a three-by-three board, its rows parted by slashes, and lets it run for 5 seconds before a
// test uses it.
class InALevel : public testing::Test {
    void SetUp() override {
        openBoard("1 2 1 / 2 1 3 / 3 3 2");
        runFor(5);
    }
};

TEST_F(InALevel, APowerPackSendsForCoinsAndComesBackWithTheLevelStillPaused) {
    gameData().game.setPowerCount(GameRewardType::Swap, 0, false);
    // 10 coins do not pay for the pack, but with those of Row-1 they pay it exactly, as the final
    // 0 shows. The level stays paused through the shop and the way back, and goes on only when the
    // pack is bought.
    coins::setBalance(10);
    showShop(GameRewardType::Swap);
    EXPECT_EQ(textOf("Power-2/ribbon/Sale-Text"), "Save 20%");
    tap("Power-2/Btn-Buy");
    buy("Row-1/btn-buy");
    EXPECT_THAT(windows().names(), ElementsAre("PowerPurchase"));
    EXPECT_TRUE(controller().isGamePaused);

    tap("Power-2/Btn-Buy");
    EXPECT_EQ(wallet().coins(), 0);
    EXPECT_EQ(gameData().game.getPowerCount(GameRewardType::Swap), 5);
    EXPECT_TRUE(gameData().game.getPowerStatus(GameRewardType::Swap));
    EXPECT_FALSE(controller().isGamePaused);
}

TEST_F(InALevel, TheDiscoBarIsFilledForCoinsAndItsVideoIsOfferedOnce) {
    // One short of the 25 coins that filling the bar costs, so the coin button leads to the shop
    // first.
    coins::setBalance(24);
    CallDragonShop(false);
    // Looks the part up afresh on each call, so the checks after the trip to the shop read the
    // popup as it then stands.
    const auto partOf = [](std::string_view part) -> const Object& {
        return *Object::findActive("ShopScreen_gameplay")->findDeep(part);
    };
    runFrames(2);
    EXPECT_FLOAT_EQ(partOf("btn-coinbuy").position.y, -222);
    EXPECT_FLOAT_EQ(partOf("PopupBox/background").size.y, 876);
    // Breaking the video off still uses up its offer, as the hidden button shows later.
    watch("btn-video", false);
    tap("btn-coinbuy");
    EXPECT_THAT(windows().names(), ElementsAre("ShopScreen"));
    coins::setBalance(25);
    tap("btn-close");
    EXPECT_THAT(windows().names(), ElementsAre("ShopScreen_gameplay"));
    EXPECT_TRUE(controller().isGamePaused);
    // findDeep also reaches parts that are switched off, so the hidden button can be asked for its
    // state.
    EXPECT_FALSE(Object::findActive("ShopScreen_gameplay")->findDeep("btn-video")->active());
    // Without the video the coin button stands where it was, and the box closes up under it.
    EXPECT_FLOAT_EQ(partOf("btn-coinbuy").position.y, -277);
    EXPECT_FLOAT_EQ(partOf("PopupBox/background").size.y, 750);

    drive("tap btn-coinbuy\nwait 0.4");
    EXPECT_EQ(wallet().coins(), 0);
    EXPECT_TRUE(dragonBar().onFireBarFull());
}

}  // namespace
}  // namespace puffmere
