// The preferences of the running seasonal theme, and the limit on its sale.
#pragma once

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

// The theme's sale has not yet been bought as often as it may be.
bool isThemeSaleLeft();
// Passes over a product that is not one of the sale's.
void countThemeSalePurchase(std::string_view sku);
// One of the sale's two popups, by chance.
std::string_view drawThemeSalePopup();

}  // namespace puffmere
