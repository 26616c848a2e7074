/*
 * Checks the shop's data as it passes from text into use: the product catalogue read from XML, the
 * struck-out old price worked out from a discount, the store's receipt, and the packs of powers.
 * The tests feed short texts straight to the parsers without booting the game, and mix sound
 * entries with broken ones to show that a bad one is dropped without spoiling its neighbours.
 */
#include "shop/store/catalogue.h"

#include "core/xml_parser.h"
#include "platform/store.h"
#include "shop/screens/power_packs.h"
#include "shop/store/price_text.h"
#include "shop/store/store_purchase_manager.h"
#include "support/test.h"

namespace puffmere {
namespace {

// Builds one catalogue entry as XML. The arguments are inserted unescaped, so they must not
// contain quotes or markup.
std::string entry(std::string_view sku, std::string_view description, std::string_view basePrice = "0.99") {
    return fmt::format(R"(<skudetail sku="{}" description="{}" baseprice="{}" price="$0.99" currancyCode="USD" id="1"
        iscosumable="yes" rewardtext="30" actualprice="4.99" discount="x"><reward rewardtype="coins" reward="30"/></skudetail>)",
                       sku, description, basePrice);
}

TEST(Catalogue, KeepsSoundEntriesInOrderAndTakesTheStoresPrices) {
    Catalogue catalogue;
    // Entries are found at any depth. "bad" and "bare" are dropped, which leaves three in the
    // order read: a, b and the second a. The list of SKUs names a once, and a lookup by key gives
    // the first of the two.
    catalogue.read(*XMLParser::parseText("<any><group>" + entry("a", "Shop Coins") + "</group>" +
                                         entry("bad", "", "cheap") + R"(<skudetail sku="bare"/>)" +
                                         entry("b", "Sale Big Bundle") + entry("a", "Twin") + "</any>"));
    catalogue.InitInAppProducts();
    ASSERT_EQ(catalogue.InAppData.size(), 3u);
    EXPECT_THAT(catalogue.InAppSKUs, testing::ElementsAre("a", "b"));
    const SkuData& first = *catalogue.GetSkuDataForKey("a");
    EXPECT_EQ(first.inappdescription, "Shop Coins");
    // The XML says "yes", which does not count as true here.
    EXPECT_FALSE(first.isconsumable);
    EXPECT_EQ(first.actualprice, "$4.99");

    EXPECT_EQ(catalogue.GetSkuDataForDescriptions("Twin"), &catalogue.InAppData[2]);
    // A description also matches when just its first word differs, so "Offer Big Bundle" finds
    // "Sale Big Bundle". A single unknown word finds the first entry, but three unknown words find
    // none.
    EXPECT_EQ(catalogue.GetSkuDataForDescriptions("Offer Big Bundle")->sku, "b");
    EXPECT_EQ(catalogue.GetSkuDataForDescriptions("Lone"), &first);
    EXPECT_EQ(catalogue.GetSkuDataForDescriptions("No such thing"), nullptr);

    // first refers into InAppData, so the new price shows that the entry was changed in place. The
    // product that the catalogue lacks comes last, yet its JPY must not replace the currency.
    catalogue.applyStorePrices({{"a", true, "€ 1,09", "EUR"}, {"unknown", true, "¥120", "JPY"}});
    EXPECT_EQ(first.price, "€ 1,09");
    EXPECT_EQ(catalogue.CurrancyCode, "EUR");
}

// The old price is the price divided by what the discount leaves: 15.000 at 25 percent is 15000 /
// 0.75 = 20.000,00. A last separator before two digits marks decimals, and one before three digits
// marks thousands, so ¥1,200 is 1200; one or four digits fit neither and give nothing. The dot in
// "Rs." belongs to the symbol. A discount of 100 would divide by zero and is refused.
TEST(PriceText, TheOldPriceIsWrittenAsTheNewOneIs) {
    const struct {
        const char *price, *discount;
        std::optional<std::string> old;
    } cases[] = {
        {"$0.99", "0", "$0.99"},
        {"$0.99", "50", "$1.98"},
        {"€ 1,99", "50", "€ 3,98"},
        {"$999.99", "50", "$1,999.98"},
        {"1.099,50 kr.", "50", "2.199,00 kr."},
        {"¥1,200", "50", "¥2,400.00"},
        {"Rp 15.000", "25", "Rp 20.000,00"},
        {"1 490,00 ₽", "50", "2 980,00 ₽"},
        {"R$ 4,99", "50", "R$ 9,98"},
        {"Rs.100", "50", "Rs.200.00"},
        {"$12.5", "50", std::nullopt},
        {"1,2345 kr", "50", std::nullopt},
        {"$0.99", "100", std::nullopt},
        {"$0.99", "half", std::nullopt},
        {"Free", "50", std::nullopt},
    };
    for (const auto& [price, discount, old] : cases) EXPECT_EQ(RemoveCurrenncySymbol(price, discount), old) << price;
}

TEST(Receipt, OneOfAnotherFormIsNothing) {
    // A receipt is JSON whose Payload is itself JSON as text, with a further JSON text inside.
    // Each sample breaks at another depth, the last holding an innermost object without any
    // fields.
    for (const char* receipt : {"", "MIIT5QYJ", "{}", R"({"Payload":7})", R"({"Payload":"{\"json\":\"{}\"}"})"})
        EXPECT_FALSE(GetGooglePurchaseData(receipt)) << receipt;
}

TEST(PowerPacks, AGarbledPackIsNotOnSaleAndEveryToolbarPowerHasThree) {
    const auto list = XMLParser::parseText(R"(<a><power id="2" value1="1" price1="-5" value2="5" price2="40" save2="20"
        value3="many" price3="70"/></a>)");
    const PowerPacks packs = readPowerPacks(*list, GameRewardType::Swap);
    // The packs keep their places: the negative price empties the first and the word "many" the
    // third, while the second stays at index 1.
    EXPECT_FALSE(packs[0] || packs[2]);
    EXPECT_EQ(packs[1].value().price, 40);

    for (const PowerInfo& power : powerTable)
        for (const auto& pack : powerPacksOf(power.type)) EXPECT_EQ(pack.has_value(), !power.isBooster) << power.name;
}

}  // namespace
}  // namespace puffmere
