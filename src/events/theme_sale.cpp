#include "events/theme_sale.h"

#include "app/core/game_controller.h"
#include "app/core/profile.h"
#include "save/game_data_manager.h"

namespace puffmere {
namespace {

constexpr std::string_view saleProducts[] = {"npsalecoins", "npsalebundle", "payingsalecoins", "payingsalebundle"};

IntPref purchaseCount() { return themePref("ChristmasCookieSale_{}"); }

}  // namespace

IntPref themePref(ThemeKey key) {
    return IntPref(fmt::format(key, std::as_const(gameData().specialLevels.DefaultSpecialModecategory)));
}

bool isThemeSaleLeft() { return purchaseCount().get() < session().saleOfferPurchaseLimit; }

void countThemeSalePurchase(std::string_view sku) {
    if (std::ranges::any_of(saleProducts, [sku](std::string_view name) { return sku.find(name) != sku.npos; }))
        purchaseCount().add();
}

std::string_view drawThemeSalePopup() {
    return rng().range(1, 3) == 1 ? "Prefabs/Popups/p_Sale" : "Prefabs/Popups/p_Sale_2";
}

}  // namespace puffmere
