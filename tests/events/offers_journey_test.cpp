// The offers as a player meets them, on the embedded cloud as a fresh game finds it.
#include "../map/map_fixture.h"
#include "board/flow/game_play_controller.h"
#include "core/market.h"
#include "core/profile.h"
#include "engine/core/paths.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/screen.h"
#include "engine/render/text.h"
#include "engine/scene/templates.h"
#include "engine/storage/safe_file.h"
#include "events/offers.h"
#include "events/personal_offer.h"
#include "events/theme_sale.h"
#include "locale/locale_manager.h"
#include "platform/embedded_cloud.h"
#include "platform/local_store.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "services/session_manager.h"
#include "shop/screens/store_front.h"
#include "shop/store/in_app_data_manager.h"
#include "support/board_fixture.h"

namespace puffmere {
namespace {

// Asks the driver afresh on each call, so a list taken before a tap or a wait says nothing of what
// came after. Tests that need the popup in front look at back().
std::vector<std::string> popups() { return drive("state")["popups"]; }

class Offers : public MapTest {
protected:
    // The cloud's folder is set before the map opens, so that the game starts on it. The wait for
    // the UniqueId, five seconds at most, matters to the tests that read the player's own rows:
    // until the profile has one, the player is not yet known to the cloud.
    static void openMapOnACloud(int level) {
        setCloudFolder(engine::dataFolder() / "cloud");
        openMap(level);
        ASSERT_TRUE(runUntil([] { return !profile().UniqueId.empty(); }, 5));
    }
};

TEST_F(Offers, APaidOfferCountsDownOnTheMapThenSellsInItsPopupAndTheRowsRise) {
    openMapOnACloud(23);
    drive("offer start 15\nwait 2");
    ASSERT_THAT(popups(), testing::Contains("PreviousOfferScreen")) << "the countdown is announced";
    EXPECT_EQ(textOf("PreviousOfferScreen/PopupBox/background/Timer/txt-timer"), "01:59:59");
    tapButton("btn-ok");

    // 7200 seconds are the countdown's full two hours. The wait after the jump gives the timeline
    // its next updates, since the countdown's end and the offer's start come in separate ones.
    drive("clock 7200\nwait 3");
    ASSERT_THAT(popups(), testing::Contains("OfferScreen"));
    // The popup shows either a coin pack or a bundle, and the test does not choose which. It reads
    // the product from the button, and the discount and the counted column below follow from
    // whether the sku contains "bundle".
    const std::string sku = Object::findActive("OfferScreen/PopupBox/background/Content/btn-buy")->get<StoreSKU>().sku;
    const SkuData& product = *InAppDataManager::Instance().GetSkuDataForKey(sku);
    EXPECT_EQ(product.discount, sku.find("bundle") != std::string::npos ? 60 : 50) << "its own discount";
    // Taken before the tap, so that the check after the purchase measures the grant alone,
    // whatever the player started with.
    const int coinsBefore = profile().Coins;
    // The thanks close the popup that sold, as they do any.
    drive("tap btn-buy\nwait 1.5\ntap btn-store-buy\nwait 7\ntap btn-ok\nwait 2");
    EXPECT_THAT(popups(), testing::Not(testing::Contains("OfferScreen")));
    EXPECT_EQ(profile().Coins, coinsBefore + TryParseInt(product.rewardtext)) << "as the offer's row grants";
    EXPECT_EQ(OfferController::Instance().CurrentPurchaseCount, 1);

    // Gives the counts time to reach the cloud's tables, which are read next.
    runFor(1);
    const Json mine = rows("pf_dynamic_offers_individuals_data")[0];
    EXPECT_EQ(mine["PopupViewed"], 1);
    EXPECT_EQ(mine["TotalSalePurchases"], 1);
    EXPECT_EQ(mine[sku.find("bundle") != std::string::npos ? "BundlesPurchasedFromPopup" : "CoinsPurchasedFromPopup"],
              1);
    // The table for all players is found by the offer's title, not by the player, and counts the
    // sale under the store's name as well.
    EXPECT_EQ(rows("pf_dynamic_offers_all_data", "OfferTitle=Offer_9_99")[0]["Google"], 1);

    // Its closing after a purchase counted nothing more.
    EXPECT_EQ(rows("pf_dynamic_offers_individuals_data")[0]["PopupViewed"], 1);
}

// The countdown and the offer are announced on the map alone: begun while the title shows, even after the map was
// left for it, they open nothing over the title, and the map shows the offer's button when the player comes to it.
TEST_F(Offers, ACountdownAndAnOfferBegunOnTheTitleOpenNothingOverIt) {
    openMapOnACloud(23);
    // Closes what lies over the map, then goes back to the title. The next line makes sure that
    // the title stands alone, so that a popup found later can have come from the offer only.
    drive("close\nback\nwait 3");
    ASSERT_EQ(drive("state")["screens"], Json::parse(R"(["MainScreen"])"));
    drive("offer start 15\nwait 3");
    // An empty list of popups would also be found if the countdown had never begun. This flag, and
    // the offer's own flag below, show that it did run and merely stayed quiet.
    ASSERT_TRUE(OfferController::Instance().isOfferCountDownStarted);
    EXPECT_THAT(popups(), testing::IsEmpty()) << "the countdown";
    drive("clock 7200\nwait 3");
    ASSERT_TRUE(OfferController::Instance().isOfferAvailable);
    EXPECT_THAT(popups(), testing::IsEmpty()) << "the offer";

    tapButton("btn-play");
    drive("wait 4\nclose");
    EXPECT_TRUE(Object::findActive("OfferContainer/btn-offer")) << "the map's way to the offer";
}

TEST_F(Offers, TheShopShowsTheRunningOfferAndCountsAVisit) {
    openMapOnACloud(23);
    drive("offer start 15\nwait 2");
    tapButton("btn-ok");
    drive("clock 7200\nwait 3");
    tapButton("btn-close");
    drive("popup ShopScreen\nwait 2");
    // The shop's panel bears the same name as the one on the level failed window, so the path
    // starts with the window to tell them apart.
    ASSERT_TRUE(Object::findActive("ShopScreen/OfferScreen-LevelComplete"));
    // Whole on a phone's narrow screen, in either shape.
    for (const char* shape : {"640 1136", "1136 640", "640 960"}) {
        drive(fmt::format("resize {}\nwait 1", shape));
        const Rect panel = screenRect(Object::findActive("ShopScreen/OfferScreen-LevelComplete"));
        // Two opposite corners are enough: if both lie within the screen's rectangle, so does all
        // that is between them.
        EXPECT_TRUE(Screen::rect().contains(panel.min) && Screen::rect().contains(panel.max)) << shape;
    }
    tapButton("btn-close");
    drive("wait 1");
    // The shop was opened once and resized three times, so a count of 1 also shows that a new
    // shape is not taken for a new visit.
    EXPECT_EQ(rows("pf_dynamic_offers_individuals_data")[0]["ShopVisit"], 1);
    EXPECT_EQ(rows("pf_dynamic_offers_all_data", "OfferTitle=Offer_9_99")[0]["ShopVisit"], 1);
}

// The shop makes room for the offer's panel as it arrives. A coin pack tapped at any moment about then, the shop having
// taken touches a little before, opens the store's sheet, or the driver says that the tap was not taken: never does a
// tap that the driver answered go by with nothing bought.
TEST_F(Offers, ACoinPackTappedAsTheShopMakesRoomForTheOfferIsBought) {
    openMapOnACloud(23);
    drive("offer start 15\nwait 2");
    tapButton("btn-ok");
    drive("clock 7200\nwait 3");
    // Closes the windows one at a time, from the one on top, with a second between them so that
    // each has gone before the next is looked up.
    for (runFor(1); !windows().empty(); runFor(1)) windows().close(windows().PeekWindow());
    // At this level a player who has not paid would get the starter pack over the shop, and it
    // would stand in the way of the taps on the coin pack.
    StartupOfferController::Instance().doShowOnShopScreen = false;
    int bought = 0;
    // Twenty-five rounds, each opening the shop anew and tapping one frame later than the last,
    // sweep across the moment at which the panel arrives. A fault that lasts a single frame would
    // be stepped over by a coarser sweep.
    for (int frames = 48; frames <= 72; ++frames) {
        SCOPED_TRACE(fmt::format("{} frames after the shop was opened", frames));
        waitForTouch();
        // The driver waits in seconds, so the frames are multiplied by the length of one.
        drive(fmt::format("tap btn-Coins\nwait {}", frames * Time::step));
        ASSERT_TRUE(Object::findActive("ShopScreen/OfferScreen-LevelComplete"));
        // The answer is kept because a refused tap is a fair outcome here. What must not happen is
        // an answer of ok with no store sheet within the second that follows.
        const Json tapped = driver::run("tap Row-1/btn-buy");
        if (tapped["ok"]) {
            EXPECT_TRUE(runUntil([] { return StorePort::local().isAsking(); }, 1)) << "the tap was answered";
            // Adds one for a sheet that opened. The sheet is cancelled below, so no round pays for
            // anything and the next one starts with the same player and offer.
            bought += StorePort::local().isAsking();
        }
        if (StorePort::local().isAsking()) drive("tap btn-store-cancel\nwait 1");
        for (runFor(0.5f); !windows().empty(); runFor(0.5f)) windows().close(windows().PeekWindow());
    }
    // Of 25 taps at most four may be refused. Without this bound the test would pass even if the
    // shop took no touch at all, as the check inside the loop is made for taken taps alone.
    EXPECT_GT(bought, 20) << "the shop takes touches once it is in";
}

// What a bundle holds is read between the counts below its powers and the price it had, in the popup and the shop's
// panel, in a language whose words are long.
TEST_F(Offers, ABundlesContentsStandClearOfItsCountsAndItsFormerPrice) {
    openMapOnACloud(23);
    drive("language DE\noffer start 15\nwait 2");
    tapButton("btn-ok");
    drive("clock 7200\nwait 3\nclose");
    // The offer holds a coin pack and a bundle, and each showing picks one of them.
    const auto expectClear = [](std::string_view window, std::string_view holder) {
        // Opens the window again until a bundle is the one picked, and gives up after 30 showings.
        // The first turn also opens the window itself, since nothing under the holder is active
        // before that.
        for (int showing = 0; showing < 30 && !Object::findActive(fmt::format("{}BundleContent", holder)); ++showing)
            drive(fmt::format("close\npopup {}\nwait 1.5", window));
        std::optional<Rect> contents, formerPrice;
        std::vector<Rect> counts;
        const Json shown = drive("ui");
        for (const Json& text : shown["texts"]) {
            const std::string path = text["path"];
            // Texts of other windows and panels are passed over, so only those under the holder
            // are compared with one another.
            if (path.find(holder) == std::string::npos) continue;
            const Json& at = text["rect"];
            // The driver gives left, top or bottom edge, width and height, while Rect wants two
            // corners: 10, 20, 30, 5 becomes (10, 20) to (40, 25).
            const Rect rect{{at[0], at[1]},
                            {at[0].get<float>() + at[2].get<float>(), at[1].get<float>() + at[3].get<float>()}};
            if (path.ends_with("BundleContent/Text")) contents = rect;
            if (path.ends_with("txt-prevoius-discount")) formerPrice = rect;
            if (path.find("PowerContainer/") != std::string::npos) counts.push_back(rect);
        }
        // Insists that all three kinds of text were found. With no counts the loop below would
        // check nothing, and an empty optional must not be read.
        ASSERT_TRUE(contents && formerPrice && !counts.empty()) << holder << ": a bundle with its powers";
        EXPECT_FALSE(contents->overlaps(*formerPrice)) << holder;
        for (const Rect& count : counts) EXPECT_FALSE(contents->overlaps(count)) << holder;
    };
    expectClear("OfferScreen", "OfferScreen/PopupBox/background/Content/");
    expectClear("ShopScreen", "ShopScreen/OfferScreen-LevelComplete/Content/");
    drive("close\nlanguage EN");
}

// What a bundle holds is told in the words that each number asks for, in the popup and in the shop's panel: Romanian
// counts up to nineteen without "de", and French counts one alone as one.
TEST_F(Offers, ABundlesContentsTakeTheWordsTheirNumbersAskFor) {
    openMapOnACloud(23);
    drive("offer start 15\nwait 2");
    tapButton("btn-ok");
    drive("clock 7200\nwait 3\nclose");
    OfferController& offer = OfferController::Instance();
    const auto bundle = std::ranges::find_if(
        offer.OfferInAppSkus, [](const std::string& sku) { return sku.find("bundle") != std::string::npos; });
    ASSERT_NE(bundle, offer.OfferInAppSkus.end());
    // Leaves the bundle as the offer's one product, so that each showing must pick it. The braces
    // copy the string before the list is replaced; the iterator is no longer valid afterwards,
    // which is why the next line reads the list again.
    offer.OfferInAppSkus = {*bundle};
    // A reference into the manager's own table, not a copy: the rewards written to it in the loop
    // are those that the popup and the panel read.
    SkuData& product = *InAppDataManager::Instance().GetSkuDataForKey(offer.OfferInAppSkus[0]);
    // The rows stand on both sides of the points where the words change: 19 hours against 24 for
    // Romanian's "de", and one power or coin against several.
    const struct {
        std::string_view language;
        int coins, powers, lifeHours;
        std::string_view shown;
    } bundles[] = {
        {"RO", 350, 5, 2, "Monede: 350 + 5 puteri + 2 ore de vieți nelimitate"},
        {"RO", 350, 1, 24, "Monede: 350 + 1 putere + 24 de ore de vieți nelimitate"},
        {"RO", 350, 7, 19, "Monede: 350 + 7 puteri + 19 ore de vieți nelimitate"},
        {"EN", 1, 1, 3, "1 coin + 1 power + 3 hours of endless lives"},
        {"EN", 350, 5, 2, "350 coins + 5 powers + 2 hours of endless lives"},
        {"FR", 1, 1, 2, "1 pièce + 1 pouvoir + 2 heures de vies infinies"},
        {"DE", 1, 1, 20, "1 Münze + 1 Extra + 20 Stunden endlose Leben"},
        {"PL", 350, 5, 2, "Monety: 350 + Moce: 5 + 2 godz. nieskończonych żyć"},
    };
    for (const auto& [language, coins, powers, lifeHours, shown] : bundles) {
        SCOPED_TRACE(fmt::format("{}: {} coins, {} powers, {} hours", language, coins, powers, lifeHours));
        product.rewardtext = std::to_string(coins);
        // The hours of endless lives go in as the amount of power-20. The other powers are
        // separate entries of one each, so 5 powers are power-1 to power-5, and the text has to
        // add them up. The counts here stay well below 20, so no entry collides with the hours.
        product.purchaserewardsdata = {{"coins", coins}, {"power-20", lifeHours}};
        for (int power = 1; power <= powers; ++power)
            product.purchaserewardsdata.push_back({fmt::format("power-{}", power), 1});
        // The popup is opened after the language and the rewards have been changed, and closed
        // before the shop is looked at, so each text is made from this row's values.
        drive(fmt::format("language {}\npopup OfferScreen\nwait 1.5", language));
        EXPECT_EQ(textOf("OfferScreen/PopupBox/background/Content/BundleContent/Text"), shown) << "the popup";
        drive("close\npopup ShopScreen\nwait 1.5");
        EXPECT_EQ(textOf("ShopScreen/OfferScreen-LevelComplete/Content/BundleContent/Text"), shown) << "the shop";
        drive("close");
    }
    drive("language EN");
}

TEST_F(Offers, TheLevelFailedPanelSellsTheOfferAndCountsOnlyWhatItSold) {
    openMapOnACloud(23);
    drive("offer start 15\nwait 2");
    tapButton("btn-ok");
    drive("clock 7200\nwait 3");
    tapButton("btn-close");
    runFor(1);
    // The offer's popup has already been seen on the map, so the count is not zero. It is
    // remembered here and compared at the end, which leaves the panel's own part to be judged.
    const int viewed = rows("pf_dynamic_offers_individuals_data")[0]["PopupViewed"];

    buildBoard("1 2 1 1 3 / 3 4 5 2 4 / 5 1 2 3 5 / 2 3 4 5 1");
    // Reports the failure straight to the controller instead of playing the level to its end. The
    // window takes its time to come, hence the wait of up to ten seconds for its panel.
    gamePlayController().OnLevelFailed({.levelNo = testLevelNo});
    ASSERT_TRUE(
        runUntil([] { return static_cast<bool>(Object::findActive("LevelFailed/OfferScreen-LevelComplete")); }, 10));
    const std::string sku = Object::findActive("OfferScreen-LevelComplete/Content/btn-buy")->get<StoreSKU>().sku;
    drive("tap btn-buy\nwait 1.5\ntap btn-store-buy\nwait 7\ntap btn-ok\nwait 2");
    runFor(1);
    const bool bundle = sku.find("bundle") != std::string::npos;
    const Json mine = rows("pf_dynamic_offers_individuals_data")[0];
    // The same purchase is counted in a different column from the popup's: by where it was sold,
    // and by whether it was a bundle or coins.
    EXPECT_EQ(mine[bundle ? "BundlesPurchasedFromLFBanner" : "CoinsPurchasedFromLFBanner"], 1);
    EXPECT_EQ(mine["TotalSalePurchases"], 1);
    EXPECT_EQ(mine["PopupViewed"], viewed) << "a panel's view counts nothing";
    EXPECT_EQ(rows("pf_dynamic_offers_all_data", "OfferTitle=Offer_9_99")[0]["TotalPurchaseFromLFBanner"], 1);
}

// An operator raises the store's version in the table: the next session update brings the prompt to the map.
TEST_F(Offers, ANewerStoreVersionInTheTableBringsTheUpdatePrompt) {
    openMapOnACloud(23);
    drive("close\nwait 1");
    std::string store = market().CurrentMarketPlace;
    // Goes through unsigned char because std::tolower is undefined for negative values, which a
    // plain char may hold.
    std::ranges::transform(store, store.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The constant written below is named after this store, so on another one the prompt would
    // have no reason to come and the failure would mislead.
    ASSERT_EQ(store, "google");
    drive(R"(cloud put pf_constants_data {"ConstantName": "Google_Update_Version", "Value": "99.0"})");
    // Called directly, so that the table is looked at now and not when a session next comes round.
    IpAddressManager::Instance().CheckForLocalUser();
    drive("wait 3");
    EXPECT_THAT(popups(), testing::Contains("p_UpdateAvailable"));
}

TEST_F(Offers, TheThemeSaleCountsItsTierOnceAndEveryShowingAndEndsOnTime) {
    openMapOnACloud(23);
    drive("special on\npopup p_Sale_super\nwait 1.5");
    // The preference turns to 1 when the player's tier has been noted. Waiting for it keeps the
    // second popup from opening before the first has been counted.
    ASSERT_TRUE(runUntil([] { return IntPref{"Non_Paying"}.get() == 1; }, 5));
    EXPECT_EQ(textOf("p_Sale_super/PopupBox/background/Coins/sale-text/txt_dis"), "60%");
    EXPECT_FALSE(Object::findActive("p_Sale_super/PopupBox/background/Coins/Sale-dis")) << "no old prices here";
    tapButton("btn-close");
    drive("popup p_Sale\nwait 1.5");
    EXPECT_EQ(textOf("p_Sale/PopupBox/background/Coins/Sale-dis/txt-oldPrice"), "$2.48");
    tapButton("btn-close");
    runFor(0.5f);
    const Json row = rows("pf_theme_sale_conditions_data", "ConditionTitle=Non_Paying")[0];
    // Two popups of the sale were shown, p_Sale_super and p_Sale. The player counts once for the
    // tier, while both showings are counted.
    EXPECT_EQ(row["TotalAffectedUsers"], 1);
    EXPECT_EQ(row["PopupViewed"], 2);

    // The three days end while the popup of both products is open: it closes, and nothing opens the sale again.
    drive("popup p_Sale_super\nwait 1.5\nclock 259200\nwait 2");
    EXPECT_THAT(popups(), testing::Not(testing::Contains("p_Sale_super")));
    // 259200 seconds are three days of 86400, so the sale has run out exactly. Its popup has to
    // close by itself, as no button was tapped.
    EXPECT_FALSE(isThemeSaleLeft());
    drive("close\npopup ShopScreen\nwait 3");
    EXPECT_THAT(popups(), testing::Not(testing::AnyOf(testing::Contains("p_Sale"), testing::Contains("p_Sale_2"))));
    drive("close\nwait 1");
    EXPECT_FALSE(Object::findActive("rightColumn/btn-Sale")) << "the map's button is gone";
}

// A one-pixel picture.
constexpr unsigned char onePixel[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF,
    0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// The driver's upload takes a file and not bytes, so the bytes go through one file that each call
// overwrites. The name under which the cloud keeps them is given separately.
void uploadBanner(std::string_view name, std::string bytes) {
    const std::filesystem::path file = engine::dataFolder() / "upload.png";
    ASSERT_TRUE(engine::replaceFile(file, bytes));
    drive(fmt::format("cloud upload {} {}/{} {}", offerBannerBucket, offerBannerFolder, name, file.string()));
}

// Returns the sprite of whichever content is showing, coins or bundle, as the popup picks one of
// them. It is an empty string when neither is active, for instance with the popup closed.
std::string offerPicture() {
    for (const std::string_view content : {"CoinsContent", "BundleContent"})
        if (const Ref<Object> shown =
                Object::findActive(fmt::format("OfferScreen/PopupBox/background/Content/{}", content)))
            return shown->findDeep("Image-Coins")->get<Image>().sprite();
    return "";
}

TEST_F(Offers, BannersFromTheCloudReplaceTheOffersPicturesAndABadOneIsLeftOut) {
    openMapOnACloud(23);
    drive("offer start 15\nwait 2");
    tapButton("btn-ok");
    drive("clock 7200\nwait 3");
    ASSERT_THAT(popups(), testing::Contains("OfferScreen"));
    const std::string own = offerPicture();
    EXPECT_FALSE(own.starts_with("banner-")) << "nothing downloaded yet";
    tapButton("btn-close");

    // The length is passed because the picture contains zero bytes, at which a string built from
    // the pointer alone would end.
    const std::string good(reinterpret_cast<const char*>(onePixel), sizeof onePixel);
    std::string garbled = good;
    // Flips a single bit and keeps the length, so this picture can be told from the good one by
    // its content only. The bundle's bad picture below fails the other way, by being cut to 50
    // bytes.
    garbled[45] ^= 0x10;
    uploadBanner("OfferCoin_1.png", good);
    uploadBanner("OfferCoin_2.png", garbled);
    uploadBanner("OfferBundle_1.png", good);
    uploadBanner("OfferBundle_2.png", good.substr(0, 50));
    uploadBanner("Elsewhere.png", good);
    const Json answer = drive("offer banners");
    // Five files were uploaded and two are bad. Elsewhere.png is a good picture and is among the
    // three kept, yet its name belongs to neither product, so it appears in no list of banners.
    EXPECT_EQ(answer["kept"], 3) << "the garbled and the cut-short pictures are not kept";
    EXPECT_EQ(answer["offer"]["banners"]["Coin"], Json::array({"banner-OfferCoin_1"}));
    EXPECT_EQ(answer["offer"]["banners"]["Bundle"], Json::array({"banner-OfferBundle_1"}));
    EXPECT_FALSE(answer["offer"]["banners"].contains("Elsewhere"));
    EXPECT_EQ(OfferController::Instance().ImageToDisplay.at("Coin"), 1);

    drive("popup OfferScreen\nwait 1.5");
    // The popup may show either product, and each has one good banner, so the check goes no
    // further than the part that both names share.
    EXPECT_THAT(offerPicture(), testing::StartsWith("banner-Offer"));

    // Names that would lead out of the folder, and a picture that is not there.
    const OfferController& offer = OfferController::Instance();
    // The bytes are the good picture's, so the refusal can be due to the name alone.
    for (const std::string_view name : {"../OfferCoin.png", "", "..", "sub/OfferCoin.png"})
        EXPECT_FALSE(offer.SaveBannerToPath(good, name)) << name;
    EXPECT_FALSE(offer.LoadTextureFromFile("OfferCoin_9.png"));
    EXPECT_TRUE(offer.CheckIfBannerExists("OfferCoin_1.png"));
}

TEST_F(Offers, TheThemeSalesOneProductPopupsChangeShapeWithTheScreen) {
    openMap(23);
    drive("special on\npopup p_Sale_2\nwait 1.5");
    // Looked up again at each call, so the values are those of the shape that the popup has at
    // that moment.
    const auto box = [] { return Object::findActive("p_Sale_2/PopupBox/background")->size; };
    const auto button = [] { return Object::findActive("p_Sale_2/PopupBox/background/Bundle/btnSaleCoins")->position; };
    const std::string background = "p_Sale_2/PopupBox/background/";
    const auto part = [](std::string_view popup, std::string_view path) {
        // Only the popup itself is searched for among active objects. Its parts are reached with
        // find, because half of those asked about are expected to be inactive and still have to be
        // found to say so.
        return Object::findActive(popup)->find(fmt::format("PopupBox/background/{}", path));
    };
    const auto shown = [&](std::string_view path) { return part("p_Sale_2", path)->active(); };
    const auto ribbon = [&] {
        const Object& title = *part("p_Sale_2", "img-TitleBox");
        return std::pair(title.get<engine::Image>().sprite(), title.size);
    };
    // Each shape has its hearts, its ribbon at the ribbon's own size, and its container of what the bundle holds.
    const auto expectShape = [&](bool wide) {
        EXPECT_EQ(shown("HeartPortrait"), !wide);
        EXPECT_EQ(shown("HeartLandscape"), wide);
        EXPECT_EQ(ribbon(), wide ? std::pair(std::string("sale-ribbon-landscape"), Vec2(600, 100))
                                 : std::pair(std::string("sale-ribbon-portrait"), Vec2(450, 108)));
        EXPECT_EQ(shown("Bundle/Rewards_portrait"), !wide);
        EXPECT_EQ(shown("Bundle/Rewards"), wide);
        const std::string coins = wide ? "Bundle/Rewards/Horizontal_1/Coins" : "Bundle/Rewards_portrait/Coins";
        EXPECT_TRUE(shown(coins));
        EXPECT_EQ(textOf(background + coins + "/coins_text"), "89") << "written again in the shape's own place";
        EXPECT_EQ(shown(wide ? "Bundle/Rewards/Horizontal_2/Wrap" : "Bundle/Rewards_portrait/Wrap"), true);
    };
    EXPECT_EQ(box(), Vec2(570, 858));
    expectShape(false);
    // Kept for the end of the round trip. Back on the narrow screen the button must be at exactly
    // this place, so a change of shape may not leave a shift behind.
    const Vec3 tall = button();
    drive("resize 1280 720\nwait 1");
    EXPECT_EQ(box(), Vec2(855, 592));
    EXPECT_GT(button().x, tall.x) << "beside the picture";
    expectShape(true);
    drive("resize 640 960\nwait 1");
    EXPECT_EQ(box(), Vec2(570, 858));
    EXPECT_EQ(button(), tall);
    expectShape(false);

    // The coin pack's popup has one container and keeps it; only its hearts and ribbon change.
    drive("popup p_Sale\nwait 1.5\nresize 1280 720\nwait 1");
    EXPECT_TRUE(part("p_Sale", "HeartLandscape")->active());
    EXPECT_FALSE(part("p_Sale", "HeartPortrait")->active());
    EXPECT_EQ(part("p_Sale", "img-TitleBox")->get<engine::Image>().sprite(), "sale-ribbon-landscape");
    EXPECT_TRUE(part("p_Sale", "Coins/Rewards/Coins")->active());
    drive("resize 640 960\nwait 1");
}

// The three places of a dated sale's caption, and its tag on a coin pack.
TEST_F(Offers, ADatedSalesCaptionTakesItsPlace) {
    openMap(23);
    // Two small trees with the caption as the shop and as a popup use it. The containers start
    // inactive and the captions active, so what the checks find afterwards is the component's
    // doing.
    engine::defineTemplate("Tests/Captions", R"(<Object>
        <Object name="Shop" pos="5 40">
            <Text name="Caption"><saleText isShopScreen="true" daysText1="Days"/></Text>
            <Text name="Days"/>
            <Object name="designContainer1" active="false"/>
            <Object name="Container-1" active="false"/>
        </Object>
        <Object name="Popup" pos="5 40">
            <Text name="Caption"><saleText/><Object name="english"/><Object name="txt_daysLeft"/></Text>
        </Object>
    </Object>)");
    Object& captions = engine::instantiate("Tests/Captions");
    // Lets the new objects run for a moment, since the component acts once the game goes on and
    // not while the template is being built.
    runFor(0.1f);
    // The parent was placed at 5, 40. Its height is replaced by the caption's place in units,
    // turned into design pixels, and its x is left alone.
    EXPECT_EQ(captions.child("Shop").position.y, -1.95f * designPixelsPerUnit);
    EXPECT_EQ(captions.child("Shop").position.x, 5);
    EXPECT_TRUE(captions.child("Shop/designContainer1").activeSelf());
    // In the shop both containers come on while the caption and the days text named by daysText1
    // go off. In the popup below, the caption stays and its two children are hidden.
    EXPECT_TRUE(captions.child("Shop/Container-1").activeSelf());
    EXPECT_FALSE(captions.child("Shop/Caption").activeSelf());
    EXPECT_FALSE(captions.child("Shop/Days").activeSelf());
    EXPECT_EQ(captions.child("Popup").position.y, -0.85f * designPixelsPerUnit);
    EXPECT_FALSE(captions.child("Popup/Caption/english").activeSelf());
    EXPECT_FALSE(captions.child("Popup/Caption/txt_daysLeft").activeSelf());
    EXPECT_TRUE(captions.child("Popup/Caption").activeSelf());

    // Sets the game to a day on which this sale runs, so its popup has a sale to show.
    drive("sale dated 2020-11-27 12:00:00\nclose\npopup BlackFriday_SaleScreen_Multiple\nwait 1.5");
    EXPECT_EQ(textOf("Row1/SaleTag/Word"), "Sale");
    drive("language DE\nwait 0.5");
    EXPECT_EQ(textOf("Row1/SaleTag/Word"), GetLocaleString("txt_mapSale")) << "the template's own word";

    // The running sale's own content block, and none of the others'.
    engine::defineTemplate("Tests/SaleContent", R"(<Object><SaleContainer/>
        <Object name="SingleDay_Content"/><Object name="BlackFriday_Content"/><Object name="CountDown_Content"/>
    </Object>)");
    // Three blocks start active and the container has to switch off the two that belong to other
    // sales.
    Object& content = engine::instantiate("Tests/SaleContent");
    runFor(0.1f);
    EXPECT_FALSE(content.child("SingleDay_Content").activeSelf());
    EXPECT_TRUE(content.child("BlackFriday_Content").activeSelf());
    EXPECT_FALSE(content.child("CountDown_Content").activeSelf());
}

// A player who never paid meets a dated sale's one product; once they have bought it, the next sale offers its four.
TEST_F(Offers, ADatedSaleSellsOneProductToANewPayerAndFourOnceTheyHavePaid) {
    openMap(23);
    const auto in = [](std::string_view popup, std::string_view part) {
        return Object::findActive(popup)->findDeep(part);
    };
    const auto skuOn = [&](std::string_view popup, std::string_view button) {
        return in(popup, button)->get<StoreSKU>().sku;
    };
    const auto price = [&](std::string_view popup, std::string_view button) {
        return in(popup, std::string(button) + "/Label")->get<engine::Text>().text();
    };
    drive("sale dated 2020-11-06 12:00:00\nwait 2\nclose");
    // The map's button has this name whichever dated sale is running: the same path opens the
    // later sale's popup further down.
    tapButton("btnSingleDaySale/btn-offer");
    ASSERT_EQ(popups().back(), "SingleDay_SaleScreen");
    EXPECT_EQ(skuOn("SingleDay_SaleScreen", "btnBuy"), "com.wendlow.puffmere.singledaynp1");
    const SkuData& product = *InAppDataManager::Instance().GetSkuDataForKey("com.wendlow.puffmere.singledaynp1");
    EXPECT_EQ(price("SingleDay_SaleScreen", "btnBuy"), product.price);

    const int coins = profile().Coins;
    drive("tap btnBuy\nwait 1.5\ntap btn-store-buy\nwait 7\ntap btn-ok\nwait 2");
    EXPECT_EQ(profile().Coins, coins + TryParseInt(product.rewardtext));
    EXPECT_EQ(IntPref{"SingleDay_InAppCount_2020"}.get(), 1) << "towards the sale's cap for the year";
    EXPECT_GT(gameData().purchases.HighestInApp, 0);

    // The sale keeps the choice it made at its start; the next one, after the first has ended, knows the purchase.
    drive("close");
    // Opened again in the same sale, after the purchase: the popup is still the one with a single
    // product.
    tapButton("btnSingleDaySale/btn-offer");
    EXPECT_EQ(popups().back(), "SingleDay_SaleScreen");
    // The new date ends the first sale and starts the next, which makes its choice with the
    // purchase already in the game data.
    drive("sale dated 2020-11-20 12:00:00\nwait 2");
    EXPECT_THAT(popups(), testing::Not(testing::Contains("SingleDay_SaleScreen"))) << "it closed as its sale ended";
    // Without a date the command changes nothing and just tells which sale is running.
    const Json next = drive("sale dated");
    EXPECT_EQ(next["sale"], "BlackFriday");
    drive("close");
    tapButton("btnSingleDaySale/btn-offer");
    ASSERT_EQ(popups().back(), "BlackFriday_SaleScreen_Multiple");
    const std::string_view popup = "BlackFriday_SaleScreen_Multiple";
    // Within this test the name hides the function rows that reads the cloud's tables.
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"btnBuy", "com.wendlow.puffmere.blackfridaypcoin1"},
        {"btnBuy2", "com.wendlow.puffmere.blackfridaypcoin2"},
        {"btnBuy3", "com.wendlow.puffmere.blackfridayp1"},
        {"btnBuy4", "com.wendlow.puffmere.blackfridayp2"},
    };
    for (const auto& [button, sku] : rows) {
        // Button and product are checked as a pair, so the right four products in the wrong order
        // would fail.
        EXPECT_EQ(skuOn(popup, button), sku);
        EXPECT_EQ(price(popup, button), InAppDataManager::Instance().GetSkuDataForKey(sku)->price) << sku;
    }
}

TEST_F(Offers, ANonPayerMeetsTheStarterPackFromLevelTenInTheShopAndInEvenSessionsOnTheMap) {
    // The session matters to the map alone. Level 9 gets the pack nowhere, even in an even
    // session; level 10 gets it in the shop in sessions 2 and 3, but on the map in session 2 only.
    for (const auto& [level, session, shop, map] :
         {std::tuple{9, 2, false, false}, std::tuple{10, 2, true, true}, std::tuple{10, 3, true, false}}) {
        // Set one short, because opening the map begins a session and counts it: 1 becomes session
        // 2. It must therefore be written before openMap.
        IntPref{"SessionCount"}.set(session - 1);
        openMap(level);
        // What the next session's check finds.
        StartupOfferController& starter = StartupOfferController::Instance();
        starter.CheckforStartupOffer();
        EXPECT_EQ(starter.isStartupOfferAvailable, shop) << level;
        EXPECT_EQ(starter.doShowOnEpisodeScreen, map) << level << " in session " << session;
        drive("popup ShopScreen\nwait 2.5");
        EXPECT_EQ(popups().back() == "StartupScreen", shop) << level;
        // Takes the game down so that the next row opens its map from the start, with its own
        // level and session.
        Application::reset();
    }
}

// A purchase on another screen is noted in the game data alone; the next session's shop keeps the starter pack away.
TEST(StarterPack, APurchaseNotedInTheGameDataKeepsItAwayNextSession) {
    for (const bool paid : {false, true}) {
        // Each round has a folder of its own, so what the paid round saves cannot come from the
        // other. Its two runs of the program share it, which is how the note passes from one
        // session to the next.
        const TemporaryFolder data;
        const std::string options = fmt::format("--now {}", testEpoch);
        const auto first = driveProgram(
            data.path(), fmt::format("progress 10\nsaved set GameData.dat AnyInAppDone {}", paid ? 1 : 0), options);
        // The last answer carries the saved file's text. Checking it first shows that the note was
        // really written, so a pack that stays away later is due to it.
        const std::string noted = first.back()["text"];
        EXPECT_THAT(noted, testing::HasSubstr(fmt::format(R"(<AnyInAppDone value="{}")", paid ? 1 : 0)));
        const auto next = driveProgram(data.path(), "wait 3\nclose\npopup ShopScreen\nwait 2.5\nstate", options);
        EXPECT_EQ(next.back()["popups"].back() == "StartupScreen", !paid) << next.back()["popups"];
    }
}

// The starter pack is looked at again as a session begins, with its popup held back at launch, and after a long
// pause, with the popup left as it was.
TEST_F(Offers, TheStarterPackIsLookedAtAgainAsEachSessionBegins) {
    openMap(10);
    StartupOfferController& starter = StartupOfferController::Instance();
    for (const bool afterPause : {false, true}) {
        SCOPED_TRACE(afterPause ? "after a pause" : "at launch");
        // Both flags are set to what the session's start would have to change: the pack must be
        // found again, and at launch the popup must be held back. After a pause the second flag is
        // expected to keep its true.
        starter.isStartupOfferAvailable = false;
        starter.doShowPopup = true;
        SessionManager::OnSessionStarted.raise(afterPause);
        runFor(1);
        EXPECT_TRUE(starter.isStartupOfferAvailable);
        EXPECT_EQ(starter.doShowPopup, afterPause);
    }
}

// Coins that the operators place in the row are the player's first coins from outside: the starter pack goes.
TEST_F(Offers, TheOperatorsCoinsWithdrawTheStarterPack) {
    openMapOnACloud(12);
    ASSERT_TRUE(runUntil([] { return !rows("pf_userprofile").empty(); }, 5));
    Json row = rows("pf_userprofile")[0];
    const int coins = drive("state")["coins"];
    // The whole row is read, given one more value and put back, so the rest of the player's
    // profile stays as the cloud had it.
    row["CoinsToAdd"] = 50;
    drive("cloud put pf_userprofile " + row.dump());
    StartupOfferController& starter = StartupOfferController::Instance();
    // The pause's own look finds the pack on offer; the coins that the same return brings take it away.
    SessionManager::OnSessionStarted.raise(true);
    ASSERT_TRUE(starter.isStartupOfferAvailable);
    // Waits for the coins to arrive from the cloud, which happens after the session's start has
    // been handled. The pack is looked at once they are in the profile.
    ASSERT_TRUE(runUntil([&] { return drive("state")["coins"] == coins + 50; }, 5));
    EXPECT_FALSE(starter.isStartupOfferAvailable);
}

}  // namespace
}  // namespace puffmere
