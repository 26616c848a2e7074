// The preferences of the running seasonal theme, and the limit on its sale.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/storage/preferences.h"

namespace puffmere {

namespace prefs {
// Set once the theme needs no more introducing.
inline const engine::IntPref ChristmasPopupShow{"ChristmasPopupShow"};
}  // namespace prefs

// A key with "{}" in place of the theme's name.
using ThemeKey = fmt::format_string<const std::string&>;
engine::IntPref themePref(ThemeKey key);

// The theme's sale runs: the special mode is on, its three days are not over, and it has not yet been bought as
// often as it may be. Every opener of its popups asks.
bool isThemeSaleLeft();
// Passes over a product that is not one of the sale's.
void countThemeSalePurchase(std::string_view sku);
// One of the sale's two popups, by chance.
std::string_view drawThemeSalePopup();

// Seconds left of the themed sale, or -1 when none is running.
float CheckForThemeSaleTimer();
// Gives the themed sale its three days, the first time that the game starts in special mode.
void startThemeSaleTimer();

}  // namespace puffmere

namespace puffmere {

enum class ThemeSaleConditions;

// What the theme sale offers a player, by how much they have paid: a coin pack, a bundle, and the tier that the
// cloud's totals count them in. The bounds are the store's 32-bit prices, so a purchase of exactly 4.99 is in the
// second paying tier.
struct ThemeSaleOffer {
    ThemeSaleConditions tier;
    std::string_view coins;
    std::string_view bundle;
};
ThemeSaleOffer themeSaleOffer(bool hasPurchased, float highestPrice);
// The tier and kind of a theme-sale product bought; nothing for another product.
std::optional<std::pair<ThemeSaleConditions, bool>> themeSaleProduct(std::string_view sku, bool hasPurchased);

}  // namespace puffmere
