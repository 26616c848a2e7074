/*
 * Keeps the player's purchases in a vector that mirrors one saved file, and derives the paying
 * type and the highest price from it. load or Delete_Purchase_Data fills the vector; a new record
 * goes through append, which numbers it and writes the whole file again. The derived values do not
 * follow by themselves: ReadPurchaseDetails works them out, and of the three ways to add a record
 * only CreatePurchaseDetailsNode calls it.
 */
#include "save/purchase_log.h"

#include <algorithm>
#include <array>
#include <pugixml.hpp>
#include <type_traits>
#include <variant>

#include "core/constants.h"
#include "core/date_time.h"
#include "core/profile.h"
#include "core/social_side.h"
#include "prelude/parse.h"
#include "save/level_progress.h"
#include "save/player_counters.h"

namespace puffmere {
namespace {

constexpr std::string_view testProduct = "android.test.purchased";
constexpr int frequentFromPurchase = 3;

// Matched against the whole Sku, so a product counts only if its exact id stands here.
constexpr std::string_view whaleProducts[] = {
    "com.wendlow.puffmere.coin03",
    "com.wendlow.puffmere.coin04",
    "com.wendlow.puffmere.coin05",
    "com.wendlow.puffmere.coin06",
    "com.wendlow.puffmere.coin07",
    "com.wendlow.puffmere.coin3",
    "com.wendlow.puffmere.coin4",
    "com.wendlow.puffmere.coin5",
    "com.wendlow.puffmere.coin6",
    "com.wendlow.puffmere.coin7",
    "com.wendlow.puffmere.payingsalebundle2",
    "com.wendlow.puffmere.payingsalebundle3",
    "com.wendlow.puffmere.payingsalebundle4",
    "com.wendlow.puffmere.payingsalebundle5",
    "com.wendlow.puffmere.payingsalecoins2",
    "com.wendlow.puffmere.payingsalecoins3",
    "com.wendlow.puffmere.payingsalecoins4",
    "com.wendlow.puffmere.payingsalecoins5",
    "com.frostmere.match.3.puzzle.extratime",
    "com.frostmere.match.3.puzzle.doubleballoon",
};

bool isWhalePurchase(const PurchaseDetails& purchase) {
    return std::ranges::find(whaleProducts, purchase.Sku) != std::end(whaleProducts);
}

// Every record counts, cloud coins included. Two purchases without a whale product give BabyFish,
// three give Frequent; with a whale product among them, two give Whale and three give Both.
PayingType payingTypeOf(const std::vector<PurchaseDetails>& purchases) {
    const bool frequent = std::ssize(purchases) >= frequentFromPurchase;
    if (std::ranges::any_of(purchases, isWhalePurchase)) return frequent ? PayingType::Both : PayingType::Whale;
    if (frequent) return PayingType::Frequent;
    return purchases.empty() ? PayingType::Normal : PayingType::BabyFish;
}

// A purchase's attributes in the file, in their order there: the file is read and written by this one table.
struct PurchaseAttribute {
    const char* name;
    // The member's type picks the conversion in read and save; a field of another type needs an
    // alternative here and a look at both visitors.
    std::variant<int PurchaseDetails::*, bool PurchaseDetails::*, std::string PurchaseDetails::*> field;
};

// Unique_Id has no row, so it is neither written nor read back. Renaming an attribute would leave
// its value in existing files unread.
constexpr std::array<PurchaseAttribute, 10> purchaseAttributes{{
    {"id", &PurchaseDetails::Id},
    {"sku", &PurchaseDetails::Sku},
    {"price", &PurchaseDetails::Price},
    {"date", &PurchaseDetails::Purchase_Date},
    {"levelNumber", &PurchaseDetails::LevelNumber},
    {"balance", &PurchaseDetails::Balance},
    {"reason", &PurchaseDetails::Reason},
    {"fbLogin", &PurchaseDetails::FbLogin},
    {"currentEpisode", &PurchaseDetails::CurrentEpisode},
    {"levelRetry", &PurchaseDetails::LevelRetry},
}};

}  // namespace

std::string_view payingTypeName(PayingType type) {
    // In the enum's order, since the value is the index; at throws for a value beyond Both.
    constexpr std::array names{"Normal", "BabyFish", "Whale", "Frequent", "Both"};
    return names.at(static_cast<size_t>(type));
}

PurchaseLog::PurchaseLog(const LevelProgress& levels)
    : levels_(levels), file_("PurchaseDetails.dat", "Xmls/InApp/PurchaseDetails") {}

void PurchaseLog::load() {
    const SavedFile::Contents contents = file_.load();
    read(*contents.document);
    // Writes the seed's records out, so that the next start can find a file.
    if (contents.seeded()) save();
}

void PurchaseLog::Delete_Purchase_Data() {
    read(*file_.seed());
    save();
}

bool PurchaseLog::contains(std::string_view sku) const {
    return std::ranges::find(purchases_, sku, &PurchaseDetails::Sku) != purchases_.end();
}

float PurchaseLog::GetInappPrise(std::string_view sku) const {
    const auto first = std::ranges::find(purchases_, sku, &PurchaseDetails::Sku);
    // The test product gets the default price even when logged. For others the first record
    // decides: logged at 1.99 and later at 2.99, a product counts as 1.99.
    return sku == testProduct || first == purchases_.end() ? defaultPrice : TryParseFloat(first->Price);
}

void PurchaseLog::getHighestInApp(float price) { HighestInApp = std::max(HighestInApp, price); }

// The totals are worked out whatever the flag says; it only decides whether listeners hear of
// them, and a player without purchases raises nothing.
void PurchaseLog::ReadPurchaseDetails(bool shouldUpdateData) {
    for (const PurchaseDetails& purchase : purchases_) getHighestInApp(GetInappPrise(purchase.Sku));
    PayingUserType = payingTypeOf(purchases_);
    if (shouldUpdateData && PayingUserType != PayingType::Normal) OnPayingTotalsRead.raise();
}

void PurchaseLog::CreatePurchaseDetailsNode(std::string sku, std::string price, int balance, int reason) {
    recordNow(std::move(sku), std::move(price), balance, reason);
    // Comes after recordNow, so back() is the new record and the count includes it. PayingUserType
    // is still the earlier one while these listeners run, and the reference holds only until
    // purchases_ next changes.
    OnPurchaseLogged.raise(purchases_.back(), GetTotalPurchase());
    ReadPurchaseDetails(true);
}

void PurchaseLog::CreatePurchaseNodeFromAWS(std::string sku, std::string price, int balance, int reason) {
    recordNow(std::move(sku), std::move(price), balance, reason);
}

// Keeps the record's own date and level, but append gives it a new Id. The level's purchase count
// is left alone, unlike in recordNow.
void PurchaseLog::CreatePurchaseNodeFromOldData(PurchaseDetails purchase) { append(std::move(purchase)); }

void PurchaseLog::recordNow(std::string sku, std::string price, int balance, int reason) {
    const int level = profile().LastUnlockedLevel;
    const LevelData* progress = levels_.GetLevelData(level);
    append({
        .Unique_Id = {},
        .Sku = std::move(sku),
        .Price = std::move(price),
        .Purchase_Date = shortDateText(toLocal(utcNow())),
        .LevelNumber = level,
        .Balance = balance,
        .Reason = reason,
        .FbLogin = socialSide().isUserLoggedIn(),
        .CurrentEpisode = GetEpisodeNumberFromLevelNumber(level),
        .LevelRetry = progress ? progress->LevelRetry : 0,
    });
    PlayerCounters::UpdateLevelPurchaseCount();
}

void PurchaseLog::append(PurchaseDetails purchase) {
    // Taken before the push: with four records the new one gets 5.
    purchase.Id = GetTotalPurchase() + 1;
    purchases_.push_back(std::move(purchase));
    save();
}

void PurchaseLog::read(const pugi::xml_document& document) {
    purchases_.clear();
    for (const pugi::xpath_node& found : document.select_nodes("//PurchasedProduct")) {
        PurchaseDetails& purchase = purchases_.emplace_back();
        for (const auto& [name, field] : purchaseAttributes) {
            // A missing attribute gives an empty string or false instead of stopping the load.
            const pugi::xml_attribute attribute = found.node().attribute(name);
            std::visit(
                [&](auto member) {
                    auto& value = purchase.*member;
                    using Value = std::remove_cvref_t<decltype(value)>;
                    if constexpr (std::is_same_v<Value, std::string>)
                        value = attribute.value();
                    else if constexpr (std::is_same_v<Value, bool>)
                        value = attribute.as_bool();
                    else
                        value = TryParseInt(attribute.value());
                },
                field);
        }
    }
}

bool PurchaseLog::save() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Resources");
    for (const PurchaseDetails& purchase : purchases_) {
        pugi::xml_node element = root.append_child("PurchasedProduct");
        for (const auto& [name, field] : purchaseAttributes) {
            pugi::xml_attribute attribute = element.append_attribute(name);
            std::visit(
                [&](auto member) {
                    const auto& value = purchase.*member;
                    // pugixml takes the text as a C string; numbers and bools go through its own
                    // overloads, and as_bool reads back what the bool one writes.
                    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::string>)
                        attribute = value.c_str();
                    else
                        attribute = value;
                },
                field);
        }
    }
    return file_.save(document);
}

}  // namespace puffmere
