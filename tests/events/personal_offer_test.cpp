/*
 * Checks the decisions behind the personal offer by passing plain rows and values in and comparing
 * what comes back. A details row is split into products, a user's row and a time become a plan, an
 * event becomes a list of counter names, and past prices become a rule row. The purchase counter
 * named in one test is the same field whose value ends an offer in another. Version comparison is
 * covered at the end. The tests share no state, and their times are parsed from fixed texts.
 */
#include "events/personal_offer.h"

#include "services/game_update.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum OfferPlan::Course;

// Every figure differs between the two products (60 and 50 percent, 160 and 320 coins), so a
// product that took the other's value would show in the test.
DynamicOfferDetails bothOffer() {
    return {.OfferId = 14,
            .Type = "Both",
            .Sku = "com.wendlow.puffmere.spuserofferbundle14, com.wendlow.puffmere.spuseroffercoins14",
            .DiscountValue = 60,
            .CoinsDiscountValue = 50,
            .WrapPower = 2,
            .ScissorPower = 1,
            .Coins = 320,
            .BundleCoins = 160,
            .InfiniteLife = 3};
}

TEST(PersonalOffer, EachProductCarriesItsOwnCoinsAndDiscount) {
    const auto products = offerProducts(bothOffer());
    ASSERT_TRUE(products);
    ASSERT_EQ(products->size(), 2u);
    const OfferProduct& bundle = products->at(0);
    EXPECT_EQ(bundle.sku, "com.wendlow.puffmere.spuserofferbundle14");
    EXPECT_TRUE(bundle.isBundle);
    EXPECT_EQ(bundle.discount, 60);
    EXPECT_EQ(bundle.coins, 160);
    std::vector<std::string> types;
    for (const OfferReward& reward : bundle.rewards) types.push_back(reward.type);
    // ElementsAre fixes the order as well as the content: coins come first, then the powers.
    EXPECT_THAT(types, ElementsAre("coins", "power-1", "power-4", "power-20"));

    const OfferProduct& coins = products->at(1);
    EXPECT_FALSE(coins.isBundle);
    EXPECT_EQ(coins.discount, 50) << "the tag and the old price agree";
    EXPECT_EQ(coins.coins, 320);
    ASSERT_EQ(coins.rewards.size(), 1u);

    // A coin pack of no coins advertises none and grants none, whatever the bundle holds.
    DynamicOfferDetails noCoins = bothOffer();
    noCoins.Coins = 0;
    // A copy, not a reference, so that the pack does not depend on the lifetime of the result it
    // is taken from.
    const OfferProduct pack = offerProducts(noCoins)->at(1);
    EXPECT_EQ(pack.coins, 0);
    EXPECT_THAT(pack.rewards, IsEmpty());
}

