// What the saved progress, below the cloud, tells it: the purchases made on this device, and a paying player's totals.
#include "app/core/profile.h"
#include "backend/data_base_manager.h"
#include "platform/device.h"
#include "save/purchase_log.h"

namespace puffmere {
namespace {

const BeginsEveryRun keepsThePurchases{[] {
    PurchaseLog::OnPurchaseLogged.subscribe(thisRun(), [](const PurchaseDetails& purchase, int) {
        if (!session().AWSSync) return;
        PurchaseDetails upload = purchase;
        upload.Unique_Id = DataBaseManager::UniqueId;
        DataBaseManager::Instance().InsertPurchaseData(upload);
    });
    PurchaseLog::OnPayingTotalsRead.subscribe(thisRun(), [] {
        if (session().AWSSync && device().isReachable()) DataBaseManager::Instance().UpdatePayingUserData();
    });
}};

}  // namespace
}  // namespace puffmere
