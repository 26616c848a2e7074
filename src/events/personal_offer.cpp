/*
 * Runs a player's personal offer against cloud tables. Purchase prices become an offer id, then
 * the offer's content and the player's dated row are loaded, and the start time in that row
 * decides between countdown, running offer and end. The choice starts two coroutines, one driving
 * the offer and one recording the rule behind it, which share the day key. Planning and counter
 * functions touch no table; their results are carried out by the coroutines and the counting
 * methods. Requests take one of two roads: the table service, or a proxy that is sent attribute
 * updates.
 */
#include "events/personal_offer.h"

#include <fmt/format.h>

#include "backend/cloud_player.h"
#include "backend/data_base_manager.h"
#include "backend/live_tables.h"
#include "core/game_controller.h"
#include "core/market.h"
#include "core/profile.h"
#include "engine/core/version.h"
#include "platform/web_endpoints.h"
#include "prelude/parse.h"
#include "save/ip_address_manager.h"
#include "services/remote_config.h"

namespace puffmere {
namespace {

// A product whose SKU contains this word, in lower case as the search is case-sensitive, is sold
// as a bundle; any other is sold as coins.
constexpr std::string_view bundleWord = "bundle";
// The one store column that this build counts its purchases in.
constexpr std::string_view storeColumn = "Google";

// The offer's operations take the player as the cloud has them.
constexpr CloudNeeds asTheyAre{.type = false, .id = false};

bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// This clock dates rows and day keys. Whether an offer counts down, runs or ends is judged by the
// time from CheckOfferTime instead.
UnixTime now() { return IpAddressManager::GetCurrentServerTime(); }

// Both parts are needed to address one row. Loads and counters must pass the same day, or they
// reach different rows of the same player.
Item playerRowKey(std::string_view dayKey) {
    return {{"UniqueId", profile().UniqueId}, {"OfferDate", std::string(dayKey)}};
}

// The maker's clock, as the offer's times are kept: nothing when it did not answer with a time.
Answer<std::optional<UnixTime>> CheckOfferTime() {
    // Wraps the callback request so that coroutines can co_await it. Each path calls done once; a
    // path without it would leave the waiting coroutine suspended.
    return Answer<std::optional<UnixTime>>([](Reply<std::optional<UnixTime>> done) {
        const bool live = IpAddressManager::Instance().gameUserType == GameUser::Live;
        webEndpoints().offerTime(live, [done](WebResult answer) {
            if (!answer.ok()) {
                // The failure is reported here, so callers only see an empty time and cannot tell
                // a failed request from a body that is no date.
                reported({.log = "CheckOfferTime", .logLive = false}, answer.error);
                return done(std::nullopt);
            }
            done(parseDateTime(trim(answer.body)));
        });
    });
}

// Pairs a count in the offer's row with the reward type it pays out. The pointer to member lets
// offerProducts walk all powers in one loop.
struct PowerReward {
    int DynamicOfferDetails::* count;
    std::string_view type;
};
// The order here is the order of the rewards in a bundle, after its coins. A power missing from
// this table is never granted by a bundle, even if the offer's row has a count for it.
constexpr std::array bundlePowers{
    PowerReward{&DynamicOfferDetails::WrapPower, "power-1"},
    PowerReward{&DynamicOfferDetails::SwapPower, "power-2"},
    PowerReward{&DynamicOfferDetails::ScissorPower, "power-4"},
    PowerReward{&DynamicOfferDetails::DartPower, "power-5"},
    PowerReward{&DynamicOfferDetails::PlusPower, "power-6"},
    PowerReward{&DynamicOfferDetails::MovesPlusPower, "power-7"},
    PowerReward{&DynamicOfferDetails::BombStripePower, "power-8"},
    PowerReward{&DynamicOfferDetails::OnFire, "power-9"},
    PowerReward{&DynamicOfferDetails::DartBoost, "power-10"},
    PowerReward{&DynamicOfferDetails::InfiniteLife, "power-20"},
};

// Declared early because the class methods start them, while their bodies stand further down. Both
// take their parameters by value: a coroutine outlives the call that starts it, and a reference
// could dangle after the first co_await.
Routine recordRule(OfferChoice choice, CloudRoad road);
Routine offerCourse(int offerId, CloudRoad road);

// How the player's row is written. The table service takes it whole. The proxy is sent updates of the attributes that
// changed, or of every attribute for a new row, on both of the row's keys: a row of two keys is not found by one.
UpdateItemRequest rowUpdate(const IndividualUserOfferData& row, std::optional<std::string_view> changed) {
    if (!changed)
        return recordSave(std::string(IndividualUserOfferData::table), row, cloud_fields::individualOffer,
                          {"UniqueId", "OfferDate"});
    // The row is encoded whole just to look up one value, so `changed` has to be a name under
    // which the encoding files an attribute.
    const Item item = encodeRecord(row, cloud_fields::individualOffer);
    // With "OfferStarted" as the changed name this becomes SET #f = :f, where #f stands for
    // OfferStarted and :f for its encoded value. The other attributes of the stored row stay as
    // they are.
    return {.table = std::string(IndividualUserOfferData::table),
            .key = {{"UniqueId", row.UniqueId}, {"OfferDate", row.OfferDate}},
            .update = "SET #f = :f",
            .names = {{"#f", std::string(*changed)}},
            .values = {{":f", item.at(std::string(*changed))}}};
}
// `changed` matters only on the proxy. A put replaces the stored item entirely, so `row` must
// always be the complete row, not just the field that was altered.
Answer<WriteResult> saveRow(const CloudRoad& road, const IndividualUserOfferData& row,
                            std::optional<std::string_view> changed = std::nullopt) {
    if (road.proxy) return road.tables().updateItem(rowUpdate(row, changed));
    return road.tables().putItem({.table = std::string(IndividualUserOfferData::table),
                                  .item = encodeRecord(row, cloud_fields::individualOffer)});
}

}  // namespace

// Splits the SKU list into products. For example "gems_1, bundle_2," gives two: the first with
// Coins and CoinsDiscountValue, the second with BundleCoins, DiscountValue and the powers whose
// count is above 0.
std::optional<std::vector<OfferProduct>> offerProducts(const DynamicOfferDetails& offer) {
    std::vector<OfferProduct> products;
    for (const std::string& piece : split(offer.Sku, ',')) {
        const std::string sku(trim(piece));
        // A trailing or doubled comma yields an empty piece, which must not count as a product in
        // the check at the end.
        if (sku.empty()) continue;
        OfferProduct product{.sku = sku, .isBundle = has(sku, bundleWord)};
        // A negative amount in the row becomes 0, and then no coins reward is added below.
        product.coins = std::max(product.isBundle ? offer.BundleCoins : offer.Coins, 0);
        product.discount = product.isBundle ? offer.DiscountValue : offer.CoinsDiscountValue;
        if (product.coins > 0) product.rewards.push_back({"coins", product.coins});
        if (product.isBundle) {
            for (const PowerReward& power : bundlePowers)
                if (offer.*power.count > 0) product.rewards.push_back({std::string(power.type), offer.*power.count});
        }
        products.push_back(std::move(product));
    }
    if (products.empty() || (offer.Type == "Both" && products.size() < 2)) return std::nullopt;
    return products;
}

// Decides by its arguments alone, the server's time included. The order of the checks matters: a
// missing row, then a missing start, then an unreadable one, and only then the comparison with the
// time and the purchase limit.
OfferPlan planOffer(const std::optional<IndividualUserOfferData>& row, UnixTime serverNow, float countdownHours,
                    float offerHours, int maxPurchases) {
    using enum OfferPlan::Course;
    // Rounded to whole seconds because start times are whole: 1.5 hours become 5400.
    const auto countdown = static_cast<UnixTime>(std::lround(double(countdownHours) * secondsPerHour));
    if (!row) return {.course = NewRow, .seconds = double(countdown), .start = serverNow + countdown};
    const std::string& start = row->OfferStartDate;
    if (trim(start).empty() || trim(start) == "0")
        return {.course = SetStart, .seconds = double(countdown), .start = serverNow + countdown};
    const std::optional<UnixTime> begins = parseDateTime(start);
    // `start` stays 0 here, which is how offerCourse tells an unreadable row from an offer that
    // ran its course.
    if (!begins) return {.course = End};
    // A start equal to the server's time no longer counts down: the offer begins at that moment
    // with its full hours.
    if (*begins > serverNow) return {.course = CountDown, .seconds = double(*begins - serverNow)};
    const int purchases = row->TotalSalePurchases;
    // Time left is counted from the start, not from when the player returns: an offer of 24 hours
    // that began 2 hours ago has 22 hours, or 79200 seconds, left.
    const double left = double(*begins - serverNow) + double(offerHours) * secondsPerHour;
    // Either limit ends the offer. The start goes along so that the caller can see the countdown
    // was once completed.
    if (purchases >= maxPurchases || left <= 0) return {.course = End, .purchases = purchases, .start = *begins};
    return {.course = Offer, .seconds = left, .purchases = purchases, .start = *begins};
}

// Names the attributes to raise by one on the player's row. TotalSalePurchases goes with each
// counted purchase, and planOffer compares it with the purchase limit. Any type other than None
// and Coins counts as a bundle.
std::vector<std::string_view> individualOfferCounters(PurchaseType type, OfferPurchasedFrom screen,
                                                      bool isPopupClicked) {
    const bool coins = type == PurchaseType::Coins;
    const bool bought = type != PurchaseType::None;
    std::vector<std::string_view> counters;
    switch (screen) {
        // A visit counts with or without a purchase. A bundle bought here gives
        // BundlesPurchasedFromShop, TotalSalePurchases and ShopVisit.
        case OfferPurchasedFrom::ShopScreen:
            if (bought)
                counters = {coins ? "CoinsPurchasedFromShop" : "BundlesPurchasedFromShop", "TotalSalePurchases"};
            counters.push_back("ShopVisit");
            break;
        // Without a purchase the list stays empty, and the caller then sends no request.
        case OfferPurchasedFrom::LevelFailBanner:
            if (bought)
                counters = {coins ? "CoinsPurchasedFromLFBanner" : "BundlesPurchasedFromLFBanner",
                            "TotalSalePurchases"};
            break;
        // Each popup event counts as a view, so one that reports a purchase and a click raises
        // four counters.
        case OfferPurchasedFrom::OfferPopup:
            counters = {"PopupViewed"};
            if (bought) {
                counters.push_back(coins ? "CoinsPurchasedFromPopup" : "BundlesPurchasedFromPopup");
                counters.push_back("TotalSalePurchases");
            }
            if (isPopupClicked) counters.push_back("PopupClicked");
            break;
        case OfferPurchasedFrom::ShopScreenCoins: break;
    }
    return counters;
}

// Differs from the player's counters in its totals: each screen has a purchase total of its own,
// and each purchase also raises the store's column.
std::vector<std::string_view> allUsersOfferCounters(PurchaseType type, OfferPurchasedFrom screen, bool isPopupClicked) {
    const bool coins = type == PurchaseType::Coins;
    const bool bought = type != PurchaseType::None;
    switch (screen) {
        case OfferPurchasedFrom::ShopScreen:
            if (!bought) return {"ShopVisit"};
            return {coins ? "CoinsPurchasedFromShop" : "BundlesPurchasedFromShop", storeColumn, "TotalPurchaseFromShop",
                    "ShopVisit"};
        case OfferPurchasedFrom::LevelFailBanner:
            if (!bought) return {};
            return {coins ? "CoinsPurchasedFromLFBanner" : "BundlesPurchasedFromLFBanner", storeColumn,
                    "TotalPurchaseFromLFBanner"};
        case OfferPurchasedFrom::OfferPopup: {
            std::vector<std::string_view> counters{"PopupViewed"};
            if (bought) {
                counters.push_back(coins ? "CoinsPurchasedFromPopup" : "BundlesPurchasedFromPopup");
                counters.push_back(storeColumn);
                counters.push_back("TotalPurchaseFromPopup");
            }
            if (isPopupClicked) counters.push_back("PopupClicked");
            return counters;
        }
        case OfferPurchasedFrom::ShopScreenCoins: return {};
    }
    // Reached only by a value outside the enumeration; it counts nothing.
    return {};
}

ConditionalOfferData FillConditionalOfferData(const Item& item) {
    return decodeRecord<ConditionalOfferData>(item, cloud_fields::conditionalOffer);
}

// The parameter `now` hides the function of that name, so every date in the row comes from the one
// moment passed in.
ConditionalOfferData conditionalOfferRow(const OfferChoice& choice, std::string_view uniqueId, UnixTime now) {
    // Only rules whose id begins with "2-2-" record a share and the number of purchases examined.
    // Any other rule, such as "2-1-3" with 4 purchases, records 0 percent and 4 to check.
    const bool examinedShare = choice.conditionId.starts_with("2-2-");
    // A choice without an offer makes a row too, with OfferGiven "No", so the rule is on record
    // either way.
    return {
        .UniqueId = std::string(uniqueId),
        .OfferDate = isoDateText(now),
        .Offer_Id = choice.offerId,
        .Max_IAP = choice.max,
        .TotalPurchases = choice.purchases,
        .TransactionsPercentage = examinedShare ? float(choice.share) : 0,
        .TransactionsToCheck = examinedShare ? choice.examined : choice.purchases,
        .MaxIAPInLastTransactions = choice.maxInEnd ? "Yes" : "No",
        .Condition_Id = choice.conditionId,
        .AppVersion = std::string(engine::appVersion()),
        .Platform = market().CurrentMarketPlace,
        .OfferGiven = choice.offerId > 0 ? "Yes" : "No",
        .OfferByModule = 1,
        .UpdatedDate = isoDateText(now),
        .UpdatedDateTime = isoDateTimeText(now),
    };
}

PersonalOfferCloud::PersonalOfferCloud() {
    // However the offer ends, by its timer, its last purchase or a row that cannot go on, the profile then keeps it
    // as ended.
    OfferController::OnOfferCompleted.subscribe(&tracker_, [this] { isFetchingOfferData = false; });
}

// Once set, the day sticks: an offer begun before midnight is still found under its first day
// afterwards, until another offer is chosen or resumed.
std::string PersonalOfferCloud::dayKey() {
    if (DateForOfferTableRangeKey.empty() || DateForOfferTableRangeKey == "NA")
        DateForOfferTableRangeKey = isoDateText(now());
    return DateForOfferTableRangeKey;
}

// An empty history chooses nothing and records nothing, leaving the id and the day untouched.
void PersonalOfferCloud::CheckForOffer(std::span<const float> prices, CloudRoad road) {
    if (prices.empty()) return;
    const OfferChoice choice = chooseOffer(prices);
    SetUserOfferId(choice.offerId, road);
    // SetUserOfferId returns before setting the day when no offer is chosen or the sync is off.
    // recordRule reads the field directly, so it is filled here first.
    dayKey();
    controller().start(recordRule(choice, road));
}

// With the sync off not even the id is kept. An id below 1 is kept but starts nothing.
void PersonalOfferCloud::SetUserOfferId(int offerId, CloudRoad road) {
    if (!cloudSync().AWSSync) return;
    UserOfferId = offerId;
    if (offerId < 1) return;
    // Set before the load begins: storedOfferId would otherwise take an offer that is still
    // loading for one that has ended.
    isFetchingOfferData = true;
    // Replaces a day left from an earlier offer, so the new one gets its own row.
    DateForOfferTableRangeKey = isoDateText(now());
    GetUserOfferData(road);
}

// Unlike a new choice this keeps the given day, since the player's row was made under it. An empty
// day or "NA" is replaced by today in offerCourse.
void PersonalOfferCloud::resume(int offerId, std::string_view day, CloudRoad road) {
    UserOfferId = offerId;
    DateForOfferTableRangeKey = day;
    isFetchingOfferData = true;
    GetUserOfferData(road);
}

// The id is read when the coroutine starts, so UserOfferId has to be set beforehand.
void PersonalOfferCloud::GetUserOfferData(CloudRoad road) { controller().start(offerCourse(UserOfferId, road)); }

// Clearing the flag is what lets storedOfferId see the offer as ended, together with
// isOfferAvailable being false.
void PersonalOfferCloud::endOffer() {
    OfferController& offer = OfferController::Instance();
    offer.ResetOfferData();
    isFetchingOfferData = false;
}

int PersonalOfferCloud::storedOfferId(int storedBefore) const {
    // Before an offer is chosen or resumed in this run, the row keeps its own.
    if (UserOfferId == 0) return storedBefore;
    // An offer being loaded is not available yet either, so both conditions are needed. With
    // UserOfferId 7 and 7 stored, an ended offer gives 107, a loading or running one 7.
    const bool ended = !OfferController::Instance().isOfferAvailable && !isFetchingOfferData;
    if (ended && storedBefore <= lastOfferId && UserOfferId > 0) return UserOfferId + endedOfferMark;
    return UserOfferId;
}

void PersonalOfferCloud::UpdateIndividualOfferTable(PurchaseType type, OfferPurchasedFrom screen, bool isPopupClicked,
                                                    CloudRoad road) {
    const std::vector<std::string_view> counters = individualOfferCounters(type, screen, isPopupClicked);
    if (counters.empty()) return;
    const LiveCall call{.log = "UpdateIndividualOfferTable", .logLive = false, .road = road};
    // The table service takes counters and dates in a single request.
    if (!road.proxy)
        return liveUpdate(call, counterUpdate(IndividualUserOfferData::table, playerRowKey(dayKey()), counters, true));
    // On the proxy the same work is split into two updates. Both are built now, so they carry the
    // same key even if the day changes before the first answer.
    UpdateItemRequest add = counterUpdate(IndividualUserOfferData::table, playerRowKey(dayKey()), counters);
    UpdateItemRequest dates = counterUpdate(IndividualUserOfferData::table, playerRowKey(dayKey()), {}, true);
    // Rewrites the expression as an ADD over the placeholders #a, #b and so on, which must match
    // the names counterUpdate gave them. Two counters give "ADD #a :val, #b :val".
    add.update = "ADD ";
    for (size_t at = 0; at < counters.size(); ++at)
        add.update += fmt::format("{}#{} :val", at == 0 ? "" : ", ", char('a' + at));
    dates.update = "SET #aa = :val1, #bb = :val2";
    // DynamoDB refuses a request that carries a value its expression does not use, and this one
    // adds nothing.
    dates.values.erase(":val");
    // The dates follow only once the counters are in, so a failed count leaves the row's dates as
    // they were.
    liveUpdate(call, std::move(add), [call, dates = std::move(dates)](bool added) mutable {
        if (added) liveUpdate(call, std::move(dates));
    });
}

// The total over all players is raised only after the player's own row has counted the click, so a
// failure there leaves both unchanged. The offer's name is read when that answer arrives.
void PersonalOfferCloud::UpdateIndividualOfferCountdownClick(CloudRoad road) {
    liveUpdate({.log = "UpdateIndividualOfferCountdownClick", .logLive = false, .road = road},
               counterUpdate(IndividualUserOfferData::table, playerRowKey(dayKey()), {"CountDownButtonClick"}),
               [road](bool counted) {
                   if (!counted) return;
                   liveUpdate({.log = "UpdateAllOfferCountdownClick", .logLive = false, .road = road},
                              counterUpdate(OfferDataForAllUsers::table,
                                            {{"OfferTitle", OfferController::Instance().GetOfferDynamoDbName()}},
                                            {"CountDownButtonClick"}));
               });
}

void PersonalOfferCloud::UpdateAllUsersOfferTable(std::string_view offerTitle, PurchaseType type,
                                                  OfferPurchasedFrom screen, bool isPopupClicked, CloudRoad road) {
    const std::vector<std::string_view> counters = allUsersOfferCounters(type, screen, isPopupClicked);
    // The title is the key of the totals row, so without one there is no row to count on.
    if (counters.empty() || offerTitle.empty()) return;
    liveUpdate({.log = "UpdateAllUsersOfferTable", .logLive = false, .road = road},
               counterUpdate(OfferDataForAllUsers::table, {{"OfferTitle", std::string(offerTitle)}}, counters));
}

void PersonalOfferCloud::CheckOfferConditionsTable(std::string_view condition, CloudRoad road) {
    if (condition.empty()) return;
    // A new row already holds 1 for this player, while a row that exists has its counter raised
    // instead.
    OfferDataForAllUsers fresh{.OfferTitle = std::string(condition), .TotalAffectedUsers = 1};
    ensureRowAndCount({.look = {.log = "CheckOfferConditionsTable LoadAsync", .logLive = false, .road = road},
                       .insert = {.log = "InsertOfferConditionData SaveAsync", .logLive = false, .road = road},
                       .count = {.log = "", .road = road}},
                      OfferDataForAllUsers::table, {{"OfferTitle", std::string(condition)}},
                      encodeRecord(fresh, cloud_fields::offerTotals), "TotalAffectedUsers",
                      [mark = std::string(condition)](bool counted) {
                          // The preference is named after the condition itself and is set only
                          // after a successful count, so a failed one leaves no mark.
                          if (counted) engine::IntPref{mark}.set(1);
                      });
}

namespace {

// Records the rule that chose the offer, once a day per player: a row of the day already recorded, or one recorded
// within the offer's resting days, is saved again as it stands.
Routine recordRule(OfferChoice choice, CloudRoad road) {
    // The road is asked again before the later write, because the waits in between take time.
    if (!co_await roadReady(road, asTheyAre)) co_return;
    PersonalOfferCloud& cloud = PersonalOfferCloud::Instance();
    const GetItemResult found = co_await road.tables().getItem(
        {.table = std::string(ConditionalOfferData::table),
         .key = {{"UniqueId", profile().UniqueId}, {"OfferDate", cloud.DateForOfferTableRangeKey}}});
    if (!reported({.log = "UpdateConditionalOfferData LoadAsyc", .logLive = false}, found.error)) co_return;
    // Only the presence of an answer matters here: without a time nothing is recorded, and the
    // value itself is not used.
    if (!(co_await CheckOfferTime())) co_return;

    Item row;
    if (found.item) {
        const ConditionalOfferData kept = FillConditionalOfferData(*found.item);
        // A date that cannot be read counts as now, giving an age of 0. A readable one counts from
        // the start of its day, so at 18:00 the same day's row is 0.75 days old.
        const UnixTime day = parseDateTime(kept.OfferDate).value_or(now());
        const double age = double(now() - day) / secondsPerDay;
        // The item is kept as loaded, not encoded anew from the decoded record, so attributes the
        // record does not know survive the save.
        if (age <= remoteConfig().limited_offer_cap_limit) row = *found.item;
    }
    if (row.empty())
        row = encodeRecord(conditionalOfferRow(choice, profile().UniqueId, now()), cloud_fields::conditionalOffer);
    if (!co_await roadReady(road, asTheyAre)) co_return;
    const WriteResult saved =
        co_await road.tables().putItem({.table = std::string(ConditionalOfferData::table), .item = std::move(row)});
    if (!reported({.log = "UpdateConditionalOfferData SaveAsyc"}, saved.error)) co_return;
    DataBaseManager::Instance().UpdateUserData();
}

void fillOffer(const DynamicOfferDetails& details, std::vector<OfferProduct> products) {
    OfferController& offer = OfferController::Instance();
    offer.OfferTitle = details.Title;
    offer.OfferDynamoDBName = details.DynamoDBName;
    offer.OfferPurchaseType = details.Type;
    offer.OfferDiscount = details.DiscountValue;
    offer.OfferInAppSkus.clear();
    for (const OfferProduct& product : products) {
        offer.OfferInAppSkus.push_back(product.sku);
        if (!product.isBundle) offer.CoinsOfferDiscount = details.CoinsDiscountValue;
    }
    // Moved only after the loop above has read the products.
    offer.products = std::move(products);
    offer.OfferHours = details.Hours;
    // Raised last, so listeners find the title, discounts, products and hours of the new offer
    // already in place.
    OfferController::OnOfferProductsChanged.raise();
}

// The countdown is over on a row that is resumed: the offer runs for what is left of its hours, unless its purchases
// or its time are used up.
void runOn(const OfferPlan& plan, IndividualUserOfferData row, const CloudRoad& road) {
    OfferController& offer = OfferController::Instance();
    // Set before the event, so listeners that look at the flag see the countdown as done. This
    // also happens for an offer that is over, which is reset just below.
    offer.OfferCountdownCompleted = true;
    offer.CallOfferCountDownCompletedEvent();
    offer.CurrentPurchaseCount = plan.purchases;
    if (plan.course == OfferPlan::Course::End) return offer.ResetOfferData();
    offer.runOffer(plan.seconds);
    row.OfferStarted = 1;
    // Nothing hears of the answer.
    whenRoadReady(road, asTheyAre, [road, row](bool ready) {
        if (ready) (void)saveRow(road, row, "OfferStarted");
    });
}

Routine offerCourse(int offerId, CloudRoad road) {
    PersonalOfferCloud& cloud = PersonalOfferCloud::Instance();
    OfferController& offer = OfferController::Instance();
    if (!co_await roadReady(road, asTheyAre)) co_return;
    const GetItemResult content = co_await road.tables().getItem(
        {.table = std::string(DynamicOfferDetails::table), .key = {{"OfferId", offerId}}});
    // A failed load leaves without endOffer, so isFetchingOfferData stays true and storedOfferId
    // gives the plain id, not the ended mark. The same holds for the other early returns below,
    // except where the products are missing.
    if (!reported({.log = "GetUserOfferData LoadAsync", .logLive = false}, content.error)) co_return;
    // An offer whose content has gone, or cannot be sold, ends, so that the profile keeps it as ended and a later
    // purchase history may choose another.
    const DynamicOfferDetails details =
        content.item ? decodeRecord<DynamicOfferDetails>(*content.item, cloud_fields::dynamicOffer)
                     : DynamicOfferDetails{};
    std::optional<std::vector<OfferProduct>> products;
    if (content.item) products = offerProducts(details);
    if (!products) {
        cloud.endOffer();
        co_return;
    }
    fillOffer(details, std::move(*products));

    if (!co_await roadReady(road, asTheyAre)) co_return;
    // The day is copied so that the load and a new row use one key, even if the shared field
    // changes during the waits.
    const std::string day = cloud.DateForOfferTableRangeKey.empty() || cloud.DateForOfferTableRangeKey == "NA"
                                ? (cloud.DateForOfferTableRangeKey = isoDateText(now()))
                                : cloud.DateForOfferTableRangeKey;
    const GetItemResult stored = co_await road.tables().getItem(
        {.table = std::string(IndividualUserOfferData::table), .key = playerRowKey(day)});
    if (!reported({.log = "LoadUserOfferData LoadAsync", .logLive = false}, stored.error)) co_return;
    std::optional<IndividualUserOfferData> row;
    if (stored.item) row = decodeRecord<IndividualUserOfferData>(*stored.item, cloud_fields::individualOffer);
    if (row && !trim(row->OfferStartDate).empty() && trim(row->OfferStartDate) != "0")
        offer.OfferStartDate = row->OfferStartDate;

    const std::optional<UnixTime> serverTime = co_await CheckOfferTime();
    if (!serverTime) {
        // A row that waits for its start says why it gets none.
        if (row && (trim(row->OfferStartDate).empty() || trim(row->OfferStartDate) == "0"))
            reported({.log = "GetServerTime Error", .logLive = false}, {CloudFault::Network, "no server time"});
        co_return;
    }
    // The content's hours and the row's start meet here; everything after this only carries out
    // the plan.
    const OfferPlan plan =
        planOffer(row, *serverTime, details.CountdownHours, details.Hours, offer.MaxOfferPurchaseCount);
    using enum OfferPlan::Course;
    switch (plan.course) {
        case NewRow: {
            // The row is keyed by the day that the loads and the counters use, so that it is found again.
            IndividualUserOfferData fresh{.UniqueId = profile().UniqueId,
                                          .OfferDate = day,
                                          .OfferId = offerId,
                                          .OfferStartDate = isoDateTimeText(plan.start),
                                          .OfferByModule = 1,
                                          .UpdatedDate = isoDateText(now())};
            if (!co_await roadReady(road, asTheyAre)) co_return;
            // The countdown starts only once the row is stored, so there is none that a later run
            // could not find again.
            if (const WriteResult made = co_await saveRow(road, fresh); made.error) co_return;
            offer.OfferStartDate = fresh.OfferStartDate;
            offer.countDown(plan.seconds);
            DataBaseManager::Instance().UpdateUserData();
            cloud.CheckOfferConditionsTable(offer.OfferDynamoDBName, road);
            break;
        }
        case SetStart: {
            // planOffer reads this text back on the next resumption, so its format has to be one
            // that parseDateTime accepts.
            row->OfferStartDate = generalDateTimeText(plan.start);
            offer.OfferStartDate = row->OfferStartDate;
            if (!co_await roadReady(road, asTheyAre)) co_return;
            if (const WriteResult saved = co_await saveRow(road, *row, "OfferStartDate"); saved.error) co_return;
            offer.countDown(plan.seconds);
            // This path counts under a key that includes the id: offer 3 named "Spring" counts on
            // "Offer_3_Spring", whereas a new row counts on the name alone.
            cloud.CheckOfferConditionsTable(fmt::format("Offer_{}_{}", offerId, offer.OfferDynamoDBName), road);
            break;
        }
        case CountDown: offer.countDown(plan.seconds); break;
        // The row surely holds a value here, because planOffer answers NewRow whenever it is
        // empty.
        case Offer: runOn(plan, *row, road); break;
        case End:
            // A start other than 0 means the offer really ran, so runOn reports the finished
            // countdown before the reset. With 0 the start was unreadable, and the offer ends
            // without that event.
            if (plan.start != 0)
                runOn(plan, *row, road);
            else
                cloud.endOffer();
            break;
    }
}

}  // namespace

}  // namespace puffmere