TEST(PersonalOffer, ARowThatCannotBeSoldIsSkipped) {
    DynamicOfferDetails single = bothOffer();
    // The type and the number of products have to agree: one product is refused for "Both" but
    // accepted below for "Bundle".
    single.Sku = "com.wendlow.puffmere.spuserofferbundle14";
    EXPECT_FALSE(offerProducts(single)) << "\"Both\" with one product";
    single.Type = "Bundle";
    EXPECT_TRUE(offerProducts(single));
    // Only a separator and blanks: no product is named, so the row is refused although its type
    // was accepted just above.
    single.Sku = " , ";
    EXPECT_FALSE(offerProducts(single));
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters and digits. The seconds are what is left of the countdown or of the offer, and 0
// once it has ended.
struct PlanCase {
    const char* name;
    std::optional<std::string> start;  // none: no row
    int purchases;
    OfferPlan::Course course;
    double seconds;
};

class OfferPlans : public testing::TestWithParam<PlanCase> {};

// At noon, with a countdown of 2 hours and an offer of 24.
TEST_P(OfferPlans, TheRowDecidesThePhase) {
    const PlanCase& c = GetParam();
    const UnixTime noon = *parseDateTime("2026-12-29 12:00:00");
    std::optional<IndividualUserOfferData> row;
    if (c.start) row = IndividualUserOfferData{.OfferStartDate = *c.start, .TotalSalePurchases = c.purchases};
    // The last argument is the number of purchases at which the offer is sold out: with 4 it still
    // runs, with 5 it ends, although time is left.
    const OfferPlan plan = planOffer(row, noon, 2, 24, 5);
    EXPECT_EQ(plan.course, c.course);
    EXPECT_DOUBLE_EQ(plan.seconds, c.seconds);
    // Only these two courses hand out a new start. It lies at the end of the 2-hour countdown,
    // 7200 seconds after noon.
    if (c.course == NewRow || c.course == SetStart) EXPECT_EQ(plan.start, noon + 7200);
}

// A start at 13:00 is 3600 seconds ahead, so it still counts down. One at 10:00 is 2 hours old and
// leaves 22 of the 24. One two days earlier is 50 hours old and over. An empty start or "0" counts
// as not set and gets a new one, while a text that is no date ends the offer.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfferPlans,
    testing::Values(PlanCase{"NoRow", std::nullopt, 0, NewRow, 7200}, PlanCase{"NoStart", "", 0, SetStart, 7200},
                    PlanCase{"StartZero", "0", 0, SetStart, 7200},
                    PlanCase{"CountingDown", "2026-12-29 13:00:00", 0, CountDown, 3600},
                    PlanCase{"CountingDownInTheOtherForm", "12/29/2026 1:00:00 PM", 0, CountDown, 3600},
                    PlanCase{"Running", "2026-12-29 10:00:00", 4, Offer, 22 * 3600},
                    PlanCase{"SoldOut", "2026-12-29 10:00:00", 5, End, 0},
                    PlanCase{"OverInTime", "2026-12-27 10:00:00", 0, End, 0},
                    PlanCase{"Garbled", "tomorrow-ish", 0, End, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PersonalOffer, TheCountersOfAnEventFollowWhereItHappened) {
    using enum PurchaseType;
    using enum OfferPurchasedFrom;
    EXPECT_THAT(individualOfferCounters(None, ShopScreen, true), ElementsAre("ShopVisit"));
    // A purchase raises both the counter of its product and place and TotalSalePurchases, the
    // field that planOffer holds against its limit. Were it missed, the offer would outlast its
    // last sale.
    EXPECT_THAT(individualOfferCounters(Coins, ShopScreen, false),
                ElementsAre("CoinsPurchasedFromShop", "TotalSalePurchases", "ShopVisit"));
    EXPECT_THAT(individualOfferCounters(None, LevelFailBanner, true), IsEmpty());
    EXPECT_THAT(individualOfferCounters(Bundle, OfferPopup, true),
                ElementsAre("PopupViewed", "BundlesPurchasedFromPopup", "TotalSalePurchases", "PopupClicked"));
    // A bundle reported from the coins part of the shop counts nowhere, not even in the total.
    EXPECT_THAT(individualOfferCounters(Bundle, ShopScreenCoins, true), IsEmpty());

    // The counters for all users keep a total for each place, where a single user's row keeps one
    // for the whole sale.
    EXPECT_THAT(allUsersOfferCounters(Bundle, ShopScreen, true),
                ElementsAre("BundlesPurchasedFromShop", "Google", "TotalPurchaseFromShop", "ShopVisit"));
    EXPECT_THAT(allUsersOfferCounters(Coins, LevelFailBanner, true),
                ElementsAre("CoinsPurchasedFromLFBanner", "Google", "TotalPurchaseFromLFBanner"));
    EXPECT_THAT(allUsersOfferCounters(None, OfferPopup, true), ElementsAre("PopupViewed", "PopupClicked"));
    EXPECT_THAT(allUsersOfferCounters(None, LevelFailBanner, false), IsEmpty());
}

TEST(PersonalOffer, TheRuleRowRecordsWhatWasExamined) {
    const UnixTime now = *parseDateTime("2026-12-29 08:30:00");
    // Braces make a list of the one price given.
    const ConditionalOfferData few = conditionalOfferRow(chooseOffer(std::vector{0.99f}), "a", now);
    EXPECT_EQ(few.Condition_Id, "1-1");
    EXPECT_EQ(few.Offer_Id, 13);
    EXPECT_EQ(few.TransactionsToCheck, 1);
    EXPECT_EQ(few.TransactionsPercentage, 0);
    EXPECT_EQ(few.OfferGiven, "Yes");
    EXPECT_EQ(few.OfferDate, "2026-12-29");
    EXPECT_EQ(few.UpdatedDateTime, "2026-12-29 08:30:00");

    // Parentheses make five purchases of 19.99 each. Half of five is 2.5, and the row holds 2
    // transactions to check.
    const ConditionalOfferData many = conditionalOfferRow(chooseOffer(std::vector(5, 19.99f)), "a", now);
    EXPECT_EQ(many.TransactionsPercentage, 50);
    EXPECT_EQ(many.TransactionsToCheck, 2);
    const ConditionalOfferData dear = conditionalOfferRow(chooseOffer(std::vector{99.99f}), "a", now);
    // An offer number of -1 goes with "No": a single purchase at 99.99 leads to no offer.
    EXPECT_EQ(dear.Offer_Id, -1);
    EXPECT_EQ(dear.OfferGiven, "No");
}

TEST(StoreVersion, ComparesNumberByNumber) {
    EXPECT_GT(versionOf("1.2.3"), versionOf("1.2.2"));
    EXPECT_GT(versionOf("1.10"), versionOf("1.9")) << "ten is more than nine";
    EXPECT_LT(versionOf("1.9.10"), versionOf("2.0.0"));
    EXPECT_GT(versionOf("2"), versionOf("1.9.9"));
    // A part that is left out counts as zero.
    EXPECT_EQ(versionOf("1.3"), versionOf("1.3.0"));
    // Text that cannot be read gives the default version, not an error.
    EXPECT_EQ(versionOf("garbled"), Version{});
}

}  // namespace
}  // namespace puffmere
