// The preferences of the running seasonal theme, and the limit on its sale.
#pragma once

#include <fmt/format.h>

#include "engine/storage/preferences.h"

namespace puffmere {

// The key with the theme's name in place of "{}".
engine::IntPref themePref(fmt::format_string<const std::string&> key);

// The theme's sale has not yet been bought as often as it may be.
bool isThemeSaleLeft();
// Passes over a product that is not one of the sale's.
void countThemeSalePurchase(std::string_view sku);
// One of the sale's two popups, by chance.
std::string_view drawThemeSalePopup();

}  // namespace puffmere
