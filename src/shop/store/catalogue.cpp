#include "shop/store/catalogue.h"

#include "core/lists.h"
#include "core/xml_parser.h"
#include "engine/core/log.h"
#include "events/offers.h"
#include "platform/store.h"
#include "prelude/parse.h"
#include "shop/store/price_text.h"

namespace puffmere {
namespace {

// The attributes of one entry, each of which it must have.
struct EntryReader {
    const pugi::xml_node& element;
    bool complete = true;

    std::string text(const char* name) {
        if (!element.attribute(name)) complete = false;
        return element.attribute(name).value();
    }

    std::vector<PurchaseRewards> rewards() const {
        std::vector<PurchaseRewards> rewards;
        for (const pugi::xml_node reward : element.children("reward"))
            rewards.push_back(
                {reward.attribute("rewardtype").value(), TryParseInt(reward.attribute("reward").value())});
        return rewards;
    }
};

std::optional<SkuData> GetSKUOfferData(const pugi::xml_node& element) {
    EntryReader read{element};
    const std::optional<float> basePrice = parseFloat(read.text("baseprice"));
    SkuData entry{
        .sku = read.text("sku"),
        .currencycode = read.text("currancyCode"),
        .price = read.text("price"),
        .baseprice = read.text("baseprice"),
        .isconsumable = TryParseInt(read.text("iscosumable")) == 1,
        .id = TryParseInt(read.text("id")),
        .rewardtext = read.text("rewardtext"),
        .inappdescription = read.text("description"),
        .purchaserewardsdata = read.rewards(),
        .priceamountmicros = basePrice.value_or(0),
        .discount = TryParseInt(read.text("discount")),
        .actualprice = "$" + read.text("actualprice"),
    };
    return read.complete && basePrice ? std::optional(std::move(entry)) : std::nullopt;
}

template <class Entry, class Test>
Entry* first(std::vector<Entry>& entries, Test test) {
    const auto found = std::ranges::find_if(entries, test);
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace

std::optional<CoinData> GetGoldOfferData(const pugi::xml_node& element) {
    EntryReader read{element};
    CoinData entry{
        .sku = read.text("sku"),
        .price = read.text("price"),
        .id = TryParseInt(read.text("id")),
        .rewardtext = read.text("rewardtext"),
        .inappdescription = read.text("description"),
        .purchaserewardsdata = read.rewards(),
        .discount = TryParseInt(read.text("discount")),
        .actualprice = "$" + read.text("actualprice"),
    };
    return read.complete ? std::optional(std::move(entry)) : std::nullopt;
}

void Catalogue::InitInAppXML() {
    if (!xDoc_InAppData) xDoc_InAppData = XMLParser::ParseXML("DataFiles/InAppData", FileLocation::ApplicationResource);
}

void Catalogue::GetInAppData() {
    InitInAppXML();
    if (!InAppData.empty()) return;
    if (xDoc_InAppData)
        read(*xDoc_InAppData);
    else
        engine::logWarning("the catalogue cannot be read, so nothing is on sale");
}

void Catalogue::read(const pugi::xml_node& document) {
    pugi::xpath_node_set elements = document.select_nodes("//skudetail");
    elements.sort();
    for (const pugi::xpath_node& element : elements) {
        if (auto entry = GetSKUOfferData(element.node()))
            InAppData.push_back(std::move(*entry));
        else
            engine::logWarning("the catalogue's entry \"{}\" is garbled", element.node().attribute("sku").value());
    }
}

void Catalogue::InitInAppProducts() {
    for (const SkuData& entry : InAppData) AddUniqueToList(entry.sku, InAppSKUs);
}

void Catalogue::applyStorePrices(const std::vector<StoreProduct>& listed) {
    for (const StoreProduct& product : listed) {
        SkuData* entry = GetSkuDataForKey(product.id);
        if (!entry) continue;
        entry->currencycode = product.isoCurrencyCode;
        entry->price = product.localizedPrice;
        CurrancyCode = product.isoCurrencyCode.empty() ? "USD" : product.isoCurrencyCode;
    }
}

void Catalogue::stockOffer(const std::vector<OfferProduct>& products) {
    for (const OfferProduct& product : products) {
        SkuData* entry = GetSkuDataForKey(product.sku);
        if (!entry) continue;
        entry->rewardtext = std::to_string(product.coins);
        entry->purchaserewardsdata.clear();
        for (const OfferReward& reward : product.rewards)
            entry->purchaserewardsdata.push_back({reward.type, reward.value});
        entry->discount = product.discount;
        entry->actualprice = undiscounted(entry->price, product.discount).value_or("");
    }
}

SkuData* Catalogue::GetSkuDataForKey(std::string_view sku) {
    return first(InAppData, [sku](const SkuData& entry) { return entry.sku == sku; });
}

CoinData* Catalogue::GetSkuDataForKey1(std::string_view sku) {
    return first(GoldsData, [sku](const CoinData& entry) { return entry.sku == sku; });
}

SkuData* Catalogue::GetSkuDataForDescriptions(std::string_view description) {
    if (SkuData* exact = first(InAppData, [&](const SkuData& entry) { return entry.inappdescription == description; }))
        return exact;
    const std::string_view rest = trim(description.substr(std::min(description.find(' '), description.size())));
    return first(InAppData, [rest](const SkuData& entry) { return entry.inappdescription.find(rest) != rest.npos; });
}

}  // namespace puffmere
