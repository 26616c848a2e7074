/*
 * Checks which dated sale runs at a given moment, and then how progress, purchases and payment
 * history decide whether a player sees it and on which screen. The first test asks the window
 * table directly, while the others set the date through driver commands and read the sale
 * controller or the command's reply.
 */
#include "events/dated_sales.h"

#include "core/profile.h"
#include "support/game.h"

namespace puffmere {
namespace {

// Dereferences the parsed date, so the text has to be a valid one.
UnixTime at(std::string_view text) { return *parseDateTime(text); }

TEST(DatedSales, EachWindowRunsFromItsFirstMomentToItsEndWhichItLeavesOut) {
    const std::vector<WindowSaleHandler>& windows = SingleDaySaleController::Instance().lstAllSaleDetails;
    const struct {
        const char* now;
        RunnungSale sale;
    } cases[] = {
        {"2020-11-05 15:59:59", RunnungSale::None},        {"2020-11-05 16:00:00", RunnungSale::SingleDay},
        {"2020-11-13 09:59:58", RunnungSale::SingleDay},   {"2020-11-13 09:59:59", RunnungSale::None},
        {"2020-11-19 20:00:00", RunnungSale::BlackFriday}, {"2021-01-03 12:00:00", RunnungSale::CountDown},
    };
    for (const auto& c : cases) {
        // A window holds its start but not its end: the first runs from 16:00:00 on the 5th and is
        // still open at 09:59:58 on the 13th, but closed at 09:59:59. No running window comes back
        // as null.
        const WindowSaleHandler* running = runningWindow(windows, at(c.now));
        EXPECT_EQ(running ? running->saleName : RunnungSale::None, c.sale) << c.now;
    }
    // January's purchases count in the year the window began.
    EXPECT_EQ(saleCountKey(RunnungSale::CountDown, windows.back().startDateSale), "CountDown_InAppCount_2020");
}

TEST(DatedSales, ASaleStartsFromLevelFiveUntilItsFifthPurchase) {
    bootGame();
    drive("progress 4\nsale dated 2020-11-10 12:00:00");
    SingleDaySaleController& sales = SingleDaySaleController::Instance();
    EXPECT_FALSE(SingleDaySaleController::isSingleDaySaleAvailable);

    const Json started = drive("progress 5\nsale dated 2020-11-13 09:59:50");
    EXPECT_EQ(started["sale"], "SingleDay");
    EXPECT_EQ(started["screen"], "SingleDay_SaleScreen") << "for a player who never paid";
    // From 09:59:50 to the end at 09:59:59 leaves 9 s, so the wait of 11 s below passes it.
    EXPECT_NEAR(SingleDaySale_TimerController::OfferRemainingTime, 9, 1);
    EXPECT_EQ(sales.listSaleInfo.size(), 15u);
    drive("wait 11");
    EXPECT_FALSE(SingleDaySaleController::isSingleDaySaleAvailable) << "ended on time";

    drive("sale dated 2020-11-20 12:00:00");
    // The purchases below count toward whichever sale is running, so the test stops here if it is
    // not this one.
    ASSERT_EQ(sales.runnungSale, RunnungSale::BlackFriday);
    for (int purchase = 0; purchase < 4; ++purchase) sales.UpdateInappCountAfterPurchase();
    EXPECT_TRUE(SingleDaySaleController::isSingleDaySaleAvailable);
    sales.UpdateInappCountAfterPurchase();
    EXPECT_FALSE(SingleDaySaleController::isSingleDaySaleAvailable);
    // A new date does not revive the sale: the five purchases are still counted.
    drive("sale dated 2020-11-21 12:00:00");
    EXPECT_EQ(sales.runnungSale, RunnungSale::None) << "capped for the year";
}

// Whoever has paid before is offered the screen for payers, and a large pack makes a whale.
TEST(DatedSales, APurchaseHistoryBringsThePayersScreen) {
    bootGame();
    const Json history = drive("progress 5\npurchases add com.wendlow.puffmere.coin3 4.99 3/7/2020");
    EXPECT_EQ(history["payingType"], "Whale");
    // The tolerance absorbs the rounding of a price such as 4.99 that has been held as a float.
    EXPECT_NEAR(history["highest"].get<double>(), 4.99, 1e-5);
    ASSERT_EQ(history["purchases"].size(), 1u);
    EXPECT_EQ(history["purchases"][0]["date"], "3/7/2020");
    EXPECT_EQ(drive("sale dated 2020-11-13 09:00:00")["screen"], "SingleDay_SaleScreen_Multiple");
    // Dates are month first: 2/30 is no day and 13/7 has no such month. The other two fail on a
    // price that is no number and on a date in another format. A refusal leaves the history at its
    // one purchase.
    for (const char* refused : {"cheap", "4.99 2020-03-07", "4.99 2/30/2020", "4.99 13/7/2020"})
        EXPECT_EQ(driver::run(fmt::format("purchases add com.wendlow.puffmere.coin3 {}", refused))["ok"], false)
            << refused;
    EXPECT_EQ(drive("purchases")["purchases"].size(), 1u);
}

}  // namespace
}  // namespace puffmere
