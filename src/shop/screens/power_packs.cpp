/*
 * Turns a power's entry in the price list into at most three packs, and carries out the purchase
 * of one. powerPacksOf loads the list, powerEntry finds the element by the power's id, and
 * readPowerPacks fills the slots. buyPowerPack works from the count and price it is handed,
 * without reading the list again.
 */
#include "shop/screens/power_packs.h"

#include "core/wallet.h"
#include "core/xml_parser.h"
#include "engine/core/arithmetic.h"
#include "engine/storage/safe_file.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "services/analytics.h"

namespace puffmere {

pugi::xml_node powerEntry(const pugi::xml_node& priceList, GameRewardType power) {
    return priceList.find_node([power](const pugi::xml_node& node) {
        return std::string_view(node.name()) == "power" &&
               parseInt(node.attribute("id").value()) == powerInfo(power).id();
    });
}

PowerPacks readPowerPacks(const pugi::xml_node& priceList, GameRewardType power) {
    const pugi::xml_node element = powerEntry(priceList, power);
    PowerPacks packs;
    for (size_t index = 0; index < packs.size(); ++index) {
        const auto text = [&](std::string_view stem) {
            return element.attribute(fmt::format("{}{}", stem, index + 1).c_str()).value();
        };
        const PowerPack pack{TryParseInt(text("value")), TryParseInt(text("price")), text("save")};
        // A rejected pack leaves its own slot empty and the others keep their places: if only
        // value2 and price2 are usable, packs[1] alone is set.
        if (pack.count > 0 && pack.price > 0) packs[index] = pack;
    }
    return packs;
}

PowerPacks powerPacksOf(GameRewardType power) {
    const XmlDocument priceList = XMLParser::ParseXML(powerPriceList, FileLocation::ApplicationResource);
    return priceList ? readPowerPacks(*priceList, power) : PowerPacks{};
}

bool buyPowerPack(GameRewardType power, int count, int price) {
    const FileBatch together;
    // Payment comes first, so a refusal leaves the power count untouched.
    if (!wallet().spend(price)) return false;
    GameData& game = gameData().game;
    game.setPowerCount(power, saturatingAdd(game.getPowerCount(power), count), true);
    if (power != GameRewardType::OnFire)
        analytics().LogVirtualCurrencySpent(VirtualCurrency::Coin, virtualItemOf(power), price);
    return true;
}

}  // namespace puffmere
