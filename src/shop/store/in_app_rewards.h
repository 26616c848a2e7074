// Coins that are kept only if the cloud profile takes them in time. Purchases do not come this way, since it takes the
// coins back from a player who is offline.
#pragma once

#include "core/singleton.h"

namespace puffmere {

enum class RequestStatus;

class InAppRewards : public Singleton<InAppRewards> {
public:
    int purchasedCoins = 0;
    std::string purchasedSku;
    // The updates that have failed or timed out so far, and so the number of the next.
    int totalRequests = 0;
    // Keeps the support popup away.
    bool callFromAwake = false;

    void OnUserCoinsReceived(int request);
    void onCloudAnswer(int request, RequestStatus status);
    void OnInAppSuccessfull();

    // The time-out for a request that has granted nothing yet.
    Routine ThresholdForGetUserData(int request);

private:
    Routine ThresholdForCoinsUpdate(int request);
    void rollBack();
    void giveUp();
};

}  // namespace puffmere
