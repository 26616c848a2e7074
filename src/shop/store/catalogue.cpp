#include "shop/store/catalogue.h"

#include "app/core/lists.h"
#include "app/core/parse.h"
#include "app/core/xml_parser.h"
#include "engine/core/log.h"
#include "platform/store.h"

namespace puffmere {
namespace {

std::optional<SkuData> GetSKUOfferData(const pugi::xml_node& element) {
    bool complete = true;
    const auto text = [&](const char* name) -> std::string {
        if (!element.attribute(name)) complete = false;
        return element.attribute(name).value();
    };
    const std::optional<float> basePrice = parseFloat(text("baseprice"));
    SkuData entry{
        .sku = text("sku"),
        .currencycode = text("currancyCode"),
        .price = text("price"),
        .baseprice = text("baseprice"),
        .isconsumable = TryParseInt(text("iscosumable")) == 1,
        .id = TryParseInt(text("id")),
        .rewardtext = text("rewardtext"),
        .inappdescription = text("description"),
        .purchaserewardsdata = {},
        .priceamountmicros = basePrice.value_or(0),
        .discount = TryParseInt(text("discount")),
        .actualprice = "$" + text("actualprice"),
    };
    for (const pugi::xml_node reward : element.children("reward"))
        entry.purchaserewardsdata.push_back(
            {reward.attribute("rewardtype").value(), TryParseInt(reward.attribute("reward").value())});
    return complete && basePrice ? std::optional(std::move(entry)) : std::nullopt;
}

template <class Test>
SkuData* first(std::vector<SkuData>& entries, Test test) {
    const auto found = std::ranges::find_if(entries, test);
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace

void Catalogue::GetInAppData() {
    if (!InAppData.empty()) return;
    if (const XmlDocument document = XMLParser::ParseXML("DataFiles/InAppData", FileLocation::ApplicationResource))
        read(*document);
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

SkuData* Catalogue::GetSkuDataForKey(std::string_view sku) {
    return first(InAppData, [sku](const SkuData& entry) { return entry.sku == sku; });
}

SkuData* Catalogue::GetSkuDataForDescriptions(std::string_view description) {
    if (SkuData* exact = first(InAppData, [&](const SkuData& entry) { return entry.inappdescription == description; }))
        return exact;
    const std::string_view rest = trim(description.substr(std::min(description.find(' '), description.size())));
    return first(InAppData, [rest](const SkuData& entry) { return entry.inappdescription.find(rest) != rest.npos; });
}

}  // namespace puffmere
