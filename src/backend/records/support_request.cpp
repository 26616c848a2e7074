/*
 * Stores a player's support question as one cloud row, together with the state of the game at that
 * time. The entry point raises the loading cover, checks sync and network, and starts a routine
 * that waits for the road, builds the row, writes it, lowers the cover and reports the outcome.
 * The row is built after the wait, so its figures are those of the sending and not of the tap.
 */
#include "backend/records/support_request.h"

#include "backend/cloud_player.h"
#include "backend/cloud_records.h"
#include "backend/common_loading.h"
#include "backend/records/purchase_records.h"
#include "backend/records/record_sources.h"
#include "core/game_controller.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/social_side.h"
#include "core/wallet.h"
#include "save/game_data_manager.h"
#include "save/player_counters.h"

namespace puffmere {
namespace {

// The row has two shapes: over the proxy it carries the three coin totals as text, otherwise the
// coins of a grant under way and the social name.
SupportData requestRow(const std::string& email, const std::string& queryType, const std::string& message, bool proxy) {
    SupportData row;
    row.Unique_Id = profile().UniqueId;
    row.RegisterDate = serverDateTimeNow();
    // An empty address becomes "NA" over the proxy and stays empty on the direct road.
    row.Email = proxy && email.empty() ? "NA" : email;
    row.take(deviceFacts());
    // Two purchases make a paying player here.
    row.IsPaying = gameData().purchases.GetTotalPurchase() > 1 ? "1" : "0";
    row.Comment = message;
    row.FacebookId = facebookIdOrGuest();
    row.LastUnlockedLevel = std::to_string(profile().LastUnlockedLevel);
    row.Gold = std::to_string(wallet().coins());
    if (proxy) {
        row.PurchasedGold = std::to_string(prefs::PurcahseedCoinStatus.get());
        row.SpentGold = std::to_string(prefs::SpentCoinStatus.get());
        row.FreeGold = std::to_string(prefs::FreeCoinStatus.get());
        row.UserName = PlayerCounters::GetUserName(false, true);
    } else {
        // The shop fills this source in as it starts; until then there is no function to call, and
        // 0 is written.
        row.PurchasedGems = purchaseSources().coinsInGrant ? purchaseSources().coinsInGrant() : 0;
        row.UserName = socialSide().meName();
    }
    row.QueryType = queryType;
    row.UpdatedDate = serverDateNow();
    row.UpdatedDateTime = serverDateTimeNow();
    return row;
}

// The texts are taken by value because the routine outlives the call that started it; references
// could dangle after the first wait.
Routine storeRequest(std::string email, std::string queryType, std::string message, Reply<RequestStatus> done,
                     CloudRoad road) {
    if (!co_await roadReady(road)) co_return;
    // A readiness that had to wait for the player's type or id shows the cover again.
    if (!road.proxy) EnableCommonLoading();
    const PutItemRequest put{std::string(SupportData::table),
                             encodeRecord(requestRow(email, queryType, message, road.proxy), cloud_fields::support)};
    const WriteResult saved = co_await road.tables().putItem(put);
    // Lowered before the reply, and for a failed write as well as a good one.
    DisableCommonLoading();
    if (done) done(saved.ok() ? RequestStatus::Success : RequestStatus::Exception);
}

}  // namespace

void InsertSupportData(std::string email, std::string queryType, std::string message, Reply<RequestStatus> done,
                       CloudRoad road) {
    if (!road.proxy) EnableCommonLoading();
    if (!cloudSync().AWSSync || !isInternetAvailable()) return;
    controller().start(storeRequest(std::move(email), std::move(queryType), std::move(message), std::move(done), road));
}

}  // namespace puffmere
