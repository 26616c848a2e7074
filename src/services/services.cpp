/*
 * Reaches for the service singletons in a fixed order. Firebase precedes the session manager,
 * which looks at its state while starting the first session.
 */
#include "services/services.h"

#include "backend/ip_address_manager.h"
#include "backend/session_manager.h"
#include "services/adverts/ad_controller.h"
#include "services/firebase_controller.h"
#include "services/frequency_manager.h"

namespace puffmere {

void startServices() {
    FirebaseController::Instance();
    IpAddressManager::Instance().CheckForLocalUser();
    SessionManager::Instance();
    AdMobController::Instance();
    FrequencyManager::Instance();
}

}  // namespace puffmere
