// The player's identity and records in the cloud.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/run_state.h"

namespace puffmere {

struct LevelData;
struct PurchaseDetails;

// How a rewarded video ended; nothing counts None.
enum class AdResponse { Completed = 1, Failed = 2, None = 3 };

enum class RequestStatus { Success = 1, Exception = 2 };

class DataBaseManager {
public:
    static DataBaseManager& Instance() {
        static engine::PerRun<DataBaseManager> instance;
        return *instance;
    }

    // Seconds after which a request counts as lost.
    static constexpr float DefaultRequestTime = 10;

    // The store has a newer version of the game.
    static inline engine::Event<> OnUpdateAvailable;

    // The identity pool in use, which the player's type selects (the settings name the pools).
    std::string IdentityPoolId;
    // The environment; nothing reads it.
    bool isLiveEnv = true;

    // Follows each decision of the player's type: the backend that the type selects, the session's calls, the
    // test-device status.
    void InitAWSClient();
    // With sync on and the device reachable: the server's constants after 1 s and the look for new episodes after
    // 1.5 s, each call stacked on any that is waiting.
    void CallOnSessionUpdate();
    // The same; nothing of the game asks for it.
    void UpdateAWSClient() { CallOnSessionUpdate(); }
    // Whether the device reports a network, which is all that the operations test.
    static bool isInternetAvailable();

    // The visible form of the player's id (profile().UniqueId), or nothing while there is none.
    static std::string GetShortUniqueId();
    void InsertPurchaseData(const PurchaseDetails& purchase);
    // One rewarded video's outcome on the advert totals (backend/live_counters.h).
    void UpdateAdViewData(AdResponse outcome);
    void UpdateUserCoins(const std::function<void(RequestStatus)>& done);
    void UpdatePayingUserData();
    void InsertStarterOfferData(std::string_view offerType, int purchaseStatus);

    // The player's profile row (backend/records/profile_sync.h).
    void GetUserData(std::string uniqueId);
    void InsertUserData(const std::function<void(RequestStatus)>& done = {});
    void UpdateUserData();
    // A login with a social account: continue with the profile that carries it, the previous account being the
    // guest's when there was none (backend/records/account_link.h).
    void CheckIfUserProfileExist(std::string meId, std::string previousFacebookId);
    // Set when a login has put another account's progress in place of the device's, until the level merge.
    bool isUserChanged = false;
    // Level results (backend/level_sync.h); the friends' progress is the friends' own (social/friend_progress.h).
    void UpdateUserLevelData(const LevelData& record);
};

}  // namespace puffmere
