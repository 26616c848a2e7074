// What the folders below the cloud tell it: the purchases made on this device, a paying player's totals, and a new
// session: the starter offer is looked at again, and after a pause the profile is loaded again and the levels synced.
#include "backend/cloud_player.h"
#include "backend/data_base_manager.h"
#include "backend/event_side.h"
#include "backend/update_manager.h"
#include "core/profile.h"
#include "platform/device.h"
#include "platform/embedded_cloud.h"
#include "save/purchase_log.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

// Seconds after the launch, once the first frames are past.
constexpr float firstOfferLook = 0.5f;
constexpr float cloudRefillDelay = 1;

const BeginsEveryRun followsTheFoldersBelow{[] {
    PurchaseLog::OnPurchaseLogged.subscribe(thisRun(), [](const PurchaseDetails& purchase, int) {
        if (!cloudSync().AWSSync) return;
        PurchaseDetails upload = purchase;
        upload.Unique_Id = profile().UniqueId;
        DataBaseManager::Instance().InsertPurchaseData(upload);
    });
    PurchaseLog::OnPayingTotalsRead.subscribe(thisRun(), [] {
        if (cloudSync().AWSSync && device().isReachable()) DataBaseManager::Instance().UpdatePayingUserData();
    });
    SessionManager::OnSessionStarted.subscribe(thisRun(), [](bool afterPause) {
        if (!afterPause) {
            SessionManager::Instance().after(firstOfferLook, [] { eventSide().checkForStartupOffer(true); });
            return;
        }
        GetProfileInAWS(0);
        eventSide().checkForStartupOffer(false);
        CheckForUnlockedLevelAndEpsiodeSync();
    });
    // The sync that met the damage failed, and what it had saved went aside with the tables: it runs again, once
    // that failure has been answered, and fills the new ones with what the device holds.
    cloudSetUpAgain.subscribe(thisRun(), [](const std::filesystem::path&, bool metByRequest) {
        if (metByRequest) GetProfileInAWS(cloudRefillDelay);
    });
}};

}  // namespace
}  // namespace puffmere
