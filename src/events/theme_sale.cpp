/*
 * Keeps the seasonal theme's sale in preferences and picks the products it offers. The theme's
 * name is part of the keys, so each theme has its own purchase count and end time. Starting the
 * sale stores its end as text; checking it gives the seconds left or marks it ended, and the test
 * for a running sale adds the special mode and the purchase limit. Offers come from a table of
 * price tiers, which is also read the other way, from a bought product to its tier.
 */
#include "events/theme_sale.h"

#include "backend/live_counters.h"
#include "core/date_time.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"

namespace puffmere {
namespace {

constexpr std::string_view saleProducts[] = {"npsalecoins", "npsalebundle", "payingsalecoins", "payingsalebundle"};

IntPref purchaseCount() { return themePref("ChristmasCookieSale_{}"); }
// The sale is offered while it was bought fewer times than this in the theme.
constexpr int saleOfferPurchaseLimit = 5;

constexpr int themeSaleSeconds = 3 * secondsPerDay;

StringPref themeSaleEnd() { return StringPref("ThemeSaleTimer" + gameData().specialLevels.DefaultSpecialModecategory); }

}  // namespace

IntPref themePref(ThemeKey key) {
    return IntPref(fmt::format(key, std::as_const(gameData().specialLevels.DefaultSpecialModecategory)));
}

bool isThemeSaleLeft() {
    // Outside the special mode its days are not asked for, which would mark them over before they began.
    return levelWorld().IsSpecialModeEnabled && purchaseCount().get() < saleOfferPurchaseLimit &&
           CheckForThemeSaleTimer() > 0;
}

void countThemeSalePurchase(std::string_view sku) {
    // Matches part of the product's name, so prefix and tier number don't matter:
    // "payingsalecoins3" counts through "payingsalecoins".
    if (std::ranges::any_of(saleProducts, [sku](std::string_view name) { return sku.find(name) != sku.npos; }))
        purchaseCount().add();
}

namespace {

struct Tier {
    float from;
    ThemeSaleOffer offer;
};
using enum ThemeSaleConditions;
// Tested from the top.
constexpr Tier payingTiers[] = {
    {49.99f, {Paying_79_99, "com.wendlow.puffmere.payingsalecoins5", "com.wendlow.puffmere.payingsalebundle5"}},
    {19.99f, {Paying_49_99, "com.wendlow.puffmere.payingsalecoins4", "com.wendlow.puffmere.payingsalebundle4"}},
    {9.99f, {Paying_19_99, "com.wendlow.puffmere.payingsalecoins3", "com.wendlow.puffmere.payingsalebundle3"}},
    {4.99f, {Paying_9_99, "com.wendlow.puffmere.payingsalecoins2", "com.wendlow.puffmere.payingsalebundle2"}},
    {-1, {Paying_4_99, "com.wendlow.puffmere.payingsalecoins1", "com.wendlow.puffmere.payingsalebundle1"}},
};
constexpr ThemeSaleOffer nonPaying{Non_Paying, "com.wendlow.puffmere.npsalecoins", "com.wendlow.puffmere.npsalebundle"};

}  // namespace

ThemeSaleOffer themeSaleOffer(bool hasPurchased, float highestPrice) {
    if (!hasPurchased) return nonPaying;
    // The first bound reached wins, so the rows must stay in falling order. A highest price of
    // 12.50 fails 49.99 and 19.99 and takes the 9.99 row, Paying_19_99.
    for (const Tier& tier : payingTiers)
        if (highestPrice >= tier.from) return tier.offer;
    return payingTiers[std::size(payingTiers) - 1].offer;
}

// The bool in the result is true for coins and false for a bundle. hasPurchased must describe the
// player before this purchase: with true, a first buyer's non-paying product would match no row
// and give nothing.
std::optional<std::pair<ThemeSaleConditions, bool>> themeSaleProduct(std::string_view sku, bool hasPurchased) {
    const bool coins = sku.find("salecoins") != std::string_view::npos;
    // A player who had bought nothing counts in the first tier, whatever they buy.
    if (!hasPurchased) return std::pair{Non_Paying, coins};
    for (const Tier& tier : payingTiers) {
        const std::string_view product = coins ? tier.offer.coins : tier.offer.bundle;
        if (sku == product) return std::pair{tier.offer.tier, coins};
    }
    return std::nullopt;
}

std::string_view drawThemeSalePopup() {
    return rng().range(1, 3) == 1 ? "Prefabs/Popups/p_Sale" : "Prefabs/Popups/p_Sale_2";
}

void startThemeSaleTimer() {
    // Only an absent or "0" entry starts the clock. A stored end time or "ended" stays as it is,
    // so another start of the game neither extends nor reopens the sale.
    if (levelWorld().IsSpecialModeEnabled && themeSaleEnd().getOr("0") == "0")
        themeSaleEnd().set(std::to_string(utcNow() + themeSaleSeconds));
}

float CheckForThemeSaleTimer() {
    const std::string stored = themeSaleEnd().get();
    if (stored == "0" || stored == "ended") return -1;
    // Text that is no number becomes 0, a time long past, so the entry turns into "ended" below
    // and startThemeSaleTimer will no longer start it.
    const UnixTime end = parseInt64(stored).value_or(0);
    if (end >= utcNow()) return static_cast<float>(end - utcNow());
    themeSaleEnd().set("ended");
    return -1;
}

}  // namespace puffmere
