/*
 * Checks the theme sale's mapping in both directions: from what a player has paid to a tier and
 * its coin product, and from a bought product back to the tier it counts in.
 */
#include "events/theme_sale.h"

#include "backend/live_counters.h"

namespace puffmere {
namespace {

using enum ThemeSaleConditions;

TEST(ThemeSale, TheTierFollowsTheDearestPurchaseAtTheStoresPrices) {
    // The tier lies above the highest price paid: 4.99 leads to Paying_9_99. A price between two
    // steps stays with the lower one, so 19.98 gives the same tier as 9.99.
    const struct {
        bool purchased;
        float highest;
        ThemeSaleConditions tier;
        std::string_view coins;
    } cases[] = {
        {false, 0, Non_Paying, "com.wendlow.puffmere.npsalecoins"},
        {true, 0.99f, Paying_4_99, "com.wendlow.puffmere.payingsalecoins1"},
        {true, 4.99f, Paying_9_99, "com.wendlow.puffmere.payingsalecoins2"},
        {true, 9.99f, Paying_19_99, "com.wendlow.puffmere.payingsalecoins3"},
        {true, 19.98f, Paying_19_99, "com.wendlow.puffmere.payingsalecoins3"},
        {true, 49.99f, Paying_79_99, "com.wendlow.puffmere.payingsalecoins5"},
    };
    for (const auto& c : cases) {
        const ThemeSaleOffer offer = themeSaleOffer(c.purchased, c.highest);
        EXPECT_EQ(offer.tier, c.tier) << c.highest;
        EXPECT_EQ(offer.coins, c.coins) << c.highest;
    }
    EXPECT_EQ(themeSaleConditionName(Paying_9_99), "Paying_9_99");
}

TEST(ThemeSale, APurchaseCountsInTheTierOfItsProduct) {
    // The second half of the pair is true for coins and false for a bundle.
    EXPECT_EQ(themeSaleProduct("com.wendlow.puffmere.payingsalebundle4", true), std::pair(Paying_49_99, false));
    EXPECT_EQ(themeSaleProduct("com.wendlow.puffmere.payingsalecoins1", true), std::pair(Paying_4_99, true));
    // A product outside the sale gives no pair at all, so an ordinary purchase is not counted in
    // any tier.
    EXPECT_FALSE(themeSaleProduct("com.wendlow.puffmere.coin3", true)) << "not the sale's";
    EXPECT_EQ(themeSaleProduct("com.wendlow.puffmere.npsalecoins", false), std::pair(Non_Paying, true));
}

}  // namespace
}  // namespace puffmere
